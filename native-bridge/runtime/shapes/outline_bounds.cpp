/*
 * Finds the box around a mapped outline by collecting the points that can be extreme: segment ends
 * and the places where a cubic turns in x or y. outlineBounds walks the verbs, addTurningPoints
 * solves for the turns, and BoundsBuilder widens the box point by point.
 */
#include "shapes/outline_bounds.hpp"

#include "rive/math/cubic.hpp"

#include <algorithm>
#include <cmath>

namespace rive {

namespace {

// The first finite point sets the box to zero size at that point, so the origin is not pulled in.
// A point with one non-finite coordinate is skipped whole.
class BoundsBuilder {
public:
    void add(Vec2D p) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
            return;
        }
        if (m_empty) {
            m_box = AABB(p.x, p.y, p.x, p.y);
            m_empty = false;
            return;
        }
        m_box.minX = std::min(m_box.minX, p.x);
        m_box.minY = std::min(m_box.minY, p.y);
        m_box.maxX = std::max(m_box.maxX, p.x);
        m_box.maxY = std::max(m_box.maxY, p.y);
    }
    bool empty() const { return m_empty; }
    const AABB& box() const { return m_box; }

private:
    AABB m_box;
    bool m_empty = true;
};

// The t in (0, 1) where one coordinate of the cubic turns: roots of its
// derivative, a quadratic a t^2 + b t + c.
void addTurningPoints(const Vec2D p[4], float Vec2D::*axis, BoundsBuilder& bounds) {
    const float p0 = p[0].*axis, p1 = p[1].*axis, p2 = p[2].*axis, p3 = p[3].*axis;
    // The derivative's common factor 3 is dropped, as it does not move the roots. For 0, 1, 1, 0
    // this gives a = 0, b = -2, c = 1, so t = 0.5, where the curve reaches 0.75 although its
    // control points reach 1.
    const float a = -p0 + 3.0f * p1 - 3.0f * p2 + p3;
    const float b = 2.0f * (p0 - 2.0f * p1 + p2);
    const float c = p1 - p0;
    float roots[2];
    int count = 0;
    // With a near zero the quadratic formula would divide by almost nothing, so the linear
    // equation is solved instead. If b is near zero too, there is no single turn to add.
    if (std::fabs(a) < 1e-12f) {
        if (std::fabs(b) > 1e-12f) {
            roots[count++] = -c / b;
        }
    } else {
        const float discriminant = b * b - 4.0f * a * c;
        if (discriminant >= 0.0f) {
            const float root = std::sqrt(discriminant);
            roots[count++] = (-b + root) / (2.0f * a);
            roots[count++] = (-b - root) / (2.0f * a);
        }
    }
    for (int i = 0; i < count; ++i) {
        // Roots outside the range lie off the segment, and its ends are added by the caller.
        if (roots[i] > 0.0f && roots[i] < 1.0f) {
            bounds.add(cubicAt(p[0], p[1], p[2], p[3], roots[i]));
        }
    }
}

} // namespace

bool outlineBounds(const RawPath& outline, const Mat2D& transform, AABB& out) {
    BoundsBuilder bounds;
    outline.forEach([&](PathVerb verb, const Vec2D* pts) {
        switch (verb) {
            case PathVerb::move: bounds.add(transform * pts[0]); break;
            // The start, pts[0], was already added as the end of the verb before.
            case PathVerb::line: bounds.add(transform * pts[1]); break;
            case PathVerb::cubic: {
                // An affine map of a cubic is the cubic of the mapped points.
                const Vec2D mapped[4] = {transform * pts[0], transform * pts[1], transform * pts[2], transform * pts[3]};
                bounds.add(mapped[3]);
                addTurningPoints(mapped, &Vec2D::x, bounds);
                addTurningPoints(mapped, &Vec2D::y, bounds);
                break;
            }
            case PathVerb::close: break;
        }
    });
    if (bounds.empty()) {
        // out is left untouched here, so callers must test the result before reading it.
        return false;
    }
    out = bounds.box();
    return true;
}

} // namespace rive
