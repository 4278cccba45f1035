/*
 * Takes a 2D matrix apart into translation, rotation, scale and skew, rebuilds one from such
 * parts, and blends angles.
 */
#include "constraints/transform_components.hpp"

#include <cmath>

namespace rive {

namespace {
constexpr float kPi = 3.14159265358979f;
}

TransformComponents TransformComponents::decompose(const Mat2D& m) {
    TransformComponents c;
    const float a = m[0], b = m[1], cc = m[2], d = m[3];
    c.x = m[4];
    c.y = m[5];
    c.rotation = std::atan2(b, a);
    c.scaleX = std::sqrt(a * a + b * b);
    // Determinant over scaleX, so a mirrored matrix gets a negative scaleY; a zero x axis gives 0
    // instead of a division by zero.
    c.scaleY = c.scaleX == 0.0f ? 0.0f : (a * d - cc * b) / c.scaleX;
    c.skew = std::atan2(a * cc + b * d, a * a + b * b);
    return c;
}

Mat2D TransformComponents::compose() const {
    Mat2D m = Mat2D::fromRotation(rotation);
    m[4] = x;
    m[5] = y;
    m[0] *= scaleX;
    m[1] *= scaleX;
    m[2] *= scaleY;
    m[3] *= scaleY;
    if (skew != 0.0f) {
        m[2] += m[0] * skew;
        m[3] += m[1] * skew;
    }
    return m;
}

float blendAngle(float a, float b, float t) {
    a = std::fmod(a, 2.0f * kPi);
    b = std::fmod(b, 2.0f * kPi);
    float diff = b - a;
    // From 3 towards -3, diff is -6 and becomes about 0.28, so the blend crosses pi.
    if (diff > kPi) {
        diff -= 2.0f * kPi;
    } else if (diff < -kPi) {
        diff += 2.0f * kPi;
    }
    return a + diff * t;
}

} // namespace rive
