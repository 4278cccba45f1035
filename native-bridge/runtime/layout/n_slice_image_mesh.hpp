#pragma once

#include "rive/math/vec2d.hpp"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace rive {

class NSlicer;

// How one patch of an N-sliced image fills its place: its picture stretched
// over it, repeated at the picture's own size (the last copy cut short), or
// not drawn.
enum class NSliceTile : uint8_t { stretch = 0, repeat = 1, hidden = 2 };

// The cuts and patch modes an N-slicer gives an image of width by height
// pixels: cuts in pixels along each axis, and tile modes by patch index
// (row by row, one more patch per row than there are x cuts).
struct NSliceImageCuts {
    std::vector<float> x, y;
    std::unordered_map<uint32_t, NSliceTile> tiles;
};

NSliceImageCuts nSliceImageCutsOf(const NSlicer& slicer, float width, float height);

// An image cut into patches and drawn at a new size as textured
// triangles: patches alternate fixed and stretched along each axis, the
// first fixed (corners keep their size, the rest share what is left).
// Positions are in [0, size.x] x [0, size.y], uvs in [0, 1].
struct NSliceImageMesh {
    std::vector<Vec2D> positions;
    std::vector<Vec2D> uvs;
    std::vector<uint16_t> indices;
};

NSliceImageMesh nSliceImageMesh(Vec2D pictureSize, const NSliceImageCuts& cuts, Vec2D size);

} // namespace rive
