#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kelvara::bridge {

// The whole file at path (the path's bytes used as they are), through the
// library's one whole-file reader. Nothing when it cannot be read: paths that
// are not regular files, and files above the largest input size.
std::optional<std::vector<std::uint8_t>> readWholeFile(const std::string& path);

} // namespace kelvara::bridge
