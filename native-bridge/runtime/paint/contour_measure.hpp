#pragma once

#include "rive/math/raw_path.hpp"

#include <vector>

namespace rive {

// Arc-length measure of the contours of a path, for trimming and dashing.
// Cubics are measured by chords of equal parameter steps.
class ContourMeasure {
public:
    struct Segment {
        bool cubic = false;
        Vec2D pts[4];
        float length = 0.0f;
        std::vector<float> chordEnds; // cumulative length after each chord (cubics)
    };
    struct Contour {
        std::vector<Segment> segments;
        float length = 0.0f;
        bool closed = false;
    };

    // Contours of length 0 are left out.
    explicit ContourMeasure(const RawPath& path);

    const std::vector<Contour>& contours() const { return m_contours; }
    float totalLength() const { return m_total; }

    // Appends the part of contour index from distance a to b (a < b, within
    // 0..length); starts with a move unless continuing.
    void extract(size_t index, float a, float b, bool continuing, RawPath& out) const;

    // Point and unit tangent at a distance along all contours in order
    // (clamped to the ends); false when the path has no length.
    bool pointAt(float distance, Vec2D& position, Vec2D& tangent) const;

private:
    std::vector<Contour> m_contours;
    float m_total = 0.0f;
};

} // namespace rive
