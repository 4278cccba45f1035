/*
 * Converts vector paths into plain triangles in device space, together with their bounds. Both
 * entry points first flatten curves into polylines, one per contour. Fills then fan each contour
 * from its first point and rely on a winding rule to sort out what is inside. Strokes lay a quad
 * along each segment and add joins and caps, which overlap freely, so they need a rule that counts
 * any triangle. The output is cleared at the start of each call.
 */
#include "renderer/gl/path_tessellation.hpp"

#include "rive/math/cubic.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace rive::gl {

namespace {
constexpr float kPi = 3.14159265358979f;
// Largest distance, in device pixels, between a curve and its polyline.
constexpr float kDeviceTolerance = 0.2f;
// Bounds the work per curve; a curve that would need more segments is drawn coarser than the
// tolerance.
constexpr int kMaxCurveSegments = 128;

// Segments for a cubic so its polyline stays within tolerance (Wang's bound).
int cubicSegments(Vec2D p0, Vec2D p1, Vec2D p2, Vec2D p3, float tolerance) {
    // The second differences measure how far the control points are from evenly spaced on a line.
    // With a largest length m of 40 and tolerance 0.2, n is the root of 150, about 12.2, rounded
    // up to 13.
    const Vec2D a = p0 - p1 * 2.0f + p2;
    const Vec2D b = p1 - p2 * 2.0f + p3;
    const float m = std::sqrt(std::max(Vec2D::dot(a, a), Vec2D::dot(b, b)));
    const float n = std::ceil(std::sqrt(0.75f * m / tolerance));
    // Written this way round so that NaN also ends up as one segment, as does a straight, evenly
    // spaced cubic with n = 0.
    if (!(n >= 1.0f)) {
        return 1;
    }
    return std::min(static_cast<int>(n), kMaxCurveSegments);
}

// Largest factor by which the matrix stretches a length.
float maxScale(const Mat2D& m) {
    // The lengths of the two transformed unit axes: a scale of (3, 2) gives 3.
    const float sx = std::sqrt(m[0] * m[0] + m[1] * m[1]);
    const float sy = std::sqrt(m[2] * m[2] + m[3] * m[3]);
    return std::max(sx, sy);
}

Vec2D normalized(Vec2D v) {
    // A zero vector stays zero instead of turning into NaN by the division.
    const float len = v.length();
    return len > 0.0f ? v * (1.0f / len) : Vec2D();
}

Vec2D perpendicular(Vec2D v) { return {-v.y, v.x}; }

// Takes triangles in the path's own space, maps them to device space and appends them while
// growing the bounds. It keeps references, so the matrix and the output must outlive it.
class TriangleSink {
public:
    TriangleSink(const Mat2D& matrix, Triangles& out) : m_matrix(matrix), m_out(out) {}
    void add(Vec2D a, Vec2D b, Vec2D c) {
        const Vec2D d[] = {m_matrix * a, m_matrix * b, m_matrix * c};
        // No area, no coverage (and no trouble for the rasteriser).
        if (Vec2D::cross(d[1] - d[0], d[2] - d[0]) == 0.0f) {
            return;
        }
        for (Vec2D p : d) {
            m_out.points.push_back(p);
            m_out.bounds.add(p);
        }
    }

private:
    const Mat2D& m_matrix;
    Triangles& m_out;
};

// Fan of triangles around center from angle a0 to a1 (radians, either way).
void addArc(TriangleSink& sink, Vec2D center, float radius, float a0, float a1, float tolerance) {
    const float sweep = a1 - a0;
    // Chord error r(1 - cos(step / 2)) within tolerance.
    float step = 2.0f * std::acos(std::max(-1.0f, 1.0f - tolerance / std::max(radius, tolerance)));
    // For a very large radius the cosine rounds to 1 and the step to 0; the fallback gives 32
    // steps per full turn and avoids dividing by zero.
    if (!(step > 0.0f)) {
        step = kPi / 16.0f;
    }
    // Radius 10 with tolerance 0.2 gives a step of 2 * acos(0.98), about 0.4, so a half circle
    // takes 8 triangles.
    const int count = std::clamp(static_cast<int>(std::ceil(std::fabs(sweep) / step)), 1, 256);
    Vec2D previous = center + Vec2D(std::cos(a0), std::sin(a0)) * radius;
    for (int i = 1; i <= count; ++i) {
        // Computed from the start each time, so rounding does not build up and the last point
        // meets the far edge of the join or cap.
        const float a = a0 + sweep * static_cast<float>(i) / static_cast<float>(count);
        const Vec2D next = center + Vec2D(std::cos(a), std::sin(a)) * radius;
        sink.add(center, previous, next);
        previous = next;
    }
}

void addJoin(TriangleSink& sink, Vec2D p, Vec2D d0, Vec2D d1, const StrokeStyle& style, float tolerance) {
    const float hw = style.width * 0.5f;
    const float turn = Vec2D::cross(d0, d1);
    // A full reversal also has a cross product near 0, but its dot product is negative, so it
    // still gets a join.
    if (std::fabs(turn) < 1e-6f && Vec2D::dot(d0, d1) > 0.0f) {
        return; // straight on: the segment quads already meet
    }
    // The outer side of the turn.
    const float side = turn > 0.0f ? -1.0f : 1.0f;
    // Going right (1, 0) and then along (0, 1) the turn is 1 and side is -1: the offsets become
    // (0, -hw) and (hw, 0), the outer corner.
    const Vec2D n0 = perpendicular(d0) * (hw * side);
    const Vec2D n1 = perpendicular(d1) * (hw * side);
    switch (style.join) {
        case StrokeJoin::round: {
            // From 170 to -170 degrees the plain difference is -340; the loops below turn it into
            // +20.
            const float a0 = std::atan2(n0.y, n0.x);
            float a1 = std::atan2(n1.y, n1.x);
            // The short way round, on the outer side.
            float sweep = a1 - a0;
            while (sweep > kPi) sweep -= 2.0f * kPi;
            while (sweep < -kPi) sweep += 2.0f * kPi;
            addArc(sink, p, hw, a0, a0 + sweep, tolerance);
            return;
        }
        case StrokeJoin::miter: {
            // Miter length over width is 1 / cos(turn / 2).
            const float cosHalf = std::sqrt(std::max(0.0f, (1.0f + Vec2D::dot(d0, d1)) * 0.5f));
            // The limit test without a division: at a right angle cosHalf is about 0.707 and the
            // tip lies 1.41 half widths away. With a limit of 10, turns beyond roughly 168 degrees
            // fall through to the bevel, and a full reversal never reaches the division.
            if (cosHalf * style.miterLimit >= 1.0f && cosHalf > 0.0f) {
                const Vec2D bisector = normalized(n0 + n1);
                const Vec2D tip = p + bisector * (hw / cosHalf);
                sink.add(p, p + n0, tip);
                sink.add(p, tip, p + n1);
                return;
            }
            break;
        }
        case StrokeJoin::bevel: break;
    }
    // Joins the two outer corners directly; this is also the fallback for a miter that is too
    // long.
    sink.add(p, p + n0, p + n1);
}

void addCap(TriangleSink& sink, Vec2D p, Vec2D outward, const StrokeStyle& style, float tolerance) {
    const float hw = style.width * 0.5f;
    const Vec2D n = perpendicular(outward) * hw;
    switch (style.cap) {
        // The segment quads already end flat at p.
        case StrokeCap::butt: return;
        case StrokeCap::square: {
            const Vec2D e = outward * hw;
            // A rectangle reaching half the stroke width past the end point.
            sink.add(p + n, p - n, p - n + e);
            sink.add(p + n, p - n + e, p + n + e);
            return;
        }
        case StrokeCap::round: {
            const float a = std::atan2(n.y, n.x);
            // From +n through the outward direction to -n.
            const float sweep = Vec2D::cross(n, outward) > 0.0f ? kPi : -kPi;
            addArc(sink, p, hw, a, a + sweep, tolerance);
            return;
        }
    }
}

void strokeContour(TriangleSink& sink, const Polyline& line, const StrokeStyle& style, float tolerance) {
    // Drop repeated points: they have no direction.
    std::vector<Vec2D> pts;
    pts.reserve(line.points.size());
    for (Vec2D p : line.points) {
        if (pts.empty() || p != pts.back()) {
            pts.push_back(p);
        }
    }
    // A contour closed by an explicit line back to its start would otherwise get a closing segment
    // of no length.
    if (line.closed && pts.size() > 1 && pts.front() == pts.back()) {
        pts.pop_back();
    }
    const float hw = style.width * 0.5f;
    // A line to the same point leaves a dot; a lone move, with just one point before the
    // duplicates were dropped, leaves nothing.
    if (pts.size() == 1) {
        // A zero-length contour shows only its caps, facing right.
        if (!line.closed && style.cap != StrokeCap::butt && line.points.size() >= 2) {
            addCap(sink, pts[0], Vec2D(1.0f, 0.0f), style, tolerance);
            addCap(sink, pts[0], Vec2D(-1.0f, 0.0f), style, tolerance);
        }
        return;
    }
    if (pts.size() < 2) {
        return;
    }
    // Four points make four segments when closed, the last one leading back to the first point,
    // and three when open.
    const size_t segments = line.closed ? pts.size() : pts.size() - 1;
    Vec2D previousDir;
    Vec2D firstDir;
    for (size_t i = 0; i < segments; ++i) {
        const Vec2D a = pts[i];
        const Vec2D b = pts[(i + 1) % pts.size()];
        const Vec2D dir = normalized(b - a);
        const Vec2D n = perpendicular(dir) * hw;
        sink.add(a + n, a - n, b - n);
        sink.add(a + n, b - n, b + n);
        // The first segment has no predecessor to join. Its direction is kept for the join that
        // closes the contour, or for the starting cap.
        if (i == 0) {
            firstDir = dir;
        } else {
            addJoin(sink, a, previousDir, dir, style, tolerance);
        }
        previousDir = dir;
    }
    if (line.closed) {
        addJoin(sink, pts[0], previousDir, firstDir, style, tolerance);
    } else {
        // Caps take the direction leading out of the line, hence the reversed sign at the start.
        addCap(sink, pts.front(), firstDir * -1.0f, style, tolerance);
        addCap(sink, pts.back(), previousDir, style, tolerance);
    }
}

} // namespace

void DeviceBounds::add(Vec2D p) {
    left = std::min(left, p.x);
    top = std::min(top, p.y);
    right = std::max(right, p.x);
    bottom = std::max(bottom, p.y);
}

// Boxes that do not meet give an inverted result: 0..10 and 20..30 yield left 20 and right 10.
DeviceBounds DeviceBounds::intersect(const DeviceBounds& o) const {
    return {std::max(left, o.left), std::max(top, o.top), std::min(right, o.right), std::min(bottom, o.bottom)};
}

DeviceBounds DeviceBounds::unite(const DeviceBounds& o) const {
    // Empty boxes must be left out, since an inverted one would still widen the result: 20..10
    // united with 0..5 would become 0..10.
    if (empty()) {
        return o;
    }
    if (o.empty()) {
        return *this;
    }
    return {std::min(left, o.left), std::min(top, o.top), std::max(right, o.right), std::max(bottom, o.bottom)};
}

DeviceBounds DeviceBounds::none() {
    // Inverted to the extreme, so the first point added sets all four sides.
    constexpr float big = std::numeric_limits<float>::max();
    return {big, big, -big, -big};
}

void flatten(const RawPath& path, const Mat2D& matrix, float tolerance, std::vector<Polyline>& out) {
    out.clear();
    // Control points are transformed before subdivision, which is exact for affine matrices and
    // means the tolerance is measured in the matrix's target space.
    path.forEach([&](PathVerb verb, const Vec2D* pts) {
        switch (verb) {
            case PathVerb::move:
                out.emplace_back();
                out.back().points.push_back(matrix * pts[0]);
                break;
            case PathVerb::line:
                // A path may start drawing without a move; the contour then begins at the
                // segment's own start point.
                if (out.empty()) {
                    out.emplace_back();
                    out.back().points.push_back(matrix * pts[0]);
                }
                out.back().points.push_back(matrix * pts[1]);
                break;
            case PathVerb::cubic: {
                if (out.empty()) {
                    out.emplace_back();
                    out.back().points.push_back(matrix * pts[0]);
                }
                const Vec2D p0 = matrix * pts[0], p1 = matrix * pts[1], p2 = matrix * pts[2], p3 = matrix * pts[3];
                const int n = cubicSegments(p0, p1, p2, p3, tolerance);
                auto& points = out.back().points;
                // Starts at 1 because the curve's start is already in the polyline. The end point
                // is added as given, not evaluated, so neighbouring segments meet exactly.
                for (int i = 1; i < n; ++i) {
                    points.push_back(cubicAt(p0, p1, p2, p3, static_cast<float>(i) / static_cast<float>(n)));
                }
                points.push_back(p3);
                break;
            }
            case PathVerb::close:
                if (!out.empty()) {
                    out.back().closed = true;
                    // Drawing after a close starts a new contour at the start point.
                    const Vec2D start = out.back().points.front();
                    out.emplace_back();
                    out.back().points.push_back(start);
                }
                break;
        }
    });
}

void fillTriangles(const RawPath& path, const Mat2D& matrix, Triangles& out) {
    out.points.clear();
    out.bounds = DeviceBounds::none();
    std::vector<Polyline> contours;
    flatten(path, matrix, kDeviceTolerance, contours);
    for (const Polyline& contour : contours) {
        const auto& p = contour.points;
        // Too few points to enclose an area; this also skips the single point left behind by a
        // close.
        if (p.size() < 3) {
            continue;
        }
        // Five points give three triangles. For concave contours the fan reaches outside the
        // shape, but there the signed windings cancel. The edge back to p[0] is implied, so open
        // contours are filled as if closed.
        for (size_t i = 1; i + 1 < p.size(); ++i) {
            // A triangle without area adds nothing to any winding number, and
            // Mesa's software rasteriser can lose the whole draw over one.
            if (Vec2D::cross(p[i] - p[0], p[i + 1] - p[0]) == 0.0f) {
                continue;
            }
            out.points.push_back(p[0]);
            out.points.push_back(p[i]);
            out.points.push_back(p[i + 1]);
        }
        for (Vec2D q : p) {
            out.bounds.add(q);
        }
    }
}

void strokeTriangles(const RawPath& path, const Mat2D& matrix, const StrokeStyle& style, Triangles& out) {
    out.points.clear();
    out.bounds = DeviceBounds::none();
    // Also catches NaN; the output is already empty by then.
    if (!(style.width > 0.0f)) {
        return;
    }
    const float scale = maxScale(matrix);
    if (!(scale > 0.0f)) {
        return;
    }
    // Strokes are built in the path's space and transformed afterwards, so an uneven scale
    // distorts the pen as well. The tolerance has to shrink to match: at scale 4 it is 0.05 units.
    const float tolerance = kDeviceTolerance / scale;
    std::vector<Polyline> contours;
    flatten(path, Mat2D(), tolerance, contours);
    TriangleSink sink(matrix, out);
    for (size_t i = 0; i < contours.size(); ++i) {
        const Polyline& contour = contours[i];
        // The single point a close leaves behind is not a contour of its own
        // unless something is drawn from it.
        if (contour.points.size() == 1 && i > 0 && contours[i - 1].closed) {
            continue;
        }
        strokeContour(sink, contour, style, tolerance);
    }
}

} // namespace rive::gl
