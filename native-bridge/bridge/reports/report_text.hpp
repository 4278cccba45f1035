#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kelvara::bridge {

// The whole file at path (the path's bytes used as they are); empty when the
// file cannot be read or is empty, so callers treat empty as unreadable.
std::vector<std::uint8_t> readAllBytes(const std::string& path);

} // namespace kelvara::bridge
