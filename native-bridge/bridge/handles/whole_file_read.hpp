#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace kelvara::bridge {

// The whole file at path (the path's bytes used as they are). Nothing when it
// cannot be opened, which includes paths that are not regular files: reading
// a directory or a device would tell no meaningful size.
std::optional<std::vector<std::uint8_t>> readWholeFile(const std::string& path);

// The bytes of an open file from its start, as many as its size tells; a
// size that cannot be told reads as an empty file, and a short read leaves
// the rest zero.
std::vector<std::uint8_t> readOpenedFile(std::FILE* file);

} // namespace kelvara::bridge
