#pragma once

#include "renderer/cairo/cairo_handles.hpp"
#include "renderer/cairo/large_path_coverage.hpp"
#include "rive/math/raw_path.hpp"
#include "rive/renderer.hpp"

#include <cairo.h>

#include <memory>
#include <vector>

namespace rive {

// A clip kept as coverage in device pixels rather than as a Cairo clip path:
// Cairo rebuilds a clip path's polygon for every draw under it, and on a path
// of very many edges that alone takes seconds. Its box is the covered pixels'
// bounds; outside it the clip covers nothing.
struct ClipMask {
    CairoSurface coverage; // A8, box.width x box.height
    PixelBox box;
};

// Clip masks for one Cairo context, with the last one kept: drawables under
// one clip each clip again with the same path.
class ClipMasks {
public:
    // Narrows the clip to path (filled with rule under Cairo's current
    // matrix), within Cairo's current clip and outer. Cairo's own clip
    // becomes the box of the covered pixels (nothing at all when none is
    // covered), and the result is the mask to draw through, or null when
    // nothing is left to draw.
    std::shared_ptr<const ClipMask> narrow(cairo_t* cr, const RawPath& path, FillRule rule,
                                           const std::shared_ptr<const ClipMask>& outer);

private:
    struct Key {
        std::vector<PathVerb> verbs;
        std::vector<Vec2D> points;
        FillRule rule = FillRule::nonZero;
        Mat2D matrix;
        PixelBox area;
        std::shared_ptr<const ClipMask> outer;
    };
    Key m_lastKey;
    std::shared_ptr<const ClipMask> m_last;
    bool m_hasLast = false;
};

// Paints the group pushed before the draw (cairo_push_group) through mask
// with op: the draw's pixels, limited to the mask's coverage.
void paintGroupThroughMask(cairo_t* cr, const ClipMask& mask, cairo_operator_t op);

} // namespace rive
