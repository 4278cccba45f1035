/*
 * Builds, combines, applies and inverts 2D affine transforms kept as six floats. The factories
 * fill in one kind of transform each, operator* chains them or maps a point, and invert gives the
 * matrix that maps back. Each operation returns a new value; a matrix changes in place only
 * through the non-const operator[] or assignment.
 */
#pragma once

#include "rive/math/vec2d.hpp"

#include <cmath>

namespace rive {

// Affine matrix [a, b, c, d, tx, ty]: (x, y) -> (a·x + c·y + tx, b·x + d·y + ty).
// A * B applies B first.
class Mat2D {
public:
    constexpr Mat2D() : m{1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f} {}
    constexpr Mat2D(float a, float b, float c, float d, float tx, float ty) : m{a, b, c, d, tx, ty} {}

    float operator[](int i) const { return m[i]; }
    float& operator[](int i) { return m[i]; }
    float xx() const { return m[0]; }
    // What the input x adds to the output y, so b in the list above; yx is the reverse, c.
    float xy() const { return m[1]; }
    float yx() const { return m[2]; }
    float yy() const { return m[3]; }
    float tx() const { return m[4]; }
    float ty() const { return m[5]; }
    Vec2D translation() const { return {m[4], m[5]}; }

    static Mat2D fromTranslate(float x, float y) { return {1.0f, 0.0f, 0.0f, 1.0f, x, y}; }
    static Mat2D fromScale(float sx, float sy) { return {sx, 0.0f, 0.0f, sy, 0.0f, 0.0f}; }
    static Mat2D fromRotation(float radians) {
        float s = std::sin(radians);
        float c = std::cos(radians);
        return {c, s, -s, c, 0.0f, 0.0f};
    }
    // T(x, y) · R(rotation) · S(sx, sy).
    static Mat2D compose(float x, float y, float rotation, float sx, float sy) {
        // Without rotation both trig calls are skipped and the two scales pass through unchanged.
        float s = rotation == 0.0f ? 0.0f : std::sin(rotation);
        float c = rotation == 0.0f ? 1.0f : std::cos(rotation);
        return {c * sx, s * sx, -s * sy, c * sy, x, y};
    }

    Mat2D operator*(const Mat2D& n) const {
        // The order matters: fromTranslate(10, 0) * fromScale(2, 2) takes (3, 0) to (16, 0), while
        // the swapped product takes it to (26, 0).
        return {m[0] * n.m[0] + m[2] * n.m[1],
                m[1] * n.m[0] + m[3] * n.m[1],
                m[0] * n.m[2] + m[2] * n.m[3],
                m[1] * n.m[2] + m[3] * n.m[3],
                m[0] * n.m[4] + m[2] * n.m[5] + m[4],
                m[1] * n.m[4] + m[3] * n.m[5] + m[5]};
    }
    bool operator==(const Mat2D& o) const {
        // Exact comparison without tolerance, so a matrix holding a NaN differs even from itself.
        for (int i = 0; i < 6; ++i) {
            if (m[i] != o.m[i]) {
                return false;
            }
        }
        return true;
    }
    bool operator!=(const Mat2D& o) const { return !(*this == o); }

    Vec2D operator*(Vec2D p) const { return {m[0] * p.x + m[2] * p.y + m[4], m[1] * p.x + m[3] * p.y + m[5]}; }
    // Leaves out the translation, as a direction or offset must not move with the origin.
    Vec2D mapVector(Vec2D v) const { return {m[0] * v.x + m[2] * v.y, m[1] * v.x + m[3] * v.y}; }

    float determinant() const { return m[0] * m[3] - m[2] * m[1]; }

    // False (result untouched) when the determinant is exactly 0.
    bool invert(Mat2D* result) const {
        float det = determinant();
        if (det == 0.0f) {
            return false;
        }
        // The new matrix is complete before it is assigned, so result may point to this matrix
        // itself. Scale 2 with tx 10 has determinant 4 and inverts to scale 0.5 with tx -5.
        float inv = 1.0f / det;
        *result = Mat2D(m[3] * inv, -m[1] * inv, -m[2] * inv, m[0] * inv,
                        (m[2] * m[5] - m[3] * m[4]) * inv, (m[1] * m[4] - m[0] * m[5]) * inv);
        return true;
    }
    Mat2D invertOrIdentity() const {
        Mat2D result;
        return invert(&result) ? result : Mat2D();
    }

private:
    float m[6];
};

} // namespace rive
