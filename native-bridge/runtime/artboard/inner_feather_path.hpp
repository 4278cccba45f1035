#pragma once

#include "rive/math/raw_path.hpp"
#include "rive/math/vec2d.hpp"

namespace rive {

// The shape an inner feather (inner shadow) paints, clipped to the paint's
// own path: the rectangle bounding the path's control points grown by
// 1.5 x strength on every side, plus the path turned around and moved by
// offset. Under the non-zero rule the moved path is a hole in the rectangle,
// so what shows inside the clip is the band the offset uncovers. Empty for
// an empty path.
RawPath innerFeatherPath(const RawPath& path, float strength, Vec2D offset);

} // namespace rive
