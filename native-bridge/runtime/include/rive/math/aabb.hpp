/*
 * Plain box of four floats, all 0 by default, kept exactly as given.
 */
#pragma once

namespace rive {

// Axis-aligned box from (minX, minY) to (maxX, maxY).
struct AABB {
    float minX = 0.0f;
    float minY = 0.0f;
    float maxX = 0.0f;
    float maxY = 0.0f;

    constexpr AABB() = default;
    constexpr AABB(float l, float t, float r, float b) : minX(l), minY(t), maxX(r), maxY(b) {}

    float left() const { return minX; }
    float top() const { return minY; }
    float right() const { return maxX; }
    float bottom() const { return maxY; }
    // Negative when the corners are swapped, since nothing sorts them: minX 5 and maxX 2 give -3.
    float width() const { return maxX - minX; }
    float height() const { return maxY - minY; }
};

} // namespace rive
