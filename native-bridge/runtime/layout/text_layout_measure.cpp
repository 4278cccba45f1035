// Text as a leaf of a layout: its box hugs the shaped text, wrapped to the
// width the layout offers.
#include "rive/text/text.hpp"

#include <algorithm>
#include <cmath>

namespace rive {

namespace {
Text::MeasureMode textMode(LayoutMeasureMode mode) {
    switch (mode) {
        case LayoutMeasureMode::exactly: return Text::MeasureMode::exactly;
        case LayoutMeasureMode::atMost: return Text::MeasureMode::atMost;
        default: return Text::MeasureMode::undefined;
    }
}

float finiteSize(float value) { return std::isfinite(value) ? std::max(0.0f, value) : 0.0f; }
} // namespace

Vec2D Text::measureLayout(float width, LayoutMeasureMode widthMode, float height, LayoutMeasureMode heightMode) {
    // The text's own sizing still holds inside a layout: auto height keeps
    // its own width and wraps in it (the layout hugs that), fixed keeps both
    // sides. Only auto width takes what the layout offers.
    if ((sizingValue() == 1 || sizingValue() == 2) && std::isfinite(this->width())) {
        width = this->width();
        widthMode = LayoutMeasureMode::exactly;
    }
    if (sizingValue() == 2 && std::isfinite(this->height())) {
        height = this->height();
        heightMode = LayoutMeasureMode::exactly;
    }
    Vec2D size = measure(width, textMode(widthMode), height, textMode(heightMode));
    // Wrapping text takes the whole width it may wrap in; its alignment
    // places the lines within it.
    if (widthMode == LayoutMeasureMode::atMost && wrapValue() == 0 && std::isfinite(width)) {
        size.x = std::max(size.x, width);
    }
    return Vec2D(finiteSize(size.x), finiteSize(size.y));
}

} // namespace rive
