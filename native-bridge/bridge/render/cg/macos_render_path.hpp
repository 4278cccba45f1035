#pragma once

#include "render/rive_context.hpp"

#include <CoreGraphics/CoreGraphics.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kelvara::bridge {

// The CoreGraphics bitmap a file handle's frames are drawn into, over pixels.
struct FrameSurface {
    std::vector<std::uint32_t> pixels;
    CGContextRef bitmap = nullptr;
    int bitmapWidth = 0;
    int bitmapHeight = 0;

    FrameSurface() = default;
    FrameSurface(const FrameSurface&) = delete;
    FrameSurface& operator=(const FrameSurface&) = delete;
    // Releases the bitmap before its pixels.
    ~FrameSurface();

    // Makes sure the bitmap exists at width x height; it stays null when
    // CoreGraphics cannot make it.
    void ensureContext(RiveContext* context, int width, int height);
};

// The bitmap's pixel words (premultiplied, alpha in the top byte) as the
// bytes red, green, blue, alpha each, in the same order.
void pixelWordsToRgba(const std::uint32_t* words, std::size_t count, std::uint8_t* out);

} // namespace kelvara::bridge
