/*
 * Walks the visible lines of a frame and gathers neighbouring glyphs of one style into boxes,
 * which become closed subpaths of a single path. Glyphs are read in stored order, which is display
 * order, so bidi text can split one style into several boxes on a line. Positions are in layout
 * space and pass through the frame's transform as the boxes are added.
 */
#include "text/text_background.hpp"

#include <algorithm>
#include <cmath>

namespace rive {

namespace {
// Control-point distance of a cubic quarter circle of radius 1.
constexpr float kQuarterArc = 0.5522847498f;

void addBox(RawPath& path, const Mat2D& transform, float left, float top, float right, float bottom, float radius) {
    // The radius is held to half the shorter side so that opposite corners cannot overlap, and a
    // negative one becomes 0. A 40 by 20 box with radius 30 gets 10.
    const float r = std::max(0.0f, std::min(radius, std::min(right - left, bottom - top) * 0.5f));
    // Distance from the sharp corner to a control point: for a radius of 10 it is about 4.48.
    const float k = r * (1.0f - kQuarterArc);
    auto at = [&](float x, float y) { return transform * Vec2D(x, y); };
    path.moveTo(at(left + r, top));
    path.lineTo(at(right - r, top));
    if (r > 0.0f) {
        path.cubicTo(at(right - k, top), at(right, top + k), at(right, top + r));
    }
    path.lineTo(at(right, bottom - r));
    if (r > 0.0f) {
        path.cubicTo(at(right, bottom - k), at(right - k, bottom), at(right - r, bottom));
    }
    path.lineTo(at(left + r, bottom));
    if (r > 0.0f) {
        path.cubicTo(at(left + k, bottom), at(left, bottom - k), at(left, bottom - r));
    }
    path.lineTo(at(left, top + r));
    if (r > 0.0f) {
        path.cubicTo(at(left, top + k), at(left + k, top), at(left + r, top));
    }
    path.close();
}
} // namespace

RawPath textBackgroundPath(const TextFrame& frame, uint32_t style, float cornerRadius) {
    RawPath path;
    const float radius = std::isfinite(cornerRadius) ? cornerRadius : 0.0f;
    const auto& layout = frame.layout;
    for (size_t l = 0; l < frame.visibleLines && l < layout.lines.size(); ++l) {
        const TextLine& line = layout.lines[l];
        bool open = false;
        float left = 0.0f;
        float right = 0.0f;
        // Runs one step past the last glyph. The null glyph of that step ends a stretch that
        // reaches the end of the line.
        for (size_t i = 0; i <= line.glyphCount; ++i) {
            const PlacedGlyph* glyph = i < line.glyphCount ? &layout.glyphs[line.firstGlyph + i] : nullptr;
            const bool ours = glyph != nullptr && glyph->style == style && !glyph->trailing;
            if (ours) {
                if (!open) {
                    left = glyph->x;
                    open = true;
                }
                right = glyph->x + glyph->advance;
                continue;
            }
            // A stretch without positive width, such as one made of zero-advance glyphs, adds no
            // box.
            if (open && right > left) {
                addBox(path, frame.toLocal, left, line.top, right, line.bottom, radius);
            }
            open = false;
        }
    }
    return path;
}

} // namespace rive
