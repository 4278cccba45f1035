#pragma once

#include "renderer/cairo/cairo_handles.hpp"
#include "rive/math/raw_path.hpp"
#include "rive/renderer.hpp"

#include <cairo.h>

namespace rive {

// Paths with more points than this are drawn and clipped through coverageMask
// instead of Cairo's scan converter, whose work grows faster than edges times rows: a
// path of 200,000 edges crossing a 64-pixel frame took it tens of seconds.
constexpr size_t kLargePathPoints = 10000;

// Whole device pixels from (left, top).
struct PixelBox {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// The device pixels Cairo's current clip spans.
PixelBox deviceClipBox(cairo_t* cr);

// Cairo's current matrix (user to device space).
Mat2D deviceMatrix(cairo_t* cr);

// How much of each pixel of box the path covers, filled (rule) or stroked
// (paint's style, width, join, cap) under matrix, with 4 x 4 samples per
// pixel: an A8 surface the size of box, or null when box is empty or Cairo
// cannot make one. Built in time proportional to the rows the edges cross.
CairoSurface coverageMask(const RawPath& path, const Mat2D& matrix, const RenderPaint& paint, FillRule rule,
                          const PixelBox& box);

// Fills (rule) or strokes (paint's style, width, join, cap) path under Cairo's
// current matrix with Cairo's current source, operator and clip, through a
// coverage mask.
void drawLargePath(cairo_t* cr, const RawPath& path, const RenderPaint& paint, FillRule rule);

} // namespace rive
