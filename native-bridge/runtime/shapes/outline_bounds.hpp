#pragma once

#include "rive/math/aabb.hpp"
#include "rive/math/mat2d.hpp"
#include "rive/math/raw_path.hpp"

namespace rive {

// The tight box around an outline mapped by transform: segment ends and the
// turning points of its cubics, not their control points. False when the
// outline has no finite point.
bool outlineBounds(const RawPath& outline, const Mat2D& transform, AABB& out);

} // namespace rive
