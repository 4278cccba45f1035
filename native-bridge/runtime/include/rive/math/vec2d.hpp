/*
 * Small value type for points and directions, with arithmetic that returns new vectors and leaves
 * its operands alone.
 */
#pragma once

#include <cmath>

namespace rive {

// A point or direction in 32-bit floats.
struct Vec2D {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2D() = default;
    constexpr Vec2D(float px, float py) : x(px), y(py) {}

    Vec2D operator+(Vec2D o) const { return {x + o.x, y + o.y}; }
    Vec2D operator-(Vec2D o) const { return {x - o.x, y - o.y}; }
    Vec2D operator*(float s) const { return {x * s, y * s}; }
    bool operator==(Vec2D o) const { return x == o.x && y == o.y; }
    bool operator!=(Vec2D o) const { return !(*this == o); }

    float length() const { return std::sqrt(x * x + y * y); }
    // Unit vector; a zero vector stays zero.
    Vec2D normalized() const {
        float len = length();
        // A NaN length also fails this test and gives the zero vector.
        return len > 0.0f ? Vec2D(x / len, y / len) : Vec2D();
    }
    static float dot(Vec2D a, Vec2D b) { return a.x * b.x + a.y * b.y; }
    // Positive when b lies on the +y side of a = (1, 0): with b = (0, 1) it is 1.
    static float cross(Vec2D a, Vec2D b) { return a.x * b.y - a.y * b.x; }
    static float distance(Vec2D a, Vec2D b) { return (a - b).length(); }
    // t is not clamped, so values outside 0..1 extrapolate along the line.
    static Vec2D lerp(Vec2D a, Vec2D b, float t) { return a + (b - a) * t; }
};

} // namespace rive
