#pragma once

#include "rive/math/raw_path.hpp"
#include "rive/renderer.hpp"

#include <cairo.h>

namespace rive {

// Paths with more points than this are drawn through sparseCoverage instead of
// Cairo's scan converter, whose work grows faster than edges times rows: a
// path of 200,000 edges crossing a 64-pixel frame took it tens of seconds.
constexpr size_t kLargePathPoints = 10000;

// Fills (rule) or strokes (paint's style, width, join, cap) path under Cairo's
// current matrix with Cairo's current source, operator and clip, through a
// coverage mask of 4 x 4 samples per pixel built in time proportional to the
// rows the edges cross.
void drawLargePath(cairo_t* cr, const RawPath& path, const RenderPaint& paint, FillRule rule);

} // namespace rive
