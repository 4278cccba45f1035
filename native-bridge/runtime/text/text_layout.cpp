/*
 * Lays styled runs out as positioned glyphs and provides the later adjustments to that result.
 * layoutText decodes the runs into one codepoint array, splits it into paragraphs, shapes segments
 * of uniform style and direction, breaks them into lines and places the glyphs in display order.
 * The other functions work on the TextLayout it returns: ellipsizeLine has to run before
 * alignLines, because it measures from unshifted positions. Lines refer to glyphs by first index
 * and count, so a change to the glyph array has to be carried over to the lines after it.
 */
#include "text/text_layout.hpp"

#include "text/font_impl.hpp"
#include "text/text_analysis.hpp"

#include <algorithm>
#include <cmath>
#include <map>

namespace rive {

namespace {

// Decodes UTF-8, reading every malformed or overlong sequence as U+FFFD.
void appendUtf8(const std::string& text, std::vector<uint32_t>& out, size_t limit) {
    // Read as unsigned bytes, since the range tests below would fail on a signed char above 0x7F.
    const auto* s = reinterpret_cast<const uint8_t*>(text.data());
    const size_t n = text.size();
    size_t i = 0;
    // The limit applies to out as a whole. Runs are appended to the same array, so it bounds their
    // total.
    while (i < n && out.size() < limit) {
        const uint8_t b = s[i];
        // These defaults stand for a byte that cannot start a sequence: one U+FFFD, and on by one
        // byte.
        uint32_t cp = 0xFFFD;
        size_t len = 1;
        size_t need = 0;
        uint32_t min = 0;
        if (b < 0x80) {
            cp = b;
        } else if ((b & 0xE0) == 0xC0) {
            // min is the smallest value that needs this length, used below to find overlong forms.
            // For E2 82 AC the value goes from 0x02 to 0x82 to 0x20AC, with two continuation
            // bytes.
            need = 1, cp = b & 0x1F, min = 0x80;
        } else if ((b & 0xF0) == 0xE0) {
            need = 2, cp = b & 0x0F, min = 0x800;
        } else if ((b & 0xF8) == 0xF0) {
            need = 3, cp = b & 0x07, min = 0x10000;
        }
        if (need > 0) {
            size_t k = 1;
            for (; k <= need && i + k < n && (s[i + k] & 0xC0) == 0x80; ++k) {
                cp = (cp << 6) | (s[i + k] & 0x3F);
            }
            if (k <= need) {
                // E2 82 41 ends here with k at 2, giving one U+FFFD, and the 41 is then read as a
                // letter of its own.
                cp = 0xFFFD;
                len = k; // resume at the byte that broke the sequence
            } else {
                len = need + 1;
                // C0 80, for example, decodes to 0, which is below 0x80 and so overlong.
                // Surrogates and values past the Unicode range are replaced as well.
                if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
                    cp = 0xFFFD;
                }
            }
        }
        out.push_back(cp);
        i += len;
    }
}

// These end a line but stay inside their paragraph, unlike the characters of isParagraphEnd, which
// split the text before bidi analysis.
bool isHardBreak(uint32_t c) { return c == 0x0B || c == 0x0C || c == 0x0D || c == 0x85 || c == 0x2028; }
bool isParagraphEnd(uint32_t c) { return c == 0x0A || c == 0x2029; }
// Decides which characters hang at a line's end and which ones justification stretches. U+00A0 is
// not among them, so it counts as content.
bool isSpace(uint32_t c) {
    return c == 0x20 || c == 0x09 || c == 0x3000 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x205F ||
           isHardBreak(c);
}

// Advance and offsets are already at text size; scale is kept for drawing the outline, which is in
// font units.
struct ShapedGlyph {
    uint32_t glyph;
    uint32_t cluster; // codepoint index in the paragraph
    float advance;
    float dx;
    float dy;
    float scale;
};

// A stretch of codepoints with one run, bidi level, style and font, shaped in one piece. It can
// span several lines, each of which takes the glyphs whose clusters fall in its range.
struct Segment {
    uint32_t start; // codepoint range in the paragraph
    uint32_t end;
    uint8_t level;
    uint32_t run;
    uint32_t style; // -1: none
    uint16_t choice; // the style's font (0) or one of its fallbacks (1...)
    std::vector<ShapedGlyph> glyphs; // visual order, as shaped
};

// A style's font first, then its fallbacks: instances and their indices
// into TextLayout::fonts.
struct StyleFonts {
    std::vector<std::vector<std::shared_ptr<FontInstance>>> instances; // by style; [0] null for a missing font
    std::vector<std::vector<uint16_t>> fontIndex;                      // by style
};

// Characters that draw nothing need no glyph of any font.
bool needsGlyph(uint32_t c) { return c > 0x20 && c != 0x7F && !(c >= 0x80 && c < 0xA0) && c != 0x2028 && c != 0x2029; }

// Clusters come back as paragraph indices, because the whole paragraph is handed over with the
// segment's range. A null font leaves the segment without glyphs.
void shapeSegment(Segment& seg, const std::vector<uint32_t>& para, const TextStyleRecord& style, FontInstance* font) {
    if (font == nullptr || seg.end <= seg.start) {
        return;
    }
    std::vector<FontGlyph> shaped;
    font->shape(para, seg.start, seg.end, (seg.level & 1) != 0, style.features, shaped);
    const float scale = style.size / font->unitsPerEm();
    seg.glyphs.reserve(shaped.size());
    for (const FontGlyph& s : shaped) {
        ShapedGlyph g;
        g.glyph = s.glyph;
        g.cluster = s.cluster;
        // Letter spacing is in text units and is added after scaling, to the last glyph as well.
        // At size 20 with 1000 units per em, an advance of 500 becomes 10 plus the spacing.
        g.advance = s.advance * scale + style.letterSpacing;
        g.dx = s.dx * scale;
        g.dy = s.dy * scale;
        g.scale = scale;
        seg.glyphs.push_back(g);
    }
}

// Ascent and descent a style gives a line.
std::pair<float, float> lineExtent(const TextStyleRecord& style, const FontInstance* font) {
    if (font == nullptr) {
        return {0.0f, 0.0f};
    }
    float ascent = font->ascent() * style.size;
    float descent = font->descent() * style.size;
    if (style.lineHeight >= 0.0f) {
        // The difference to the wanted height is split evenly above and below. Ascent 16 and
        // descent 4 with a line height of 30 give 5 to each side, so 21 and 9. A smaller line
        // height makes both shrink.
        const float extra = (style.lineHeight - (ascent + descent)) * 0.5f;
        ascent += extra;
        descent += extra;
    }
    return {ascent, descent};
}

// The parts of a line, reordered for display by the bidi levels.
std::vector<size_t> visualOrder(const std::vector<Segment>& segments, const std::vector<size_t>& parts) {
    // Reverses stretches from the highest level down to the lowest odd one, as the Unicode bidi
    // rules ask. Whole segments are moved, since the glyphs inside them are already in display
    // order. Levels 0, 1, 1, 0 give the order 0, 2, 1, 3.
    std::vector<size_t> order = parts;
    uint8_t highest = 0;
    // Stays at 255 when no level is odd, which keeps the loop below from running.
    uint8_t lowestOdd = 255;
    for (size_t p : order) {
        highest = std::max(highest, segments[p].level);
        if ((segments[p].level & 1) != 0) {
            lowestOdd = std::min(lowestOdd, segments[p].level);
        }
    }
    // level is an int so that counting down cannot wrap round.
    for (int level = highest; level >= lowestOdd && level > 0; --level) {
        for (size_t i = 0; i < order.size();) {
            if (segments[order[i]].level < level) {
                ++i;
                continue;
            }
            size_t j = i;
            while (j < order.size() && segments[order[j]].level >= level) {
                ++j;
            }
            std::reverse(order.begin() + static_cast<long>(i), order.begin() + static_cast<long>(j));
            i = j;
        }
    }
    return order;
}

} // namespace

TextLayout layoutText(const std::vector<TextStyleRecord>& styles, const std::vector<TextRunRecord>& runs,
                      const ParagraphFormat& paragraph) {
    TextLayout layout;
    // The whole text as codepoints, with the run of each.
    std::vector<uint32_t> text;
    std::vector<uint32_t> runOf;
    for (uint32_t r = 0; r < runs.size(); ++r) {
        const size_t before = text.size();
        appendUtf8(runs[r].text, text, kMaxLaidOutCodepoints);
        // Gives the codepoints just added the index r. A run cut off by the limit adds fewer
        // entries or none, so the two arrays keep the same length.
        runOf.resize(text.size(), r);
        (void)before;
    }
    layout.codepointCount = text.size();
    StyleFonts fonts;
    // Styles that share an instance share its index. A missing font gets an entry too, a null one,
    // so code that reads layout.fonts has to check for null.
    auto indexOf = [&](const std::shared_ptr<FontInstance>& instance) {
        auto at = std::find(layout.fonts.begin(), layout.fonts.end(), instance);
        if (at != layout.fonts.end()) {
            return static_cast<uint16_t>(at - layout.fonts.begin());
        }
        layout.fonts.push_back(instance);
        return static_cast<uint16_t>(layout.fonts.size() - 1);
    };
    for (const TextStyleRecord& style : styles) {
        FontAxes axes(style.axes.begin(), style.axes.end());
        // Sorted so that styles listing the same axes in a different order ask for the same
        // instance.
        std::sort(axes.begin(), axes.end());
        std::vector<std::shared_ptr<FontInstance>> instances{
            style.font != nullptr ? style.font->impl().instance(axes) : nullptr};
        // Fallbacks are taken up only next to a font of the style's own; a style without one draws
        // nothing.
        if (style.font != nullptr) {
            for (const rcp<Font>& fallback : style.fallbacks) {
                if (fallback != nullptr && fallback != style.font && instances.size() < 0xFF) {
                    instances.push_back(fallback->impl().instance(axes));
                }
            }
        }
        std::vector<uint16_t> indices;
        for (const auto& instance : instances) {
            indices.push_back(indexOf(instance));
        }
        fonts.instances.push_back(std::move(instances));
        fonts.fontIndex.push_back(std::move(indices));
    }
    // The first of the style's fonts that has a glyph for the character.
    auto fontChoice = [&](uint32_t style, uint32_t c) -> uint16_t {
        if (style >= fonts.instances.size() || !needsGlyph(c)) {
            return 0;
        }
        const auto& instances = fonts.instances[style];
        // The size test comes first for a reason: entry 0 can be null, but then there are no
        // fallbacks and the list has one entry.
        if (instances.size() < 2 || instances[0]->hasGlyph(c)) {
            return 0;
        }
        for (size_t k = 1; k < instances.size(); ++k) {
            if (instances[k]->hasGlyph(c)) {
                return static_cast<uint16_t>(k);
            }
        }
        // When none of the fonts has the character, the style's own font shapes it.
        return 0;
    };
    auto styleOfRun = [&](uint32_t run) -> uint32_t {
        return run < runs.size() && runs[run].style < styles.size() ? runs[run].style : static_cast<uint32_t>(-1);
    };
    const std::vector<uint32_t>* overrides = paragraph.codepointStyles;
    // Overrides are indexed over the whole text, paragraph ends included. One that is absent or
    // names no style gives way to the style of the run.
    auto styleAt = [&](size_t index) -> uint32_t {
        if (overrides != nullptr && index < overrides->size() && (*overrides)[index] < styles.size()) {
            return (*overrides)[index];
        }
        return styleOfRun(runOf[index]);
    };
    // An infinite or NaN width turns wrapping off.
    const bool wrap = paragraph.wrap && std::isfinite(paragraph.maxWidth);
    float y = 0.0f;
    std::vector<std::pair<size_t, size_t>> paragraphs;
    // Empty text has no paragraphs and therefore no lines. Text of "a" and a line feed gives the
    // ranges 0 to 1 and 2 to 2, so a final line feed opens an empty paragraph. The line feed
    // itself lies in neither.
    if (!text.empty()) {
        size_t from = 0;
        for (size_t i = 0; i < text.size(); ++i) {
            if (isParagraphEnd(text[i])) {
                paragraphs.emplace_back(from, i);
                from = i + 1;
            }
        }
        paragraphs.emplace_back(from, text.size());
    }
    std::vector<uint32_t> para;
    std::vector<uint8_t> breakAfter;
    std::vector<uint8_t> levels;
    std::vector<float> advanceOf;
    for (uint32_t paragraphIndex = 0; paragraphIndex < paragraphs.size(); ++paragraphIndex) {
        const size_t pStart = paragraphs[paragraphIndex].first;
        const size_t pEnd = paragraphs[paragraphIndex].second;
        if (paragraphIndex > 0) {
            y += paragraph.paragraphSpacing;
        }
        const auto len = static_cast<uint32_t>(pEnd - pStart);
        para.assign(text.begin() + static_cast<long>(pStart), text.begin() + static_cast<long>(pEnd));
        // Bidi levels of the paragraph, direction from its first strong letter.
        bidiLevels(para, levels);
        // Segments of one run and one level, each shaped on its own.
        std::vector<Segment> segments;
        // Extends j while run, level, style and font stay the same. Splitting at the level matters
        // because a segment is shaped in a single direction.
        for (uint32_t i = 0; i < len;) {
            uint32_t j = i + 1;
            const uint32_t style = styleAt(pStart + i);
            const uint16_t choice = fontChoice(style, para[i]);
            // Marks and joiners stay with the font of the character before.
            auto sameFont = [&](uint32_t k) {
                return fontChoice(style, para[k]) == choice || !needsGlyph(para[k]) || isNonSpacingMark(para[k]);
            };
            while (j < len && runOf[pStart + j] == runOf[pStart + i] && levels[j] == levels[i] &&
                   styleAt(pStart + j) == style && sameFont(j)) {
                ++j;
            }
            Segment seg;
            seg.start = i;
            seg.end = j;
            seg.level = levels[i];
            seg.run = runOf[pStart + i];
            seg.style = style;
            seg.choice = choice;
            // A segment without a valid style is kept without glyphs, so it takes no width but
            // still covers its codepoints.
            if (style != static_cast<uint32_t>(-1)) {
                shapeSegment(seg, para, styles[style], fonts.instances[style][choice].get());
            }
            segments.push_back(std::move(seg));
            i = j;
        }
        advanceOf.assign(len, 0.0f);
        // Has to happen before the advances are summed, or the removed glyphs would count towards
        // line widths. Tabs are kept.
        for (Segment& seg : segments) {
            // Break and control characters take no room and draw nothing.
            seg.glyphs.erase(std::remove_if(seg.glyphs.begin(), seg.glyphs.end(),
                                            [&](const ShapedGlyph& g) {
                                                return g.cluster >= len || isHardBreak(para[g.cluster]) ||
                                                       para[g.cluster] < 0x09 || para[g.cluster] == 0x7F;
                                            }),
                             seg.glyphs.end());
            // Widths are gathered by codepoint for line breaking. A ligature puts its whole
            // advance on the first codepoint of its cluster and leaves the others at 0.
            for (const ShapedGlyph& g : seg.glyphs) {
                advanceOf[g.cluster] += g.advance;
            }
        }
        // Break opportunities by the Unicode line-breaking rules.
        lineBreakOpportunities(para, breakAfter);
        // Half-open codepoint ranges within the paragraph, in reading order.
        std::vector<std::pair<uint32_t, uint32_t>> lineRanges;
        uint32_t lineStart = 0;
        float lineWidth = 0.0f;
        bool brokeAtEnd = false;
        for (uint32_t i = 0; i < len;) {
            // i to j is one unbreakable unit with the spaces that follow it, ending at a break
            // opportunity or at the end of the paragraph.
            uint32_t j = i;
            while (j + 1 < len && breakAfter[j] == 0) {
                ++j;
            }
            float wordWidth = 0.0f;
            float trailing = 0.0f;
            for (uint32_t k = i; k <= j; ++k) {
                wordWidth += advanceOf[k];
                // A character that is not a space resets the sum, so what remains is the width of
                // the spaces at the end. Advances 10, 10, 5, 5 with two final spaces give a word
                // of 30 and trailing 10.
                trailing = isSpace(para[k]) ? trailing + advanceOf[k] : 0.0f;
            }
            // Spaces at the end may hang over the edge. With a limit of 100 and 75 used, a word of
            // 30 including 5 of spaces still fits. Testing lineStart < i prevents an empty line
            // before the first word.
            if (wrap && lineStart < i && lineWidth + wordWidth - trailing > paragraph.maxWidth) {
                lineRanges.emplace_back(lineStart, i);
                lineStart = i;
                lineWidth = 0.0f;
            }
            if (wrap && wordWidth - trailing > paragraph.maxWidth) {
                // A word wider than the line breaks between its characters
                // (never before a mark, which takes no room).
                for (uint32_t k = i; k <= j; ++k) {
                    // lineStart < k leaves at least one codepoint on a line, so even a width of 0
                    // makes progress. Codepoints without an advance do not start a line, which
                    // also keeps the later parts of a ligature with its glyph.
                    if (lineStart < k && advanceOf[k] > 0.0f && !isSpace(para[k]) &&
                        lineWidth + advanceOf[k] > paragraph.maxWidth) {
                        lineRanges.emplace_back(lineStart, k);
                        lineStart = k;
                        lineWidth = 0.0f;
                    }
                    lineWidth += advanceOf[k];
                }
            } else {
                lineWidth += wordWidth;
            }
            i = j + 1;
            // A hard break can only be the last codepoint of its unit, since a break opportunity
            // follows it. Checking para[j] is therefore enough.
            if (isHardBreak(para[j])) {
                lineRanges.emplace_back(lineStart, i);
                lineStart = i;
                lineWidth = 0.0f;
                brokeAtEnd = i == len;
            }
        }
        // Adds the remaining text, or an empty line: one for an empty paragraph, and one after a
        // hard break that ends the paragraph.
        if (lineStart < len || lineRanges.empty() || brokeAtEnd) {
            lineRanges.emplace_back(lineStart, len);
        }
        size_t firstSegment = 0;
        for (size_t li = 0; li < lineRanges.size(); ++li) {
            const auto [ls, le] = lineRanges[li];
            TextLine line;
            line.paragraph = paragraphIndex;
            // alignLines leaves this line unstretched when justifying.
            line.lastInParagraph = li + 1 == lineRanges.size();
            line.firstGlyph = layout.glyphs.size();
            // Vertical extent from the styles on the line (an empty line
            // takes the style of the text around it).
            float ascent = 0.0f;
            float descent = 0.0f;
            bool any = false;
            std::vector<size_t> parts;
            // Segments that reach past the line's start are kept, because one segment can supply
            // glyphs to several lines.
            while (firstSegment < segments.size() && segments[firstSegment].end <= ls) {
                ++firstSegment; // lines advance through the segments in order
            }
            for (size_t s = firstSegment; s < segments.size() && segments[s].start < le; ++s) {
                if (segments[s].end > ls) {
                    parts.push_back(s);
                    const uint32_t style = segments[s].style;
                    if (style != static_cast<uint32_t>(-1)) {
                        // Entry 0 is the style's own font. Fallback fonts do not change the line
                        // height, so a single borrowed character cannot push lines apart.
                        auto [a, d] = lineExtent(styles[style], fonts.instances[style][0].get());
                        ascent = std::max(ascent, a);
                        descent = std::max(descent, d);
                        any = true;
                    }
                }
            }
            if (!any) {
                // For an empty paragraph this is the character that ends it; at the end of the
                // text it is the last codepoint. The text is not empty here, as it has a
                // paragraph.
                const size_t at = std::min(pStart + ls, text.size() - 1);
                const uint32_t style = styleAt(at);
                if (style != static_cast<uint32_t>(-1)) {
                    std::tie(ascent, descent) = lineExtent(styles[style], fonts.instances[style][0].get());
                }
            }
            line.top = y;
            // y grows downwards and a line starts where the one before it ended. The largest
            // ascent on the line sets the shared baseline.
            line.baseline = y + ascent;
            line.bottom = line.baseline + descent;
            y = line.bottom;
            uint32_t contentEnd = le;
            // Found in reading order, so trailing spaces are marked by their place in the text and
            // not by where they are displayed.
            while (contentEnd > ls && isSpace(para[contentEnd - 1])) {
                --contentEnd;
            }
            float pen = 0.0f;
            float contentRight = 0.0f;
            for (size_t p : visualOrder(segments, parts)) {
                const Segment& seg = segments[p];
                const uint32_t style = seg.style;
                for (const ShapedGlyph& g : seg.glyphs) {
                    // Skips glyphs of a segment that belong to its other lines.
                    if (g.cluster < ls || g.cluster >= le) {
                        continue;
                    }
                    PlacedGlyph placed;
                    placed.glyph = g.glyph;
                    placed.style = style;
                    placed.run = seg.run;
                    placed.line = static_cast<uint32_t>(layout.lines.size());
                    placed.textIndex = static_cast<uint32_t>(pStart + g.cluster);
                    // Indexing by style is valid here because segments without one have no glyphs.
                    placed.font = fonts.fontIndex[style][seg.choice];
                    placed.x = pen + g.dx;
                    // Font offsets point up while layout y points down, hence the subtraction.
                    placed.y = line.baseline - g.dy;
                    placed.advance = g.advance;
                    placed.scale = g.scale;
                    placed.space = g.cluster < len && isSpace(para[g.cluster]);
                    placed.trailing = g.cluster >= contentEnd;
                    layout.glyphs.push_back(placed);
                    pen += g.advance;
                    // The pen goes on over trailing glyphs but the width does not, so
                    // left-to-right "ab " measures the same as "ab".
                    if (g.cluster < contentEnd) {
                        contentRight = pen;
                    }
                }
            }
            line.glyphCount = layout.glyphs.size() - line.firstGlyph;
            line.width = contentRight;
            layout.width = std::max(layout.width, line.width);
            layout.lines.push_back(line);
        }
    }
    layout.height = layout.lines.empty() ? 0.0f : layout.lines.back().bottom;
    return layout;
}

// Shifts are added to the glyph positions, so this is to be applied once to a fresh layout; a
// second call would move the lines again.
void alignLines(TextLayout& layout, TextAlignment align, float width) {
    for (TextLine& line : layout.lines) {
        // Negative for a line wider than the box. Right and centre alignment then start it left of
        // 0, while justify leaves it alone.
        const float extra = width - line.width;
        float shift = 0.0f;
        float perSpace = 0.0f;
        switch (align) {
            case TextAlignment::right: shift = extra; break;
            case TextAlignment::center: shift = extra * 0.5f; break;
            case TextAlignment::justify: {
                // Every line but a paragraph's last stretches its inner spaces.
                size_t spaces = 0;
                for (size_t i = 0; i < line.glyphCount; ++i) {
                    const PlacedGlyph& g = layout.glyphs[line.firstGlyph + i];
                    spaces += g.space && !g.trailing ? 1 : 0;
                }
                if (!line.lastInParagraph && spaces > 0 && extra > 0.0f) {
                    // With a width of 100, a line of 80 and four inner spaces, each space adds 5.
                    perSpace = extra / static_cast<float>(spaces);
                }
                break;
            }
            default: break;
        }
        line.left = shift;
        float added = shift;
        for (size_t i = 0; i < line.glyphCount; ++i) {
            PlacedGlyph& g = layout.glyphs[line.firstGlyph + i];
            // The glyph is moved before its own share is added, so a space stays put and what
            // follows it moves. Its advance is left as it was.
            g.x += added;
            if (g.space && !g.trailing) {
                added += perSpace;
            }
        }
        if (perSpace > 0.0f) {
            line.width = width;
        }
    }
}

// Works on an unaligned layout, where lines start at x = 0. Glyphs and the line's own figures
// change; the width and height of the layout stay as they were.
void ellipsizeLine(TextLayout& layout, size_t lineIndex, const std::vector<TextStyleRecord>& styles, float maxWidth) {
    if (lineIndex >= layout.lines.size()) {
        return;
    }
    TextLine& line = layout.lines[lineIndex];
    if (line.glyphCount == 0) {
        return;
    }
    // Copied, not referenced, because the glyph array is erased from and inserted into below.
    const PlacedGlyph last = layout.glyphs[line.firstGlyph + line.glyphCount - 1];
    if (last.style >= styles.size() || last.font >= layout.fonts.size() || layout.fonts[last.font] == nullptr) {
        return;
    }
    const TextStyleRecord& style = styles[last.style];
    FontInstance* font = layout.fonts[last.font].get();
    // The ellipsis character, or three full stops where the font lacks it.
    Segment seg{0, 0, 0, last.run, last.style, 0, {}};
    std::vector<uint32_t> dots{0x2026};
    if (!font->hasGlyph(0x2026)) {
        dots = {0x2E, 0x2E, 0x2E};
    }
    // The dots are shaped as a small paragraph of their own at level 0, so left to right, in the
    // font of the line's last glyph.
    seg.end = static_cast<uint32_t>(dots.size());
    shapeSegment(seg, dots, style, font);
    float ellipsisWidth = 0.0f;
    for (const ShapedGlyph& g : seg.glyphs) {
        ellipsisWidth += g.advance;
    }
    // Drop glyphs from the end (and the spaces before the cut) until it fits.
    size_t keep = line.glyphCount;
    auto rightOf = [&](size_t count) {
        return count == 0 ? 0.0f : layout.glyphs[line.firstGlyph + count - 1].x + layout.glyphs[line.firstGlyph + count - 1].advance;
    };
    // With a limit of 100 and an ellipsis of 12, right edges at 80, 90 and 98 keep one glyph: 110
    // and 102 are too wide, 92 fits. If nothing fits, keep ends at 0 and the ellipsis stands
    // alone, even if it is too wide itself.
    while (keep > 0 && rightOf(keep) + ellipsisWidth > maxWidth) {
        --keep;
    }
    const float pen0 = rightOf(keep);
    std::vector<PlacedGlyph> tail;
    float pen = pen0;
    for (const ShapedGlyph& g : seg.glyphs) {
        // Starting from the last glyph carries over its run, line, text index, style and font.
        PlacedGlyph placed = last;
        placed.glyph = g.glyph;
        placed.x = pen + g.dx;
        placed.y = line.baseline - g.dy;
        placed.advance = g.advance;
        placed.scale = g.scale;
        tail.push_back(placed);
        pen += g.advance;
    }
    auto begin = layout.glyphs.begin() + static_cast<long>(line.firstGlyph + keep);
    auto end = layout.glyphs.begin() + static_cast<long>(line.firstGlyph + line.glyphCount);
    // Erasing invalidates the old iterators, so the insertion uses the one it returns.
    begin = layout.glyphs.erase(begin, end);
    layout.glyphs.insert(begin, tail.begin(), tail.end());
    // Signed, since the line usually gets shorter: ten glyphs cut to six plus one for the ellipsis
    // give -3, and the lines below have to start three glyphs earlier.
    const long delta = static_cast<long>(keep + tail.size()) - static_cast<long>(line.glyphCount);
    line.glyphCount = keep + tail.size();
    line.width = pen;
    for (size_t l = lineIndex + 1; l < layout.lines.size(); ++l) {
        layout.lines[l].firstGlyph = static_cast<size_t>(static_cast<long>(layout.lines[l].firstGlyph) + delta);
    }
}

// Returns how much to cut above the first line and below the last visible one. A side stays 0 when
// its trim is none, or when its line is empty or has no font.
std::pair<float, float> verticalTrim(const TextLayout& layout, size_t visibleLines, TrimTop top, TrimBottom bottom) {
    visibleLines = std::min(visibleLines, layout.lines.size());
    if (visibleLines == 0) {
        return {0.0f, 0.0f};
    }
    // The font and size of a line's first glyph (null for an empty line).
    auto fontOf = [&](const TextLine& line) -> std::pair<const FontInstance*, float> {
        if (line.glyphCount == 0) {
            return {nullptr, 0.0f};
        }
        const PlacedGlyph& glyph = layout.glyphs[line.firstGlyph];
        if (glyph.font >= layout.fonts.size() || layout.fonts[glyph.font] == nullptr) {
            return {nullptr, 0.0f};
        }
        const FontInstance* font = layout.fonts[glyph.font].get();
        // The scale is size over units per em, so multiplying gives the size back: 0.02 times 1000
        // is 20.
        return {font, glyph.scale * font->unitsPerEm()};
    };
    float above = 0.0f;
    float below = 0.0f;
    const TextLine& first = layout.lines.front();
    if (auto [font, size] = fontOf(first); font != nullptr && top != TrimTop::none) {
        const float height = (top == TrimTop::cap ? font->capHeight() : font->xHeight()) * size;
        // With the line top at 0, the baseline at 24 and a cap height of 14, 10 is cut. A tight
        // line height can put the letters above the line's top, and the cut is then 0.
        above = std::max(0.0f, first.baseline - height - first.top);
    }
    const TextLine& last = layout.lines[visibleLines - 1];
    if (auto [font, size] = fontOf(last); font != nullptr && bottom != TrimBottom::none) {
        // Alphabetic cuts up to the baseline. The other trim keeps the font's descent and removes
        // just the extra space that a larger line height added.
        const float edge = bottom == TrimBottom::alphabetic ? last.baseline : last.baseline + font->descent() * size;
        below = std::max(0.0f, last.bottom - edge);
    }
    return {above, below};
}

void appendGlyphPath(const TextLayout& layout, const PlacedGlyph& glyph, const Mat2D& transform, RawPath& out) {
    if (glyph.font >= layout.fonts.size() || layout.fonts[glyph.font] == nullptr) {
        return;
    }
    const RawPath& outline = layout.fonts[glyph.font]->glyphPath(glyph.glyph);
    // Spaces come out here, as do glyphs whose outline went past the point bound.
    if (outline.empty()) {
        return;
    }
    // Outlines are in font units with y up, so the glyph matrix scales them, flips y and moves
    // them to the glyph's place on the baseline. The caller's transform applies after that.
    out.addPath(outline, transform * Mat2D(glyph.scale, 0.0f, 0.0f, -glyph.scale, glyph.x, glyph.y));
}

} // namespace rive
