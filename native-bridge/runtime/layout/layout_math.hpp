#pragma once

#include "layout/layout_engine.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

// Small helpers shared by the flex and grid passes. NaN stands for "not
// defined" throughout; nothing NaN or infinite leaves the engine.
namespace rive::layout_math {

// Sizes beyond this are treated as absurd and cut.
constexpr float kMaxExtent = 1.0e7f;
constexpr float kNan = std::numeric_limits<float>::quiet_NaN();

inline bool defined(float v) { return !std::isnan(v); }
inline float finiteOrNan(float v) { return std::isfinite(v) ? std::min(std::max(v, -kMaxExtent), kMaxExtent) : kNan; }
inline bool sameFloat(float a, float b) { return (std::isnan(a) && std::isnan(b)) || a == b; }
inline float sanitize(float v) { return std::isfinite(v) ? std::min(std::max(v, 0.0f), kMaxExtent) : 0.0f; }
inline float sanitizeSigned(float v) { return std::isfinite(v) ? std::min(std::max(v, -kMaxExtent), kMaxExtent) : 0.0f; }
inline float orZero(float v) { return defined(v) ? v : 0.0f; }

// A value in points, or a percentage of ref; NaN when it has none.
inline float resolve(const LayoutValue& v, float ref) {
    if (!std::isfinite(v.value)) {
        return kNan;
    }
    switch (v.unit) {
        case LayoutUnit::points: return finiteOrNan(v.value);
        case LayoutUnit::percent: return defined(ref) ? finiteOrNan(v.value * ref / 100.0f) : kNan;
        default: return kNan;
    }
}

// min wins over max, as in CSS.
inline float clampSize(float v, float min, float max) {
    if (defined(max) && v > max) {
        v = max;
    }
    if (defined(min) && v < min) {
        v = min;
    }
    return v;
}

struct Edges {
    float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
    float horizontal() const { return left + right; }
    float vertical() const { return top + bottom; }
};

// Margins, padding and borders: percentages of the parent's content width.
inline Edges resolveEdges(const LayoutValue (&values)[4], float ownerWidth) {
    Edges e;
    e.left = orZero(resolve(values[0], ownerWidth));
    e.top = orZero(resolve(values[1], ownerWidth));
    e.right = orZero(resolve(values[2], ownerWidth));
    e.bottom = orZero(resolve(values[3], ownerWidth));
    return e;
}

// Padding and border never go negative.
inline Edges resolveInsetEdges(const LayoutValue (&values)[4], float ownerWidth) {
    Edges e = resolveEdges(values, ownerWidth);
    e.left = std::max(0.0f, e.left);
    e.top = std::max(0.0f, e.top);
    e.right = std::max(0.0f, e.right);
    e.bottom = std::max(0.0f, e.bottom);
    return e;
}

} // namespace rive::layout_math
