#pragma once

#include "rive/math/mat2d.hpp"
#include "rive/math/vec2d.hpp"

#include <cstdint>
#include <vector>

namespace rive {

enum class PathVerb : uint8_t { move, line, cubic, close };

// Contours of move, line, cubic and close commands. Points are stored in
// verb order: one per move/line, three per cubic, none per close.
class RawPath {
public:
    const std::vector<PathVerb>& verbs() const { return m_verbs; }
    const std::vector<Vec2D>& points() const { return m_points; }
    bool empty() const { return m_verbs.empty(); }
    void rewind() {
        m_verbs.clear();
        m_points.clear();
    }

    void moveTo(Vec2D p);
    void lineTo(Vec2D p);
    void cubicTo(Vec2D c1, Vec2D c2, Vec2D p);
    void close();

    // Appends every contour of source mapped by transform; zero-length lines
    // and cubics whose four points coincide are dropped. reversed turns each
    // contour around (same points, every segment backwards, closed stays closed).
    void addPath(const RawPath& source, const Mat2D& transform, bool reversed = false);

    // Calls fn(verb, pts) per command; pts[0] is the segment's start point
    // (for move: the point itself), followed by the command's own points.
    template <typename Fn> void forEach(Fn&& fn) const {
        size_t pi = 0;
        Vec2D current, contourStart;
        Vec2D pts[4];
        for (PathVerb verb : m_verbs) {
            switch (verb) {
                case PathVerb::move:
                    current = contourStart = m_points[pi++];
                    pts[0] = current;
                    fn(verb, pts);
                    break;
                case PathVerb::line:
                    pts[0] = current;
                    pts[1] = m_points[pi++];
                    current = pts[1];
                    fn(verb, pts);
                    break;
                case PathVerb::cubic:
                    pts[0] = current;
                    pts[1] = m_points[pi];
                    pts[2] = m_points[pi + 1];
                    pts[3] = m_points[pi + 2];
                    pi += 3;
                    current = pts[3];
                    fn(verb, pts);
                    break;
                case PathVerb::close:
                    pts[0] = current;
                    pts[1] = contourStart;
                    current = contourStart;
                    fn(verb, pts);
                    break;
            }
        }
    }

private:
    std::vector<PathVerb> m_verbs;
    std::vector<Vec2D> m_points;
};

} // namespace rive
