#pragma once

#include "rive/math/raw_path.hpp"
#include "text/text_frame.hpp"

namespace rive {

// The outline a style's background fills: on each visible line, one box per
// stretch of the style's glyphs (line top to bottom, trailing spaces left
// out), with rounded corners, in the text's local space.
RawPath textBackgroundPath(const TextFrame& frame, uint32_t style, float cornerRadius);

} // namespace rive
