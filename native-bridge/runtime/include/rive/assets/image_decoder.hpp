#pragma once

#include "rive/span.hpp"

#include <cstdint>
#include <vector>

namespace rive {

// Pixels of a decoded image: unpremultiplied RGBA rows, top first.
struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

// Decodes PNG, JPEG or WebP (told apart by their signatures); false for any
// other bytes, a decoding error, or an image larger than 16384 on a side or
// 2^26 pixels in all.
bool decodeImageBytes(Span<const uint8_t> bytes, DecodedImage& out);

} // namespace rive
