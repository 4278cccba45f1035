#pragma once

#include "text/text_frame.hpp"

namespace rive {

// Variation modifiers move font axes per glyph, by how much their group's
// ranges cover it; glyphs with moved axes take other advances, so the text
// is shaped and broken again. frame.layout must hold the unmodified layout,
// which the paragraph format produced; it is replaced when a modifier applies.
void applyShapeModifiers(const Text& text, TextFrame& frame, const ParagraphFormat& paragraph);

} // namespace rive
