/*
 * Turns a path into contours of measured segments, then answers distance queries by walking them.
 * The constructor does all the measuring and drops contours without length; pointAt and extract
 * only read the result. Lines map distance to parameter by a plain ratio. Cubics go through their
 * table of cumulative chord lengths, since equal parameter steps do not cover equal distances.
 */
#include "paint/contour_measure.hpp"

#include "rive/math/cubic.hpp"

#include <algorithm>
#include <cmath>

namespace rive {

namespace {
// Upper bound on the chords, and so on the table size, of one cubic.
constexpr int kMaxCubicChords = 100;

// The part of a cubic between parameters t0 < t1.
void subCubic(const Vec2D* p, float t0, float t1, Vec2D* out) {
    // De Casteljau subdivision at t: repeated lerps yield the control points of both halves, which
    // share mid. Either output may be null when that half is not needed.
    auto split = [](const Vec2D* src, float t, Vec2D* left, Vec2D* right) {
        Vec2D ab = Vec2D::lerp(src[0], src[1], t), bc = Vec2D::lerp(src[1], src[2], t),
              cd = Vec2D::lerp(src[2], src[3], t);
        Vec2D abc = Vec2D::lerp(ab, bc, t), bcd = Vec2D::lerp(bc, cd, t);
        Vec2D mid = Vec2D::lerp(abc, bcd, t);
        if (left) {
            left[0] = src[0], left[1] = ab, left[2] = abc, left[3] = mid;
        }
        if (right) {
            right[0] = mid, right[1] = bcd, right[2] = cd, right[3] = src[3];
        }
    };
    Vec2D right[4];
    split(p, t0, nullptr, right);
    // The second split works on what remains after t0, so t1 is rescaled to that remainder: for t0
    // = 0.25 and t1 = 0.75 it is 0.5 / 0.75 = 2/3. At t0 = 1 nothing remains and the division
    // would be by zero.
    float t = t0 >= 1.0f ? 1.0f : (t1 - t0) / (1.0f - t0);
    split(right, std::min(1.0f, std::max(0.0f, t)), out, nullptr);
}

ContourMeasure::Segment lineSegment(Vec2D a, Vec2D b) {
    ContourMeasure::Segment s;
    s.pts[0] = a;
    s.pts[1] = b;
    s.length = Vec2D::distance(a, b);
    return s;
}
} // namespace

ContourMeasure::ContourMeasure(const RawPath& path) {
    Contour current;
    Vec2D start;
    bool open = false;
    // Ends the contour being built. It is stored only if a move opened it and it has length, and
    // m_total grows only then, so the total matches the stored contours. The reset leaves the
    // moved-from contour in a known state.
    auto finish = [&]() {
        if (open && current.length > 0.0f) {
            m_total += current.length;
            m_contours.push_back(std::move(current));
        }
        current = Contour();
        open = false;
    };
    path.forEach([&](PathVerb verb, const Vec2D* pts) {
        switch (verb) {
            case PathVerb::move:
                finish();
                start = pts[0];
                open = true;
                break;
            case PathVerb::line: {
                Segment s = lineSegment(pts[0], pts[1]);
                current.length += s.length;
                current.segments.push_back(std::move(s));
                break;
            }
            case PathVerb::cubic: {
                Segment s;
                s.cubic = true;
                std::copy(pts, pts + 4, s.pts);
                // The larger second difference of the control points tells how strongly the cubic
                // bends, and the chord count grows with its square root: m = 6 gives sqrt(9) = 3
                // chords, while m = 10000 gives 123, cut to 100.
                float m = std::max((pts[0] - pts[1] * 2.0f + pts[2]).length(), (pts[1] - pts[2] * 2.0f + pts[3]).length());
                int n = std::min(kMaxCubicChords, static_cast<int>(std::ceil(std::sqrt(1.5f * m))));
                Vec2D prev = pts[0];
                for (int i = 1; i <= n; ++i) {
                    Vec2D p = cubicAt(pts[0], pts[1], pts[2], pts[3], static_cast<float>(i) / n);
                    s.length += Vec2D::distance(prev, p);
                    // Stores the running sum, so the last entry equals the segment's length
                    // exactly.
                    s.chordEnds.push_back(s.length);
                    prev = p;
                }
                current.length += s.length;
                current.segments.push_back(std::move(s));
                break;
            }
            case PathVerb::close:
                // The closing edge counts towards the length, but is added only when the contour
                // does not already end on its start point.
                if (pts[0] != start) {
                    Segment s = lineSegment(pts[0], start);
                    current.length += s.length;
                    current.segments.push_back(std::move(s));
                }
                current.closed = true;
                finish();
                break;
        }
    });
    finish();
}

bool ContourMeasure::pointAt(float distance, Vec2D& position, Vec2D& tangent) const {
    if (m_contours.empty()) {
        return false;
    }
    // After clamping, each contour and segment passed is subtracted, leaving a distance local to
    // the next. With contours of 10 and 20, distance 15 becomes 5 on the second, while 10 still
    // lands on the end of the first.
    distance = std::min(std::max(distance, 0.0f), m_total);
    for (const Contour& contour : m_contours) {
        if (distance > contour.length && &contour != &m_contours.back()) {
            distance -= contour.length;
            continue;
        }
        for (const Segment& s : contour.segments) {
            // The last segment takes whatever is left, so rounding in the summed lengths cannot
            // push the distance past the end of the contour.
            if (distance > s.length && &s != &contour.segments.back()) {
                distance -= s.length;
                continue;
            }
            if (!s.cubic) {
                float t = s.length > 0.0f ? std::min(1.0f, distance / s.length) : 0.0f;
                position = Vec2D::lerp(s.pts[0], s.pts[1], t);
                tangent = (s.pts[1] - s.pts[0]).normalized();
                return true;
            }
            float prevEnd = 0.0f;
            const size_t n = s.chordEnds.size();
            // Stays 1, the cubic's end, if rounding leaves the distance beyond the last table
            // entry.
            float t = 1.0f;
            for (size_t i = 0; i < n; ++i) {
                if (distance <= s.chordEnds[i]) {
                    float chord = s.chordEnds[i] - prevEnd;
                    // Interpolates within the chord that holds the distance. For chordEnds {2, 6}
                    // and distance 4, i = 1 and f = (4 - 2) / 4 = 0.5, so t = 1.5 / 2 = 0.75.
                    float f = chord > 0.0f ? (distance - prevEnd) / chord : 0.0f;
                    t = (static_cast<float>(i) + f) / static_cast<float>(n);
                    break;
                }
                prevEnd = s.chordEnds[i];
            }
            position = cubicAt(s.pts[0], s.pts[1], s.pts[2], s.pts[3], t);
            float mt = 1.0f - t;
            // The cubic's first derivative at t, which gives the direction of travel.
            Vec2D d = (s.pts[1] - s.pts[0]) * (3.0f * mt * mt) + (s.pts[2] - s.pts[1]) * (6.0f * mt * t) +
                      (s.pts[3] - s.pts[2]) * (3.0f * t * t);
            // Where a control point sits on its end point the derivative
            // vanishes; the direction towards the next distinct point holds.
            if (d.length() < 1e-6f) {
                d = t < 0.5f ? s.pts[2] - s.pts[0] : s.pts[3] - s.pts[1];
                if (d.length() < 1e-6f) {
                    d = s.pts[3] - s.pts[0];
                }
            }
            tangent = d.normalized();
            return true;
        }
    }
    return false;
}

// Walks the segments with a running start distance and emits the overlap of each with a..b. For
// two lines of length 10, a = 5 and b = 15 emit the second half of the first and the first half of
// the second. The index is not checked. With continuing set, out must already end at the point for
// distance a, since no move is written.
void ContourMeasure::extract(size_t index, float a, float b, bool continuing, RawPath& out) const {
    const Contour& contour = m_contours[index];
    // Distance within a segment to parameter, by the same table lookup as in pointAt. Here the
    // last chord also takes distances beyond the table, and the fraction is clamped to 0..1.
    auto paramAt = [](const Segment& s, float d) {
        if (!s.cubic) {
            return s.length > 0.0f ? d / s.length : 0.0f;
        }
        float prevEnd = 0.0f;
        const size_t n = s.chordEnds.size();
        for (size_t i = 0; i < n; ++i) {
            if (d <= s.chordEnds[i] || i + 1 == n) {
                float chord = s.chordEnds[i] - prevEnd;
                float f = chord > 0.0f ? (d - prevEnd) / chord : 0.0f;
                return (static_cast<float>(i) + std::min(1.0f, std::max(0.0f, f))) / static_cast<float>(n);
            }
            prevEnd = s.chordEnds[i];
        }
        return 0.0f;
    };
    bool started = continuing;
    float segStart = 0.0f;
    for (const Segment& s : contour.segments) {
        float segEnd = segStart + s.length;
        // Segments without length draw nothing, and skipping them keeps a needless point out of
        // the output.
        if (s.length <= 0.0f || segEnd <= a) {
            segStart = segEnd;
            continue;
        }
        if (segStart >= b) {
            break;
        }
        float t0 = std::max(0.0f, paramAt(s, a - segStart));
        // A range reaching past the segment uses exactly 1 rather than a rounded ratio, so the
        // piece ends where the next segment starts.
        float t1 = b >= segEnd ? 1.0f : paramAt(s, b - segStart);
        if (a <= segStart) {
            t0 = 0.0f;
        }
        if (s.cubic) {
            Vec2D part[4];
            subCubic(s.pts, t0, t1, part);
            // Only the first piece emitted may need a move; later ones start where the previous
            // ended, so the output stays one connected contour.
            if (!started) {
                out.moveTo(part[0]);
                started = true;
            }
            out.cubicTo(part[1], part[2], part[3]);
        } else {
            Vec2D p0 = Vec2D::lerp(s.pts[0], s.pts[1], t0);
            Vec2D p1 = Vec2D::lerp(s.pts[0], s.pts[1], t1);
            if (!started) {
                out.moveTo(p0);
                started = true;
            }
            out.lineTo(p1);
        }
        segStart = segEnd;
    }
}

} // namespace rive
