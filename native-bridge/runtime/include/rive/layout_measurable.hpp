#pragma once

#include "rive/math/vec2d.hpp"

#include <cstdint>

namespace rive {

// How a size handed to a measure is meant: free, the exact size, or a limit.
enum class LayoutMeasureMode : uint8_t { undefined, exactly, atMost };

// A layout participant whose size comes from its own content (text): a
// component that derives from this joins its parent layout as a leaf and is
// asked for its size within the given width and height and their modes.
// The answer is the content's width and height (finite, not negative).
class LayoutMeasurable {
public:
    virtual ~LayoutMeasurable() = default;
    virtual Vec2D measureLayout(float width, LayoutMeasureMode widthMode, float height,
                                LayoutMeasureMode heightMode) = 0;
};

} // namespace rive
