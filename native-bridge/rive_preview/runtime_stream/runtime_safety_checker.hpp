#pragma once

#include "rive_preview/core/diagnostics.hpp"
#include "rive_preview/runtime_stream/runtime_record.hpp"

#include <vector>

namespace quorlin::rive_preview {

// Render-safety check of a parsed record stream: every record has bytes of
// its stated length and no runtime id repeats.
class RuntimeSafetyChecker {
public:
    bool check(const std::vector<RuntimeRecord>& records, Diagnostics& diagnostics) const;
};

} // namespace quorlin::rive_preview
