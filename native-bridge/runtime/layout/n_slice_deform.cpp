/*
 * Remaps positions along each axis piece by piece, so that a shape can be resized while some of
 * its bands keep their length. nSliceDeformOf turns a node's axis children into cuts and builds
 * one NSliceAxis per direction; the constructor stores matching lists of edges before and after,
 * and map interpolates between them. deformPath then sends path points through both axes.
 */
#include "layout/n_slice_deform.hpp"

#include "rive/generated/layout/axis_x_base.hpp"
#include "rive/generated/layout/axis_y_base.hpp"
#include "rive/generated/layout/n_sliced_node_base.hpp"

#include <algorithm>
#include <cmath>

namespace rive {

namespace {
float finiteSize(float value) { return std::isfinite(value) ? std::max(0.0f, value) : 0.0f; }
} // namespace

NSliceAxis::NSliceAxis(float initialExtent, std::vector<float> cuts, float extent) {
    const float initial = finiteSize(initialExtent);
    const float target = finiteSize(extent);
    m_from.push_back(0.0f);
    // Cuts arrive in child order, but map's binary search and the patch lengths need ascending
    // edges.
    std::sort(cuts.begin(), cuts.end());
    for (float cut : cuts) {
        if (std::isfinite(cut)) {
            // Clamped or equal cuts still add an edge. The resulting empty patch keeps the
            // alternation of fixed and stretched intact.
            m_from.push_back(std::min(std::max(cut, 0.0f), initial));
        }
    }
    m_from.push_back(initial);
    float fixed = 0.0f, stretched = 0.0f;
    for (size_t i = 0; i + 1 < m_from.size(); ++i) {
        (i % 2 == 0 ? fixed : stretched) += m_from[i + 1] - m_from[i];
    }
    const bool fits = target >= fixed;
    const float fixedScale = fits || !(fixed > 0.0f) ? 1.0f : target / fixed;
    // Extent 100 cut at 20 and 80 and resized to 200 has 40 fixed and 60 stretched: the scale is
    // 160 / 60 and the edges land on 0, 20, 180, 200. Resized to 30, fixedScale is 0.75 and they
    // land on 0, 15, 15, 30.
    const float stretchScale = fits && stretched > 0.0f ? (target - fixed) / stretched : 0.0f;
    m_to.push_back(0.0f);
    for (size_t i = 0; i + 1 < m_from.size(); ++i) {
        const float length = m_from[i + 1] - m_from[i];
        m_to.push_back(m_to.back() + length * (i % 2 == 0 ? fixedScale : stretchScale));
    }
}

float NSliceAxis::map(float position) const {
    // A default-constructed axis has no edges and leaves positions unchanged.
    if (m_from.size() < 2 || !std::isfinite(position)) {
        return position;
    }
    // Outside the initial extent the end patches carry on.
    size_t i = 0;
    if (position >= m_from.back()) {
        i = m_from.size() - 2;
    } else if (position > m_from.front()) {
        // upper_bound finds the first edge beyond position, so a position on an edge belongs to
        // the patch starting there, and empty patches are passed over.
        i = static_cast<size_t>(std::upper_bound(m_from.begin(), m_from.end(), position) - m_from.begin()) - 1;
    }
    const float length = m_from[i + 1] - m_from[i];
    // An empty end patch has no slope to divide out, so positions beyond it move on at scale 1.
    if (!(length > 0.0f)) {
        return m_to[i] + (position - m_from[i]);
    }
    return m_to[i] + (position - m_from[i]) * ((m_to[i + 1] - m_to[i]) / length);
}

NSliceDeform nSliceDeformOf(const NSlicedNode& node) {
    std::vector<float> xs, ys;
    const float w = finiteSize(node.initialWidth());
    const float h = finiteSize(node.initialHeight());
    for (const Component* child : node.children()) {
        if (child->is<AxisX>()) {
            const auto* axis = child->as<AxisX>();
            xs.push_back(axis->normalized() ? axis->offset() * w : axis->offset());
        } else if (child->is<AxisY>()) {
            const auto* axis = child->as<AxisY>();
            ys.push_back(axis->normalized() ? axis->offset() * h : axis->offset());
        }
    }
    NSliceDeform deform;
    deform.x = NSliceAxis(w, std::move(xs), node.width());
    deform.y = NSliceAxis(h, std::move(ys), node.height());
    return deform;
}

RawPath deformPath(const RawPath& path, const Mat2D& toNode, const NSliceDeform& deform) {
    RawPath out;
    path.forEach([&](PathVerb verb, const Vec2D* pts) {
        switch (verb) {
            case PathVerb::move: out.moveTo(deform.map(toNode * pts[0])); break;
            // pts[0] is the point already reached, so only the new points are added. Segments are
            // not split at the cuts: a line across several patches stays straight between its
            // mapped ends.
            case PathVerb::line: out.lineTo(deform.map(toNode * pts[1])); break;
            case PathVerb::cubic:
                out.cubicTo(deform.map(toNode * pts[1]), deform.map(toNode * pts[2]), deform.map(toNode * pts[3]));
                break;
            case PathVerb::close: out.close(); break;
        }
    });
    return out;
}

} // namespace rive
