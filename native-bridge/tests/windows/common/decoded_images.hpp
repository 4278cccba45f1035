#pragma once

// The corpus pictures as the Linux build decodes them, kept so that the
// Windows build's decoder can be held against them: an index line per
// picture and its encoded and decoded bytes beside it.

#include <cstdint>
#include <string>
#include <vector>

namespace kelvara::test {

struct DecodedImageEntry {
    std::string source;  // corpus file and asset index
    std::string kind;    // "png", "jpeg" or "webp"
    std::string stem;    // <dir>/<stem>.encoded and <dir>/<stem>.rgba
    int width = 0;       // 0 when the Linux decoder refused the bytes
    int height = 0;
};

std::string imageKind(const std::vector<std::uint8_t>& bytes);

void writeDecodedImageIndex(const std::string& dir, const std::vector<DecodedImageEntry>& entries);
std::vector<DecodedImageEntry> readDecodedImageIndex(const std::string& dir);

std::vector<std::uint8_t> readWholeFile(const std::string& path);
void writeWholeFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

} // namespace kelvara::test
