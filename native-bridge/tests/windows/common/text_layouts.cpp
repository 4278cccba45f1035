/*
 * Turns a font's layout of fixed sample texts into lines of words and numbers, and compares two
 * such descriptions. Each sample goes through layout, an optional ellipsis cut and glyph outline
 * extraction, and is printed as a case line, its text lines, then its glyphs. The comparison
 * relies on the printed form: measurements carry a decimal point and may differ slightly, while
 * counts, glyph ids and indices are printed as integers and must match exactly.
 */
#include "common/text_layouts.hpp"

#include "rive/math/raw_path.hpp"
#include "rive/text/font.hpp"
#include "text/text_layout.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <sstream>

namespace kelvara::test {

namespace {

// A positive maxWidth means wrapping unless ellipsize is set, in which case the same width is
// where the line gets cut.
struct SampleText {
    const char* text;
    float maxWidth; // 0: no wrapping
    bool ellipsize; // the first line cut to maxWidth with an ellipsis
};

// Kerning pairs and ligatures; words wrapped at a width; a right-to-left run
// between left-to-right ones with digits and a combining mark; paragraph and
// line separators; a cut line.
const SampleText kSamples[] = {
    {"AVATAR To Wa office fi, \"quoted\" 1.5%", 0.0f, false},
    {"The quick brown fox jumps over the lazy dog, again and again.", 120.0f, false},
    {"abc \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D 123 (def) e\xCC\x81", 0.0f, false},
    {"one\ntwo\xE2\x80\xA8three\n\nfour", 0.0f, false},
    {"An ellipsis ends this long line of words", 110.0f, true},
};

// Writes its own leading space, so callers add no separator. 12.5 becomes " 12.500", and the point
// is what sameLayouts later looks for to allow a tolerance.
void appendNumber(std::ostringstream& out, double value) {
    char text[32];
    std::snprintf(text, sizeof(text), " %.3f", value);
    out << text;
}

} // namespace

bool isFontFile(const std::vector<std::uint8_t>& bytes) {
    static const char* const magics[] = {"\x00\x01\x00\x00", "OTTO", "true"};
    // Compares a fixed four bytes rather than using strlen, because the first magic starts with a
    // zero byte and would count as empty.
    return std::any_of(std::begin(magics), std::end(magics), [&](const char* magic) {
        return bytes.size() >= 12 && std::memcmp(bytes.data(), magic, 4) == 0;
    });
}

std::string describeTextLayouts(const std::vector<std::uint8_t>& fontBytes) {
    const rive::rcp<rive::Font> font = rive::decodeFont(rive::Span<const std::uint8_t>(fontBytes.data(), fontBytes.size()));
    if (font == nullptr)
        return "none\n";
    std::ostringstream out;
    // The single style is index 0, which the text runs below refer to.
    std::vector<rive::TextStyleRecord> styles(1);
    styles[0].font = font;
    styles[0].size = 24.0f;
    for (const SampleText& sample : kSamples) {
        rive::ParagraphFormat format;
        format.wrap = sample.maxWidth > 0.0f && !sample.ellipsize;
        format.maxWidth = sample.maxWidth > 0.0f ? sample.maxWidth : 0.0f;
        rive::TextLayout layout = rive::layoutText(styles, {{sample.text, 0}}, format);
        if (sample.ellipsize)
            rive::ellipsizeLine(layout, 0, styles, sample.maxWidth);
        out << "case lines " << layout.lines.size() << " glyphs " << layout.glyphs.size();
        appendNumber(out, layout.width);
        appendNumber(out, layout.height);
        out << "\n";
        for (const rive::TextLine& line : layout.lines) {
            out << "line " << line.firstGlyph << " " << line.glyphCount;
            appendNumber(out, line.top);
            appendNumber(out, line.baseline);
            appendNumber(out, line.bottom);
            appendNumber(out, line.width);
            out << "\n";
        }
        for (const rive::PlacedGlyph& glyph : layout.glyphs) {
            out << "glyph " << glyph.glyph << " at " << glyph.textIndex << " line " << glyph.line;
            appendNumber(out, glyph.x);
            appendNumber(out, glyph.y);
            appendNumber(out, glyph.advance);
            // The outline's extent, placed.
            rive::RawPath path;
            rive::appendGlyphPath(layout, glyph, rive::Mat2D(), path);
            // A glyph such as a space may have no outline. Without this branch the box would print
            // its extreme starting values.
            if (path.points().empty()) {
                out << " blank";
            } else {
                // Starts inside out, minimums at the largest float and maximums at the lowest, so
                // the first point sets all four sides. lowest() is needed because min() is the
                // smallest positive float and would hide negative coordinates.
                float box[4] = {std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                                std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
                for (const rive::Vec2D& p : path.points()) {
                    box[0] = std::min(box[0], p.x);
                    box[1] = std::min(box[1], p.y);
                    box[2] = std::max(box[2], p.x);
                    box[3] = std::max(box[3], p.y);
                }
                for (float v : box)
                    appendNumber(out, v);
            }
            out << "\n";
        }
    }
    return out.str();
}

// Walks both texts line by line and word by word, stopping at the first mismatch. firstDifference
// is written only when the result is false.
bool sameLayouts(const std::string& a, const std::string& b, double tolerance, std::string& firstDifference) {
    std::istringstream lineA(a);
    std::istringstream lineB(b);
    std::string textA;
    std::string textB;
    while (true) {
        const bool moreA = static_cast<bool>(std::getline(lineA, textA));
        const bool moreB = static_cast<bool>(std::getline(lineB, textB));
        // Reaching the end of both texts together means they agree; otherwise the longer one
        // supplies the reported line.
        if (!moreA || !moreB) {
            if (moreA != moreB)
                firstDifference = moreA ? "extra line: " + textA : "missing line: " + textB;
            return moreA == moreB;
        }
        std::istringstream wordsA(textA);
        std::istringstream wordsB(textB);
        std::string wordA;
        std::string wordB;
        bool same = true;
        while (same) {
            const bool wa = static_cast<bool>(wordsA >> wordA);
            const bool wb = static_cast<bool>(wordsB >> wordB);
            if (!wa || !wb) {
                // Lines match only if they run out of words together, so a "blank" glyph never
                // equals one with four box numbers.
                same = wa == wb;
                break;
            }
            if (wordA == wordB)
                continue;
            char* endA = nullptr;
            char* endB = nullptr;
            const double x = std::strtod(wordA.c_str(), &endA);
            const double y = std::strtod(wordB.c_str(), &endB);
            // Unequal words pass only if both parse completely as numbers, the first has a decimal
            // point, and they are close enough. With tolerance 0.01, "12.500" and "12.505" agree,
            // but glyph ids "5" and "6" differ whatever the tolerance.
            same = *endA == '\0' && *endB == '\0' && wordA.find('.') != std::string::npos &&
                   std::fabs(x - y) <= tolerance;
        }
        if (!same) {
            firstDifference = textA + "  vs  " + textB;
            return false;
        }
    }
}

} // namespace kelvara::test
