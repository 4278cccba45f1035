/*
 * Works out how an artboard sits in a view: the content box, the view's size, the matrix that fits
 * one into the other, and the frame origin. Sides are kept to at least 1 where the artboard or the
 * request gives no usable size.
 */
#include "rive/view_placement.hpp"

#include "rive/artboard.hpp"
#include "rive/renderer.hpp"

#include <algorithm>

namespace rive {

namespace {

float atLeastOne(float side, NonFiniteSide rule) {
    // std::max keeps a NaN first argument; the comparison turns it into 1.
    return rule == NonFiniteSide::kept ? std::max(side, 1.0f) : (side > 1.0f ? side : 1.0f);
}

// A request of 0 or less means the content's own side: 0 with content 0.25 wide gives 1.
float viewSide(int requested, float contentSide, NonFiniteSide rule) {
    return requested > 0 ? static_cast<float>(requested) : atLeastOne(contentSide, rule);
}

} // namespace

Mat2D containCentred(float viewWidth, float viewHeight, const AABB& content) {
    return computeAlignment(Fit::contain, Alignment::center, AABB(0.0f, 0.0f, viewWidth, viewHeight), content, 1.0f);
}

AABB contentBounds(const Artboard& artboard, NonFiniteSide rule) {
    const AABB bounds = artboard.bounds();
    // The comparisons also fail for NaN edges. An artboard 0 wide and 300 high falls through to
    // the box 0, 0, 1, 300.
    if (bounds.maxX > bounds.minX && bounds.maxY > bounds.minY) {
        return bounds;
    }
    return AABB(0.0f, 0.0f, atLeastOne(artboard.width(), rule), atLeastOne(artboard.height(), rule));
}

// Members initialise in the order the class declares them, so content must be declared before
// width and height, and those before fit, which reads all three.
ViewPlacement::ViewPlacement(const Artboard& artboard, int viewWidth, int viewHeight, NonFiniteSide rule) :
    content(contentBounds(artboard, rule)),
    width(viewSide(viewWidth, content.width(), rule)),
    height(viewSide(viewHeight, content.height(), rule)),
    fit(containCentred(width, height, content)) {
    if (artboard.frameOrigin()) {
        // A 400 by 200 artboard with origin 0.5, 0.5 gives 200, 100.
        origin = Vec2D(artboard.width() * artboard.originX(), artboard.height() * artboard.originY());
    }
}

} // namespace rive
