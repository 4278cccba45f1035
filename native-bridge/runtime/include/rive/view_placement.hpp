#pragma once

#include "rive/math/aabb.hpp"
#include "rive/math/mat2d.hpp"
#include "rive/math/vec2d.hpp"

namespace rive {

class Artboard;

// Contain fit, centred: the one placement of artboard content in a view that
// frames, reports and the mesh overlay share.
Mat2D containCentred(float viewWidth, float viewHeight, const AABB& content);

// What an artboard's non-finite width or height becomes where its bounds are
// empty: 1 (the skeleton report), or kept as it is (the mesh overlay and the
// motion export, which write such numbers as 0).
enum class NonFiniteSide { one, kept };

// The artboard's bounds, or a box of at least 1 x 1 from the origin when they
// are empty or not a number.
AABB contentBounds(const Artboard& artboard, NonFiniteSide rule);

// An artboard placed in a view of the requested size (a side of 0 or less
// takes the content's, at least 1).
struct ViewPlacement {
    AABB content;
    float width = 1.0f;
    float height = 1.0f;
    Mat2D fit;
    // A frame-origin artboard's world points lie shifted by its size times
    // its origin (this runtime lays artboards out at their own size).
    Vec2D origin;

    ViewPlacement(const Artboard& artboard, int viewWidth, int viewHeight, NonFiniteSide rule);

    // A world point of the artboard in view coordinates.
    Vec2D show(Vec2D world) const { return fit * (world + origin); }
};

} // namespace rive
