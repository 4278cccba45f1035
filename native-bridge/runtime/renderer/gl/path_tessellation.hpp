#pragma once

#include "rive/math/mat2d.hpp"
#include "rive/math/raw_path.hpp"
#include "rive/renderer.hpp"

#include <vector>

namespace rive::gl {

// Axis-aligned box of device pixels; empty when right <= left or bottom <= top.
struct DeviceBounds {
    float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;

    bool empty() const { return !(right > left && bottom > top); }
    void add(Vec2D p);
    DeviceBounds intersect(const DeviceBounds& other) const;
    DeviceBounds unite(const DeviceBounds& other) const;
    static DeviceBounds none();
};

// Triangles (three points each) and the box around them.
struct Triangles {
    std::vector<Vec2D> points;
    DeviceBounds bounds = DeviceBounds::none();
};

// The path under the matrix as triangle fans, one per contour, anchored at
// the contour's first point: counting the fans' signed coverage gives every
// point's winding number, which the GL renderer does per sample.
void fillTriangles(const RawPath& path, const Mat2D& matrix, Triangles& out);

struct StrokeStyle {
    float width = 1.0f;
    StrokeJoin join = StrokeJoin::miter;
    StrokeCap cap = StrokeCap::butt;
    float miterLimit = 10.0f;
};

// The area the stroke covers, made in the path's own space (so the matrix
// shapes the stroke too) as overlapping triangles mapped by the matrix.
void strokeTriangles(const RawPath& path, const Mat2D& matrix, const StrokeStyle& style, Triangles& out);

// Points of a contour made of lines: cubics split so that the polyline stays
// within tolerance of the curve.
struct Polyline {
    std::vector<Vec2D> points;
    bool closed = false;
};
void flatten(const RawPath& path, const Mat2D& matrix, float tolerance, std::vector<Polyline>& out);

} // namespace rive::gl
