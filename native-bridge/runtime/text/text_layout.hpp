#pragma once

#include "rive/math/mat2d.hpp"
#include "rive/math/raw_path.hpp"
#include "rive/text/font.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace rive {

class FontInstance;

// How one style sets its runs.
struct TextStyleRecord {
    rcp<Font> font;                                 // null: a missing font, its text is not drawn
    float size = 12.0f;
    float lineHeight = -1.0f;                       // < 0: from the font's metrics
    float letterSpacing = 0.0f;
    std::vector<std::pair<uint32_t, uint32_t>> features; // OpenType tag, value
    std::vector<std::pair<uint32_t, float>> axes;        // OpenType tag, value
};

struct TextRunRecord {
    std::string text; // UTF-8; invalid sequences read as U+FFFD
    uint32_t style = 0;
};

enum class TextAlignment : uint8_t { left = 0, right = 1, center = 2, justify = 3 };

struct ParagraphFormat {
    float maxWidth = 0.0f;
    bool wrap = false; // break lines to fit maxWidth
    float paragraphSpacing = 0.0f;
};

struct PlacedGlyph {
    uint32_t glyph = 0;
    uint32_t style = 0;
    uint32_t run = 0;
    uint32_t line = 0;
    uint32_t textIndex = 0; // codepoint index in the whole text
    uint16_t font = 0;      // index into TextLayout::fonts
    float x = 0.0f;         // pen position on the baseline
    float y = 0.0f;
    float advance = 0.0f;
    float scale = 0.0f;     // font units to layout units
    bool space = false;     // a white-space character
    bool trailing = false;  // after the last visible character of its line
};

struct TextLine {
    float top = 0.0f;
    float baseline = 0.0f;
    float bottom = 0.0f;
    float left = 0.0f;  // of the first glyph
    float width = 0.0f; // without trailing spaces
    size_t firstGlyph = 0;
    size_t glyphCount = 0;
    uint32_t paragraph = 0;
    bool lastInParagraph = false;
};

// Shaped and broken text, in layout space: x grows right, y down, the first
// line's top at 0.
struct TextLayout {
    std::vector<PlacedGlyph> glyphs; // line by line, visual order
    std::vector<TextLine> lines;
    std::vector<std::shared_ptr<FontInstance>> fonts;
    float width = 0.0f;  // widest line
    float height = 0.0f; // bottom of the last line
    size_t codepointCount = 0;
};

// Upper bound on the codepoints laid out; text beyond it is dropped.
constexpr size_t kMaxLaidOutCodepoints = 1u << 17;

TextLayout layoutText(const std::vector<TextStyleRecord>& styles, const std::vector<TextRunRecord>& runs,
                      const ParagraphFormat& paragraph);

// Moves each line within width (lines start at x = 0 before).
void alignLines(TextLayout& layout, TextAlignment align, float width);

// Replaces the end of the line with an ellipsis in the style of its last
// glyph so that the line fits maxWidth.
void ellipsizeLine(TextLayout& layout, size_t lineIndex, const std::vector<TextStyleRecord>& styles, float maxWidth);

// Appends the glyph's outline, placed and then mapped by transform.
void appendGlyphPath(const TextLayout& layout, const PlacedGlyph& glyph, const Mat2D& transform, RawPath& out);

} // namespace rive
