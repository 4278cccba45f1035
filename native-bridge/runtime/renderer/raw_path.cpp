/*
 * Stores an outline as two lists, verbs and the points they use, and appends one outline to
 * another under a matrix. addPath cannot map the source verb by verb, because a reversed contour
 * starts at its last point. It therefore gathers one contour at a time, turns it round if asked,
 * and writes it back through the same moveTo, lineTo, cubicTo and close that build any path.
 */
#include "rive/math/raw_path.hpp"

#include <algorithm>

namespace rive {

// A move or line adds one point, a cubic three and a close none. Verbs and points must be pushed
// together, or a reader walking both lists falls out of step.
void RawPath::moveTo(Vec2D p) {
    m_verbs.push_back(PathVerb::move);
    m_points.push_back(p);
}

void RawPath::lineTo(Vec2D p) {
    m_verbs.push_back(PathVerb::line);
    m_points.push_back(p);
}

void RawPath::cubicTo(Vec2D c1, Vec2D c2, Vec2D p) {
    m_verbs.push_back(PathVerb::cubic);
    m_points.push_back(c1);
    m_points.push_back(c2);
    m_points.push_back(p);
}

void RawPath::close() { m_verbs.push_back(PathVerb::close); }

namespace {
// pts[0] is where the segment starts. A line fills pts[0] and pts[1], a cubic all four, so the end
// point is pts[1] or pts[3] depending on the verb.
struct Segment {
    PathVerb verb;
    Vec2D pts[4];
};

// One contour: its start point, segments and whether it closes.
struct Contour {
    Vec2D start;
    std::vector<Segment> segments;
    bool closed = false;
};

void emit(RawPath& out, const Contour& contour, const Mat2D& m) {
    out.moveTo(m * contour.start);
    for (const Segment& s : contour.segments) {
        if (s.verb == PathVerb::line) {
            // Lines of no length, and cubics whose four points coincide, are left out. The test
            // uses the source points, before the matrix can round them.
            if (s.pts[1] != s.pts[0]) {
                out.lineTo(m * s.pts[1]);
            }
        } else if (!(s.pts[0] == s.pts[1] && s.pts[1] == s.pts[2] && s.pts[2] == s.pts[3])) {
            out.cubicTo(m * s.pts[1], m * s.pts[2], m * s.pts[3]);
        }
    }
    if (contour.closed) {
        out.close();
    }
}

Contour reversedContour(const Contour& c) {
    Contour r;
    r.closed = c.closed;
    // The last segment's end becomes the start. Move A, line B, cubic c1 c2 C turns into move C,
    // cubic c2 c1 B, line A.
    r.start = c.segments.empty() ? c.start : c.segments.back().pts[c.segments.back().verb == PathVerb::line ? 1 : 3];
    for (auto it = c.segments.rbegin(); it != c.segments.rend(); ++it) {
        Segment s = *it;
        if (s.verb == PathVerb::line) {
            std::swap(s.pts[0], s.pts[1]);
        } else {
            std::swap(s.pts[0], s.pts[3]);
            std::swap(s.pts[1], s.pts[2]);
        }
        r.segments.push_back(s);
    }
    return r;
}
} // namespace

void RawPath::addPath(const RawPath& source, const Mat2D& transform, bool reversed) {
    // Room for the source at once, still growing by doubling: shapes add
    // their paths one by one into the same outline every frame.
    const auto makeRoom = [](auto& items, size_t more) {
        if (items.capacity() < items.size() + more) {
            // With 90 items in room for 100 and 20 more to come, this reserves 200 rather than
            // 110, so the next small path need not reallocate.
            items.reserve(std::max(items.size() + more, 2 * items.capacity()));
        }
    };
    makeRoom(m_verbs, source.m_verbs.size());
    makeRoom(m_points, source.m_points.size());
    Contour contour;
    bool open = false;
    auto flush = [&]() {
        if (open) {
            emit(*this, reversed ? reversedContour(contour) : contour, transform);
        }
        // Kept with its room for the next contour.
        contour.start = Vec2D();
        contour.segments.clear();
        contour.closed = false;
        open = false;
    };
    source.forEach([&](PathVerb verb, const Vec2D* pts) {
        switch (verb) {
            case PathVerb::move:
                // A move ends an open contour that had no close. Only a move sets open, so flush
                // writes nothing before the first one.
                flush();
                contour.start = pts[0];
                open = true;
                break;
            case PathVerb::line:
                contour.segments.push_back({verb, {pts[0], pts[1], {}, {}}});
                break;
            case PathVerb::cubic:
                contour.segments.push_back({verb, {pts[0], pts[1], pts[2], pts[3]}});
                break;
            case PathVerb::close:
                contour.closed = true;
                flush();
                break;
        }
    });
    // The last contour has no following move to flush it when it is left open.
    flush();
}

} // namespace rive
