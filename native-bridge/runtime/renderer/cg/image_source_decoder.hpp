#pragma once

#include "rive/span.hpp"

#include <cstdint>
#include <vector>

namespace rive {

// An image as the macOS build keeps it: premultiplied pixels, alpha first,
// as native 32-bit words (0xAARRGGBB, so 32-bit little-endian bytes), rows
// top first without padding.
struct PremultipliedImage {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> words;
};

// Decodes with ImageIO's image-source functions, looked up at run time (the
// library does not link ImageIO): the first image of a PNG, JPEG or WebP,
// drawn into a device RGB bitmap. False for other bytes, when ImageIO is
// not there, or for an image larger than 16384 on a side or 2^26 pixels, or
// beyond what the active decode budget has left, judged before any pixel is
// decoded.
bool decodeImageSource(Span<const uint8_t> bytes, PremultipliedImage& out);

} // namespace rive
