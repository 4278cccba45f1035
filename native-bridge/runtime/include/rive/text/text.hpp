#pragma once

#include "rive/generated/text/text_base.hpp"
#include "rive/layout_measurable.hpp"
#include "rive/math/vec2d.hpp"

#include <cstdint>

namespace rive {

// A paragraph of styled runs drawn from glyph outlines.
class Text : public TextBase, public LayoutMeasurable {
public:
    // How a measured dimension is bounded, as flexbox layout asks it.
    enum class MeasureMode : uint8_t { undefined = 0, exactly = 1, atMost = 2 };

    // The size the text needs when given at most maxWidth (wrapping when
    // its wrap setting allows) and maxHeight; an undefined mode leaves that
    // dimension free. Drawn text and measured text shape the same way.
    Vec2D measure(float maxWidth, MeasureMode widthMode, float maxHeight, MeasureMode heightMode) const;
    // Inside a layout the text sizes its box by its content.
    Vec2D measureLayout(float width, LayoutMeasureMode widthMode, float height, LayoutMeasureMode heightMode) override;
};

} // namespace rive
