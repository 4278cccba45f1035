#pragma once

#include "rive/math/raw_path.hpp"

#include <vector>

namespace rive {

class Path;
class Component;

// One vertex of a path outline, in the path's space (or artboard space when
// skinned): its position and, for cubic vertices, its control points.
struct OutlineVertex {
    Vec2D position;
    Vec2D in;
    Vec2D out;
    bool cubic = false;
    float radius = 0.0f; // corner rounding of a straight vertex
};

// Builds the outline of a vertex list: corners rounded, cubic segments
// between cubic vertices, closed when asked. Fewer than 2 vertices: empty.
void buildOutline(const std::vector<OutlineVertex>& vertices, bool closed, RawPath& out);

// The vertices a path defines in its own space: a points path's vertex
// children, or the generated vertices of a parametric path (sized by size
// instead of its own width and height when given).
std::vector<OutlineVertex> pathVertices(const Path& path, const Vec2D* size = nullptr);

// A path vertex component as an outline vertex (control points from its
// rotation and distances).
OutlineVertex outlineVertexOf(const Component& vertex);

} // namespace rive
