/*
 * Computes the matrix that places content in a frame. The fit picks the scale on each axis; the
 * alignment, from -1 (left or top) to 1 (right or bottom), picks the point of the content that
 * lands on the matching point of the frame.
 */
#include "rive/renderer.hpp"

#include <algorithm>

namespace rive {

const Alignment Alignment::topLeft(-1.0f, -1.0f);
const Alignment Alignment::topCenter(0.0f, -1.0f);
const Alignment Alignment::topRight(1.0f, -1.0f);
const Alignment Alignment::centerLeft(-1.0f, 0.0f);
const Alignment Alignment::center(0.0f, 0.0f);
const Alignment Alignment::centerRight(1.0f, 0.0f);
const Alignment Alignment::bottomLeft(-1.0f, 1.0f);
const Alignment Alignment::bottomCenter(0.0f, 1.0f);
const Alignment Alignment::bottomRight(1.0f, 1.0f);

Mat2D computeAlignment(Fit fit, Alignment alignment, const AABB& frame, const AABB& content, float scaleFactor) {
    float cw = content.width();
    float ch = content.height();
    float fw = frame.width();
    float fh = frame.height();
    float sx = 1.0f;
    float sy = 1.0f;
    switch (fit) {
        case Fit::fill:
            sx = fw / cw;
            sy = fh / ch;
            break;
        case Fit::contain:
            // The smaller ratio keeps all the content visible, the larger one in cover leaves no
            // gap. Content of 200x100 in a 100x100 frame has ratios 0.5 and 1.
            sx = sy = std::min(fw / cw, fh / ch);
            break;
        case Fit::cover:
            sx = sy = std::max(fw / cw, fh / ch);
            break;
        case Fit::fitWidth:
            sx = sy = fw / cw;
            break;
        case Fit::fitHeight:
            sx = sy = fh / ch;
            break;
        case Fit::none:
            break;
        case Fit::scaleDown:
            // The 1 in the list means content is shrunk when too large but never enlarged.
            sx = sy = std::min({fw / cw, fh / ch, 1.0f});
            break;
        case Fit::layout:
            sx = sy = scaleFactor;
            break;
    }
    // The negated anchor point of the content: -left for x = -1, -right for x = 1.
    float bx = -content.left() - cw / 2.0f - alignment.x() * cw / 2.0f;
    float by = -content.top() - ch / 2.0f - alignment.y() * ch / 2.0f;
    float ax = frame.left() + fw / 2.0f + alignment.x() * fw / 2.0f;
    float ay = frame.top() + fh / 2.0f + alignment.y() * fh / 2.0f;
    // Moves the anchor to the origin, scales, then moves it to the frame's anchor, so that point
    // stays fixed whatever the scale.
    return Mat2D(sx, 0.0f, 0.0f, sy, ax + sx * bx, ay + sy * by);
}

} // namespace rive
