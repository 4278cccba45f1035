#pragma once

#include "rive/math/mat2d.hpp"

namespace rive {

// A matrix taken apart into translation, rotation, scale and skew.
struct TransformComponents {
    float x = 0.0f;
    float y = 0.0f;
    float rotation = 0.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float skew = 0.0f;

    static TransformComponents decompose(const Mat2D& m);
    // Skew is applied as a plain factor (not an angle), as the format does.
    Mat2D compose() const;
};

// Blends angle a towards b by t along the shorter way round.
float blendAngle(float a, float b, float t);

} // namespace rive
