// Built where HarfBuzz, FriBidi and libunibreak are absent (the Windows
// build): fonts do not decode, so text runs lay out empty and draw nothing.
#include "rive/factory.hpp"
#include "text/text_layout.hpp"

namespace rive {

// Empty, but it has to be a complete type here so that the unique_ptr holding it can be destroyed.
struct Font::Impl {};

Font::Font(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}
Font::~Font() = default;

float Font::ascent() const { return 0.0f; }
float Font::descent() const { return 0.0f; }
bool Font::hasGlyph(uint32_t codepoint) const {
    (void)codepoint;
    // No character has a glyph, in line with decodeFont giving no font.
    return false;
}

rcp<Font> decodeFont(Span<const uint8_t> bytes) {
    (void)bytes;
    return nullptr;
}

// The rive:: qualifier is needed: without it the name would find this member and call itself
// without end.
rcp<Font> Factory::decodeFont(Span<const uint8_t> encodedBytes) { return rive::decodeFont(encodedBytes); }

TextLayout layoutText(const std::vector<TextStyleRecord>& styles, const std::vector<TextRunRecord>& runs,
                      const ParagraphFormat& paragraph) {
    (void)styles;
    (void)runs;
    (void)paragraph;
    // The result has no lines and no glyphs, so callers must not assume a first or last line.
    // layoutTextFrame checks for that before it indexes.
    return TextLayout();
}

// The layouts made here hold no lines, so this and the two functions below have nothing to change
// or draw.
void alignLines(TextLayout& layout, TextAlignment align, float width) {
    (void)layout;
    (void)align;
    (void)width;
}

void ellipsizeLine(TextLayout& layout, size_t lineIndex, const std::vector<TextStyleRecord>& styles, float maxWidth) {
    (void)layout;
    (void)lineIndex;
    (void)styles;
    (void)maxWidth;
}

void appendGlyphPath(const TextLayout& layout, const PlacedGlyph& glyph, const Mat2D& transform, RawPath& out) {
    (void)layout;
    (void)glyph;
    (void)transform;
    (void)out;
}

} // namespace rive
