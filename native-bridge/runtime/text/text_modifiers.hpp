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

// Coverage of one unit by a range: a plateau between the two falloff points
// with linear ramps to the range's ends, times strength.
float rangeCoverage(float position, float from, float to, float falloffFrom, float falloffTo, float strength,
                    bool clamp);

// One entry per glyph of frame.layout.
std::vector<GlyphModification> modifyGlyphs(const Text& text, const TextFrame& frame);

} // namespace rive
