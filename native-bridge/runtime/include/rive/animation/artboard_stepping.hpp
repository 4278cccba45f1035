#pragma once

#include <cstdint>

namespace rive {

class Artboard;

// Advance flags in the runtime's numbering.
namespace AdvanceFlag {
constexpr uint32_t AdvanceNested = 1u << 0;
constexpr uint32_t Animate = 1u << 1;
constexpr uint32_t IsRoot = 1u << 2;
constexpr uint32_t NewFrame = 1u << 3;
} // namespace AdvanceFlag

// Whether any component of the artboard still waits for an update.
bool artboardHasDirt(const Artboard& artboard);

} // namespace rive
