#pragma once

#include "rive/math/vec2d.hpp"

namespace rive {

// The point at t (0..1) of the cubic Bezier curve from p0 to p3 with control
// points p1 and p2.
inline Vec2D cubicAt(Vec2D p0, Vec2D p1, Vec2D p2, Vec2D p3, float t) {
    const float u = 1.0f - t;
    const float a = u * u * u, b = 3.0f * u * u * t, c = 3.0f * u * t * t, d = t * t * t;
    return Vec2D(a * p0.x + b * p1.x + c * p2.x + d * p3.x, a * p0.y + b * p1.y + c * p2.y + d * p3.y);
}

} // namespace rive
