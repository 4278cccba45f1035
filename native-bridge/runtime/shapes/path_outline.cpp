/*
 * Turns path components into outline vertices and vertices into path verbs. pathVertices reads the
 * children of a points path, or computes the corners of a rectangle, ellipse, triangle, star or
 * polygon. buildOutline then joins such a list with lines and cubics, rounding straight corners
 * that have a radius. Whether the outline closes is the caller's choice, as the vertex list does
 * not say.
 */
#include "shapes/path_outline.hpp"

#include "rive/container_component.hpp"
#include "rive/generated/shapes/cubic_asymmetric_vertex_base.hpp"
#include "rive/generated/shapes/cubic_detached_vertex_base.hpp"
#include "rive/generated/shapes/cubic_mirrored_vertex_base.hpp"
#include "rive/generated/shapes/ellipse_base.hpp"
#include "rive/generated/shapes/points_path_base.hpp"
#include "rive/generated/shapes/rectangle_base.hpp"
#include "rive/generated/shapes/star_base.hpp"
#include "rive/generated/shapes/straight_vertex_base.hpp"
#include "rive/generated/shapes/triangle_base.hpp"

#include <algorithm>
#include <cmath>

namespace rive {

namespace {
constexpr float kPi = 3.14159265358979f;
// Handle length for a quarter circle of radius 1, equal to 4/3 tan(pi/8).
constexpr float kCircleConstant = 0.552284749831f;

// The cubic that replaces a corner: it leaves the incoming edge at entry and joins the outgoing
// edge at exit.
struct Corner {
    Vec2D entry, c1, c2, exit;
};

Vec2D rotateAbout(Vec2D p, Vec2D centre, float angle) {
    float s = std::sin(angle), c = std::cos(angle);
    Vec2D d = p - centre;
    return {centre.x + d.x * c - d.y * s, centre.y + d.x * s + d.y * c};
}

// Replaces the corner at p by a cubic between points rr along each edge. For a right angle with
// radius 10 and long edges, entry and exit lie 10 from p, k is about 5.52, and the handles lie
// about 4.48 from p.
Corner roundCorner(Vec2D p, Vec2D prev, Vec2D next, float radius) {
    Vec2D toPrevFull = prev - p;
    Vec2D toNextFull = next - p;
    float lp = toPrevFull.length();
    float ln = toNextFull.length();
    Vec2D toPrev = toPrevFull.normalized();
    Vec2D toNext = toNextFull.normalized();
    // At most half of each edge is used, so the roundings at both ends of an edge cannot overlap.
    // The sign of radius matters only further down.
    float rr = std::min({lp / 2.0f, ln / 2.0f, std::fabs(radius)});
    // The angle between the two edges, from 0 for a fold back to pi for a straight run.
    float phi = std::fabs(std::atan2(Vec2D::cross(toPrev, toNext), Vec2D::dot(toPrev, toNext)));
    float f = phi < kPi / 2.0f ? 1.0f + std::cos(phi) : 2.0f - std::sin(phi);
    // Both forms of f give 1 at a right angle, so k does not jump there. Capping k at rr keeps the
    // handles from passing p.
    float k = std::min(rr, (4.0f / 3.0f) * std::tan(phi / 4.0f) * rr * f);
    Corner c;
    c.entry = p + toPrev * rr;
    c.exit = p + toNext * rr;
    c.c1 = p + toPrev * (rr - k);
    c.c2 = p + toNext * (rr - k);
    // A negative radius scoops the corner inwards. psi is the signed angle at exit between the
    // chord and the edge to p, and turning each handle by twice that, in opposite directions,
    // mirrors it across the chord. At a right angle psi is 45 degrees either way, so the handles
    // turn by 90.
    if (radius < 0.0f) {
        Vec2D ex = c.entry - c.exit;
        Vec2D px = p - c.exit;
        float psi = std::atan2(Vec2D::cross(ex, px), Vec2D::dot(ex, px));
        c.c1 = rotateAbout(c.c1, c.entry, 2.0f * psi);
        c.c2 = rotateAbout(c.c2, c.exit, -2.0f * psi);
    }
    return c;
}
} // namespace

// Appends one contour to out, or nothing for fewer than two vertices. A closed square without
// radii gives a move, four lines and a close; with radii it gives a move, four corner cubics, four
// lines and a close.
void buildOutline(const std::vector<OutlineVertex>& v, bool closed, RawPath& out) {
    const size_t n = v.size();
    if (n < 2) {
        return;
    }
    // A cubic neighbour's handle, not its position, gives the direction in which the edge meets
    // this corner. Adding n before subtracting 1 keeps the unsigned index from wrapping below zero
    // at i = 0.
    auto prevPoint = [&](size_t i) {
        const OutlineVertex& pv = v[(i + n - 1) % n];
        return pv.cubic ? pv.out : pv.position;
    };
    auto nextPoint = [&](size_t i) {
        const OutlineVertex& nv = v[(i + 1) % n];
        return nv.cubic ? nv.in : nv.position;
    };
    // out0 is the first control point of the next segment: the last vertex's out handle, or the
    // current point if it has none. start and startIn are kept for the closing segment.
    Vec2D start, startIn, out0;
    bool prevCubic = false;
    bool startCubic = false;
    const OutlineVertex& first = v[0];
    if (first.cubic) {
        start = first.position;
        startIn = first.in;
        out.moveTo(start);
        out0 = first.out;
        prevCubic = startCubic = true;
    } else if (first.radius != 0.0f) {
        Corner c = roundCorner(first.position, prevPoint(0), nextPoint(0), first.radius);
        // The contour begins where the rounding begins, so the closing edge must come back to
        // c.entry and not to the vertex itself.
        start = startIn = c.entry;
        out.moveTo(c.entry);
        out.cubicTo(c.c1, c.c2, c.exit);
        out0 = c.exit;
    } else {
        start = startIn = out0 = first.position;
        out.moveTo(start);
    }
    for (size_t i = 1; i < n; ++i) {
        const OutlineVertex& vi = v[i];
        if (vi.cubic) {
            // After a straight vertex out0 is the current point, so that end of the cubic simply
            // has no handle.
            out.cubicTo(out0, vi.in, vi.position);
            out0 = vi.out;
            prevCubic = true;
        } else if (vi.radius != 0.0f) {
            Corner c = roundCorner(vi.position, prevPoint(i), nextPoint(i), vi.radius);
            if (prevCubic) {
                // The last vertex has an out handle and this one has no in handle, so the second
                // control point falls on the end point.
                out.cubicTo(out0, c.entry, c.entry);
            } else {
                out.lineTo(c.entry);
            }
            out.cubicTo(c.c1, c.c2, c.exit);
            out0 = c.exit;
            prevCubic = false;
        } else {
            if (prevCubic) {
                out.cubicTo(out0, vi.position, vi.position);
            } else {
                out.lineTo(vi.position);
            }
            out0 = vi.position;
            prevCubic = false;
        }
    }
    if (closed) {
        // A handle at either end makes the closing edge a curve. It is drawn back to start
        // explicitly, because close carries no control points.
        if (prevCubic || startCubic) {
            out.cubicTo(out0, startIn, start);
        } else {
            out.lineTo(start);
        }
        out.close();
    }
}

// The vertex must derive from VertexBase, since the cast is unchecked; pathVertices tests for
// PathVertex first. Both handles begin at the position, which is what vertices without handles
// keep.
OutlineVertex outlineVertexOf(const Component& vertex) {
    OutlineVertex o;
    const auto& base = static_cast<const VertexBase&>(vertex);
    o.position = Vec2D(base.x(), base.y());
    o.in = o.out = o.position;
    if (vertex.is<CubicMirroredVertex>()) {
        const auto* m = vertex.as<CubicMirroredVertex>();
        Vec2D u(std::cos(m->rotation()), std::sin(m->rotation()));
        // The handles lie on one line through the point. At 10, 0 with rotation 0 and distance 5
        // they are 5, 0 and 15, 0.
        o.in = o.position - u * m->distance();
        o.out = o.position + u * m->distance();
        o.cubic = true;
    } else if (vertex.is<CubicAsymmetricVertex>()) {
        const auto* a = vertex.as<CubicAsymmetricVertex>();
        Vec2D u(std::cos(a->rotation()), std::sin(a->rotation()));
        o.in = o.position - u * a->inDistance();
        o.out = o.position + u * a->outDistance();
        o.cubic = true;
    } else if (vertex.is<CubicDetachedVertex>()) {
        const auto* d = vertex.as<CubicDetachedVertex>();
        // Here each angle points from the vertex to its own handle, so the in handle is added, not
        // subtracted as above. A smooth point needs angles half a turn apart.
        o.in = o.position + Vec2D(std::cos(d->inRotation()), std::sin(d->inRotation())) * d->inDistance();
        o.out = o.position + Vec2D(std::cos(d->outRotation()), std::sin(d->outRotation())) * d->outDistance();
        o.cubic = true;
    } else if (vertex.is<StraightVertex>()) {
        o.radius = vertex.as<StraightVertex>()->radius();
    }
    return o;
}

namespace {
OutlineVertex straight(float x, float y, float radius = 0.0f) {
    OutlineVertex o;
    o.position = o.in = o.out = Vec2D(x, y);
    o.radius = radius;
    return o;
}

OutlineVertex cubicAt(Vec2D p, Vec2D in, Vec2D out) {
    OutlineVertex o;
    o.position = p;
    o.in = in;
    o.out = out;
    o.cubic = true;
    return o;
}
} // namespace

// size, when given, replaces the width and height of a parametric path; a points path ignores it.
// Other kinds of path give an empty list.
std::vector<OutlineVertex> pathVertices(const Path& path, const Vec2D* size) {
    std::vector<OutlineVertex> vertices;
    if (path.is<PointsPath>()) {
        for (const Component* child : path.children()) {
            if (child->is<PathVertex>()) {
                vertices.push_back(outlineVertexOf(*child));
            }
        }
        return vertices;
    }
    if (!path.is<ParametricPath>()) {
        return vertices;
    }
    const auto* pp = path.as<ParametricPath>();
    const float w = size != nullptr ? size->x : pp->width();
    const float h = size != nullptr ? size->y : pp->height();
    // The path's origin lands on 0, 0. With width 100 and originX 0.5 the left edge is -50 and the
    // centre 0.
    const float ox = -pp->originX() * w;
    const float oy = -pp->originY() * h;
    const float cx = ox + w / 2.0f;
    const float cy = oy + h / 2.0f;
    if (path.is<Rectangle>()) {
        const auto* r = path.as<Rectangle>();
        // When linked, the top left radius serves all four corners.
        bool linked = r->linkCornerRadius();
        float tl = r->cornerRadiusTL();
        vertices.push_back(straight(ox, oy, tl));
        vertices.push_back(straight(ox + w, oy, linked ? tl : r->cornerRadiusTR()));
        vertices.push_back(straight(ox + w, oy + h, linked ? tl : r->cornerRadiusBR()));
        vertices.push_back(straight(ox, oy + h, linked ? tl : r->cornerRadiusBL()));
    } else if (path.is<Ellipse>()) {
        const float rx = w / 2.0f;
        const float ry = h / 2.0f;
        const float kx = kCircleConstant * rx;
        const float ky = kCircleConstant * ry;
        // Four cubic vertices, clockwise from the top with y pointing down. With rx = 100 the top
        // vertex's handles reach about 55.2 to each side.
        vertices.push_back(cubicAt({cx, cy - ry}, {cx - kx, cy - ry}, {cx + kx, cy - ry}));
        vertices.push_back(cubicAt({cx + rx, cy}, {cx + rx, cy - ky}, {cx + rx, cy + ky}));
        vertices.push_back(cubicAt({cx, cy + ry}, {cx + kx, cy + ry}, {cx - kx, cy + ry}));
        vertices.push_back(cubicAt({cx - rx, cy}, {cx - rx, cy + ky}, {cx - rx, cy - ky}));
    } else if (path.is<Triangle>()) {
        vertices.push_back(straight(ox + w / 2.0f, oy));
        vertices.push_back(straight(ox + w, oy + h));
        vertices.push_back(straight(ox, oy + h));
    } else if (path.is<Star>()) {
        const auto* s = path.as<Star>();
        // Limiting the points before doubling keeps the product from overflowing, with at most
        // 131072 vertices. Zero points give no vertices, so the division below never reaches a
        // position.
        const uint32_t count = std::min<uint32_t>(s->points(), 1u << 16) * 2;
        float angle = -kPi / 2.0f;
        const float step = kPi / static_cast<float>(s->points());
        for (uint32_t j = 0; j < count; ++j) {
            // Even vertices are tips and odd ones are pulled in by innerRadius. Five points give
            // ten vertices 36 degrees apart, the first straight up.
            float scale = (j % 2 == 0) ? 1.0f : s->innerRadius();
            vertices.push_back(straight(cx + std::cos(angle) * w * scale / 2.0f,
                                        cy + std::sin(angle) * h * scale / 2.0f, s->cornerRadius()));
            angle += step;
        }
    } else if (path.is<Polygon>()) {
        const auto* p = path.as<Polygon>();
        const uint32_t count = std::min<uint32_t>(p->points(), 1u << 16);
        float angle = -kPi / 2.0f;
        // Four points step by 90 degrees, giving top, right, bottom and left.
        const float step = 2.0f * kPi / static_cast<float>(p->points());
        for (uint32_t i = 0; i < count; ++i) {
            vertices.push_back(
                straight(cx + std::cos(angle) * w / 2.0f, cy + std::sin(angle) * h / 2.0f, p->cornerRadius()));
            angle += step;
        }
    }
    return vertices;
}

} // namespace rive
