#pragma once

#include "rive/math/raw_path.hpp"

namespace rive {

class Component;

// The output of one path effect (TrimPath or DashPath) for its input path;
// any other component passes the input through. isFill tells whether the
// effect belongs to a fill (trims close their pieces, dashes do nothing).
RawPath applyPathEffect(const Component& effect, const RawPath& input, bool isFill);

} // namespace rive
