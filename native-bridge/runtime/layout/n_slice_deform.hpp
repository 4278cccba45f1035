#pragma once

#include "rive/math/mat2d.hpp"
#include "rive/math/raw_path.hpp"
#include "rive/math/vec2d.hpp"

#include <vector>

namespace rive {

class NSlicedNode;

// One axis of an N-sliced node: the node's initial extent cut at its axis
// offsets into patches. Patches alternate fixed and stretched, the first
// fixed; a new extent keeps the fixed patches and shares the rest among the
// stretched ones. When the fixed patches alone do not fit, they shrink
// evenly and the stretched ones vanish.
class NSliceAxis {
public:
    NSliceAxis() = default;
    NSliceAxis(float initialExtent, std::vector<float> cuts, float extent);

    // Position along the axis in the node's initial space -> deformed space.
    float map(float position) const;
    // Patch edges in the initial space (ascending, from 0 to the initial
    // extent) and where the deformation puts them.
    const std::vector<float>& edges() const { return m_from; }
    const std::vector<float>& mappedEdges() const { return m_to; }

private:
    std::vector<float> m_from; // patch edges, initial space, ascending
    std::vector<float> m_to;   // the same edges after the deformation
};

// The deformation an N-sliced node applies to the paths under it, in the
// node's own space.
struct NSliceDeform {
    NSliceAxis x, y;
    Vec2D map(Vec2D p) const { return Vec2D(x.map(p.x), y.map(p.y)); }
};

NSliceDeform nSliceDeformOf(const NSlicedNode& node);

// Maps every point of path (whose points toNode takes into the node's
// space) through the deformation; the result is in the node's space.
RawPath deformPath(const RawPath& path, const Mat2D& toNode, const NSliceDeform& deform);

} // namespace rive
