#pragma once

#include "rive/math/mat2d.hpp"
#include "text/text_frame.hpp"

#include <vector>

namespace rive {

class Text;

// What the text's modifier groups do to one glyph (layout space).
struct GlyphModification {
    Mat2D transform;
    float opacity = 1.0f;
};

class Core;
class TextModifierGroup;

// Coverage of one unit by a range: a plateau between the two falloff points
// with ramps to the range's ends (linear, or eased by the range's curve),
// times strength.
float rangeCoverage(float position, float from, float to, float falloffFrom, float falloffTo, float strength,
                    bool clamp, const Core* interpolator = nullptr);

// How much the group's ranges cover each glyph of frame.layout.
std::vector<float> groupCoverage(const Text& text, const TextFrame& frame, const TextModifierGroup& group);

// One entry per glyph of frame.layout.
std::vector<GlyphModification> modifyGlyphs(const Text& text, const TextFrame& frame);

} // namespace rive
