// Fonts, shaping, line breaking and paragraph layout, and text drawn from an
// artboard: with the variable font one of the corpus files embeds.
#include "import_helpers.hpp"
#include "riv_writer.hpp"
#include "support/corpus.hpp"
#include "support/corpus_font.hpp"
#include "support/null_renderer.hpp"

#include "rive/artboard_instance.hpp"
#include "rive/assets/font_asset.hpp"
#include "rive/file.hpp"
#include "rive/file_asset_loader.hpp"
#include "rive/generated/shapes/paint/solid_color_base.hpp"
#include "rive/generated/text/text_value_run_base.hpp"
#include "rive/generated/text/text_style_base.hpp"
#include "rive/renderer.hpp"
#include "rive/text/text.hpp"
#include "text/text_layout.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

using rive::TextLayout;
using rive::TextRunRecord;
using rive::TextStyleRecord;

class TextLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        KELVARA_REQUIRE_CORPUS();
        fontBytes = kelvara::test::corpusFontBytes();
        ASSERT_FALSE(fontBytes.empty());
        font = rive::decodeFont(rive::Span<const uint8_t>(fontBytes.data(), fontBytes.size()));
        ASSERT_NE(font, nullptr);
    }
    std::vector<TextStyleRecord> styles(float size = 20.0f) const {
        TextStyleRecord style;
        style.font = font;
        style.size = size;
        return {style};
    }
    TextLayout layout(const std::string& text, float maxWidth, bool wrap) const {
        rive::ParagraphFormat paragraph;
        paragraph.maxWidth = maxWidth;
        paragraph.wrap = wrap;
        return rive::layoutText(styles(), {TextRunRecord{text, 0}}, paragraph);
    }
    std::vector<uint8_t> fontBytes;
    rive::rcp<rive::Font> font;
};

TEST_F(TextLayoutTest, LinesFollowBreakOpportunitiesHardBreaksAndWidth) {
    struct Case {
        const char* text;
        float maxWidth;
        bool wrap;
        size_t lines;
    };
    const Case cases[] = {
        {"some words", 0.0f, false, 1},
        {"one two three", 120.0f, true, 2},   // "one two" / "three"
        {"one two three", 120.0f, false, 1},  // no wrap: one long line
        {"some words\u2028\nmore", 0.0f, false, 3}, // line separator, then paragraph end
        {"one\n\ntwo", 0.0f, false, 3},      // an empty paragraph keeps its line
        {"unbreakableword", 60.0f, true, 3}, // a word wider than the box breaks between characters
        {"", 100.0f, true, 0},
    };
    for (const Case& c : cases) {
        const TextLayout result = layout(c.text, c.maxWidth, c.wrap);
        EXPECT_EQ(result.lines.size(), c.lines) << c.text;
        float previousBottom = 0.0f;
        for (const rive::TextLine& line : result.lines) {
            EXPECT_GE(line.top, previousBottom - 1e-3f) << c.text;
            EXPECT_GT(line.bottom, line.top) << c.text;
            previousBottom = line.bottom;
            if (c.wrap && line.glyphCount > 1) {
                EXPECT_LE(line.width, c.maxWidth + 1e-3f) << c.text;
            }
        }
    }
    // Wrapped lines keep every visible glyph; the separator draws nothing.
    EXPECT_EQ(layout("one two three", 120.0f, true).glyphs.size(), layout("one two three", 0.0f, false).glyphs.size());
    EXPECT_EQ(layout("unbreakableword", 60.0f, true).glyphs.size(), 15u);
    // A glyph wider than the box still takes a line of its own.
    EXPECT_EQ(layout("WW", 1.0f, true).lines.size(), 2u);
    EXPECT_EQ(layout("ab\u2028", 0.0f, false).glyphs.size(), 2u);
}

TEST_F(TextLayoutTest, RightToLeftRunsAreReorderedForDisplay) {
    // Hebrew letters the font lacks still shape (to its missing glyph); what
    // matters is their order: the first letter is drawn rightmost.
    const TextLayout result = layout("\u05D0\u05D1\u05D2 abc", 0.0f, false);
    ASSERT_EQ(result.lines.size(), 1u);
    auto xOf = [&](uint32_t textIndex) {
        for (const rive::PlacedGlyph& g : result.glyphs) {
            if (g.textIndex == textIndex) {
                return g.x;
            }
        }
        return std::numeric_limits<float>::quiet_NaN();
    };
    EXPECT_GT(xOf(0), xOf(1));
    EXPECT_GT(xOf(1), xOf(2));
    // The paragraph is right-to-left: the Latin word sits left of the Hebrew.
    EXPECT_LT(xOf(4), xOf(2));
    EXPECT_LT(xOf(4), xOf(5));
}

TEST_F(TextLayoutTest, EllipsisAndAlignmentKeepLinesInTheirBox) {
    TextLayout result = layout("one two three", 120.0f, true);
    ASSERT_EQ(result.lines.size(), 2u);
    const size_t before = result.lines[0].glyphCount;
    rive::ellipsizeLine(result, 0, styles(), 80.0f);
    EXPECT_LE(result.lines[0].width, 80.0f);
    EXPECT_LT(result.lines[0].glyphCount, before);
    EXPECT_EQ(result.lines[1].firstGlyph, result.lines[0].glyphCount);

    for (auto align : {rive::TextAlignment::left, rive::TextAlignment::right, rive::TextAlignment::center}) {
        TextLayout lines = layout("short\nthe longest line", 0.0f, false);
        const float width = lines.lines[0].width;
        rive::alignLines(lines, align, 300.0f);
        const float expected = align == rive::TextAlignment::left    ? 0.0f
                               : align == rive::TextAlignment::right ? 300.0f - width
                                                                     : (300.0f - width) / 2.0f;
        EXPECT_NEAR(lines.glyphs[lines.lines[0].firstGlyph].x, expected, 1.0f);
    }
    // Justified: every line but a paragraph's last fills the box.
    TextLayout justified = layout("aaa bbb ccc ddd eee fff ggg hhh", 100.0f, true);
    ASSERT_GT(justified.lines.size(), 2u);
    rive::alignLines(justified, rive::TextAlignment::justify, 100.0f);
    for (size_t i = 0; i + 1 < justified.lines.size(); ++i) {
        const rive::TextLine& line = justified.lines[i];
        size_t last = line.firstGlyph + line.glyphCount - 1;
        while (justified.glyphs[last].trailing) {
            --last;
        }
        EXPECT_NEAR(justified.glyphs[last].x + justified.glyphs[last].advance, 100.0f, 0.01f) << "line " << i;
    }
}

TEST_F(TextLayoutTest, DamagedFontsAndAbsurdInputStayBounded) {
    // Bytes that are no font decode to nothing: text in them is missing.
    std::mt19937 random(7);
    std::vector<uint8_t> noise(4096);
    for (auto& b : noise) {
        b = static_cast<uint8_t>(random());
    }
    const std::vector<std::vector<uint8_t>> notFonts = {{}, {0, 1, 0, 0}, noise};
    for (const auto& bytes : notFonts) {
        EXPECT_EQ(rive::decodeFont(rive::Span<const uint8_t>(bytes.data(), bytes.size())), nullptr);
    }
    // Damaged copies of a real font: whatever decodes lays out and outlines
    // every glyph without faults.
    for (int trial = 0; trial < 24; ++trial) {
        std::vector<uint8_t> damaged = fontBytes;
        if (trial % 3 == 0) {
            damaged.resize(damaged.size() * static_cast<size_t>(trial + 1) / 40);
        }
        for (int flip = 0; flip < 64; ++flip) {
            damaged[random() % damaged.size()] ^= static_cast<uint8_t>(1u << (random() % 8));
        }
        auto broken = rive::decodeFont(rive::Span<const uint8_t>(damaged.data(), damaged.size()));
        if (broken == nullptr) {
            continue;
        }
        TextStyleRecord style;
        style.font = broken;
        style.size = 30.0f;
        style.axes = {{0x77676874, 650.0f}}; // wght
        const TextLayout result = rive::layoutText({style}, {TextRunRecord{"Damaged fonts \xE2\x80\x94 fi fl", 0}}, {});
        rive::RawPath path;
        for (const rive::PlacedGlyph& g : result.glyphs) {
            rive::appendGlyphPath(result, g, rive::Mat2D(), path);
        }
        EXPECT_LE(path.points().size(), result.glyphs.size() * (1u << 16));
    }
    // Invalid UTF-8 reads as replacement characters, one per broken sequence.
    const TextLayout invalid = layout(std::string("a\xFF\xC3(\xE2\x82z\xF0\x9F\x98", 10), 0.0f, false);
    EXPECT_EQ(invalid.codepointCount, 7u);
    // A megabyte of text is cut to the laid-out maximum, in bounded time.
    const auto start = std::chrono::steady_clock::now();
    std::string huge;
    while (huge.size() < (1u << 20)) {
        huge += "lorem ipsum ";
    }
    const TextLayout big = layout(huge, 300.0f, true);
    EXPECT_EQ(big.codepointCount, rive::kMaxLaidOutCodepoints);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
}

// A text object with one styled run in an artboard, over the corpus font.
std::vector<uint8_t> textFile(const std::vector<uint8_t>& font, const std::string& text, float fontSize) {
    kelvara::test::RivWriter w;
    w.object("Backboard");
    w.object("FontAsset").prop("name", "Inter");
    w.object("FileAssetContents").propBytes("bytes", font);
    w.object("Artboard").prop("name", "A").prop("width", 400.0).prop("height", 200.0);
    w.object("Text").prop("parentId", 0.0).prop("x", 10.0).prop("y", 20.0);              // 1
    w.object("TextStylePaint").prop("parentId", 1.0).prop("fontSize", fontSize).prop("fontAssetId", 0.0); // 2
    w.object("Fill").prop("parentId", 2.0);                                                // 3
    w.object("SolidColor").prop("parentId", 3.0).prop("colorValue", static_cast<double>(0xFFFFFFFFu)); // 4
    w.object("TextValueRun").prop("parentId", 1.0).prop("styleId", 2.0).prop("text", text); // 5
    return w.bytes();
}

// Keeps what was drawn: each path's identity, version and horizontal extent.
class PathCapture : public kelvara::test::NullRenderer {
public:
    struct Drawn {
        const rive::RenderPath* path;
        uint64_t geometry;
        float minX;
        float maxX;
        uint32_t color;
    };
    void drawPath(rive::RenderPath* path, rive::RenderPaint* paint) override {
        Drawn d{path, path->geometryId(), 1e30f, -1e30f, paint->color()};
        for (const rive::Vec2D& p : path->rawPath().points()) {
            d.minX = std::min(d.minX, p.x);
            d.maxX = std::max(d.maxX, p.x);
        }
        drawn.push_back(d);
    }
    std::vector<Drawn> drawn;
};

template <typename T> T* firstOf(rive::ArtboardInstance& artboard) {
    for (rive::Core* object : artboard.objects()) {
        if (object != nullptr && object->is<T>()) {
            return object->as<T>();
        }
    }
    return nullptr;
}

TEST_F(TextLayoutTest, TextReshapesWhenItsRunChangesAndReusesItsShapeOtherwise) {
    const auto bytes = textFile(fontBytes, "short", 20.0f);
    auto file = kelvara::test::importBytes(bytes);
    ASSERT_NE(file, nullptr);
    auto artboard = file->artboardDefault();
    ASSERT_NE(artboard, nullptr);
    auto frame = [&] {
        artboard->advance(0.0f);
        PathCapture capture;
        artboard->draw(&capture);
        EXPECT_EQ(capture.drawn.size(), 1u);
        return capture.drawn.empty() ? PathCapture::Drawn{nullptr, 0, 0, 0, 0} : capture.drawn[0];
    };
    const auto first = frame();
    EXPECT_GT(first.maxX, first.minX);
    // A steady frame draws the same glyph path without rebuilding it.
    const auto steady = frame();
    EXPECT_EQ(steady.path, first.path);
    EXPECT_EQ(steady.geometry, first.geometry);
    // Moving the text or recolouring it keeps its shape too.
    firstOf<rive::Text>(*artboard)->x(50.0f);
    EXPECT_EQ(frame().geometry, first.geometry);
    firstOf<rive::SolidColor>(*artboard)->colorValue(0xFF00FF00u);
    const auto recoloured = frame();
    EXPECT_EQ(recoloured.geometry, first.geometry);
    EXPECT_EQ(recoloured.color, 0xFF00FF00u);
    // A new run text (as a bound view-model string sets it) re-shapes.
    firstOf<rive::TextValueRun>(*artboard)->text("a considerably longer line");
    const auto longer = frame();
    EXPECT_NE(longer.geometry, first.geometry);
    EXPECT_GT(longer.maxX - longer.minX, 2.0f * (first.maxX - first.minX));
    // Measured for layout: free, then wrapped at 100 units.
    const rive::Vec2D free = firstOf<rive::Text>(*artboard)->measure(0.0f, rive::Text::MeasureMode::undefined, 0.0f,
                                                                     rive::Text::MeasureMode::undefined);
    const rive::Vec2D wrapped = firstOf<rive::Text>(*artboard)->measure(100.0f, rive::Text::MeasureMode::atMost, 0.0f,
                                                                        rive::Text::MeasureMode::undefined);
    EXPECT_NEAR(free.x, longer.maxX - longer.minX, 4.0f);
    EXPECT_LE(wrapped.x, 100.0f);
    EXPECT_GT(wrapped.y, free.y * 1.5f);
}

TEST_F(TextLayoutTest, AbsurdFontSizesDrawNothingOrStayBounded) {
    for (float size : {0.0f, -12.0f, 1e9f, std::numeric_limits<float>::quiet_NaN(), 5000.0f}) {
        const auto bytes = textFile(fontBytes, "Size test", size);
        auto file = kelvara::test::importBytes(bytes);
        ASSERT_NE(file, nullptr);
        auto artboard = file->artboardDefault();
        artboard->advance(0.0f);
        PathCapture capture;
        artboard->draw(&capture);
        const bool drawable = size > 0.0f && size <= 1e5f;
        ASSERT_EQ(capture.drawn.size(), 1u) << size;
        EXPECT_EQ(capture.drawn[0].maxX > capture.drawn[0].minX, drawable) << size;
    }
}

// Serves one font's bytes for every asset without in-band bytes, as the
// host's loader does for fonts it hands over.
class FontLoader : public rive::FileAssetLoader {
public:
    explicit FontLoader(std::vector<uint8_t> bytes) : m_bytes(std::move(bytes)) {}
    bool loadContents(rive::FileAsset& asset, rive::Span<const uint8_t> inBand, rive::Factory* factory) override {
        if (!inBand.empty()) {
            return false;
        }
        rive::SimpleArray<uint8_t> copy(m_bytes.data(), m_bytes.size());
        return asset.decode(copy, factory);
    }

private:
    std::vector<uint8_t> m_bytes;
};

TEST_F(TextLayoutTest, HostSuppliedFontsDrawAndUndecodableOnesAreMissing) {
    const auto bytes = kelvara::test::readFileBytes(kelvara::test::corpusRivDir() / "unit" / "hosted_font_file.riv");
    // Paths with ink: the artboard's background, plus the text when its font decoded.
    auto inkedPaths = [&](const std::vector<uint8_t>& font) {
        auto file = kelvara::test::importBytes(bytes, nullptr, rive::rcp<rive::FileAssetLoader>(new FontLoader(font)));
        EXPECT_NE(file, nullptr);
        auto artboard = file != nullptr ? file->artboardDefault() : nullptr;
        if (artboard == nullptr) {
            return -1;
        }
        artboard->advance(0.0f);
        PathCapture capture;
        artboard->draw(&capture);
        int inked = 0;
        for (const auto& drawn : capture.drawn) {
            inked += drawn.maxX > drawn.minX ? 1 : 0;
        }
        return inked;
    };
    const int withFont = inkedPaths(fontBytes);
    const int undecodable = inkedPaths(std::vector<uint8_t>(fontBytes.begin(), fontBytes.begin() + 64));
    EXPECT_EQ(withFont, undecodable + 1);
    EXPECT_GE(undecodable, 1);
}

} // namespace
