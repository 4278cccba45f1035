// Text objects beyond plain runs: range curves, variation modifiers, style
// backgrounds and vertical trim, drawn from small files over the variable
// font one of the corpus files embeds.
#include "import_helpers.hpp"
#include "riv_writer.hpp"
#include "support/corpus.hpp"
#include "support/corpus_font.hpp"
#include "support/null_renderer.hpp"

#include "rive/artboard_instance.hpp"
#include "rive/file.hpp"
#include "rive/generated/animation/cubic_interpolator_component_base.hpp"
#include "rive/generated/text/text_input_base.hpp"
#include "rive/renderer.hpp"
#include "rive/text/text.hpp"
#include "text/text_layout.hpp"
#include "text/text_modifiers.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

// Builds small files in memory, imports and draws them, and checks the bounds of the paths that
// reach the renderer. The fixture writes a common set of objects with fixed ids, lets a test add
// to it through callbacks, and returns both the drawn boxes and the text's measured size. Most
// checks compare two drawings, or a drawing with its measurement, so they do not depend on exact
// font metrics. Range coverage and font fallback are tested by calling the text functions
// directly. Text inputs have a file builder of their own, because their object ids differ.
constexpr double kWeightTag = 0x77676874; // 'wght'

// Bounds of each drawn path, in draw order.
class BoundsCapture : public kelvara::test::NullRenderer {
public:
    struct Box {
        // Starts inside out, so the first point sets all four edges. A path without points keeps
        // these values and has a negative width, which the emptied text input is checked by.
        float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
        float width() const { return maxX - minX; }
        float height() const { return maxY - minY; }
    };
    void drawPath(rive::RenderPath* path, rive::RenderPaint*) override {
        Box box;
        for (const rive::Vec2D& p : path->rawPath().points()) {
            box.minX = std::min(box.minX, p.x);
            box.maxX = std::max(box.maxX, p.x);
            box.minY = std::min(box.minY, p.y);
            box.maxY = std::max(box.maxY, p.y);
        }
        // Empty paths are recorded too, so the size of the list is the number of draw calls, not
        // of visible shapes.
        drawn.push_back(box);
    }
    std::vector<Box> drawn;
};

class TextObjectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        KELVARA_REQUIRE_CORPUS();
        font = kelvara::test::corpusFontBytes();
        ASSERT_FALSE(font.empty());
    }

    // Artboard objects: 1 Text, 2 TextStylePaint (weight 400), 3 Fill,
    // 4 SolidColor, 5 TextValueRun, 6 its weight axis; extra adds from 7 on.
    std::vector<uint8_t> file(const std::string& text, const std::function<void(kelvara::test::RivWriter&)>& extra,
                              const std::function<void(kelvara::test::RivWriter&)>& textProps = nullptr) const {
        // Parent ids count from the artboard, which is 0; the backboard and font objects written
        // before it take no part in that numbering.
        kelvara::test::RivWriter w;
        w.object("Backboard");
        w.object("FontAsset").prop("name", "Inter");
        w.object("FileAssetContents").propBytes("bytes", font);
        w.object("Artboard").prop("name", "A").prop("width", 400.0).prop("height", 200.0);
        w.object("Text").prop("parentId", 0.0);
        // Must run right after the Text object is written, because a property goes to the object
        // begun last.
        if (textProps) {
            textProps(w);
        }
        w.object("TextStylePaint").prop("parentId", 1.0).prop("fontSize", 40.0).prop("fontAssetId", 0.0);
        w.object("Fill").prop("parentId", 2.0);
        w.object("SolidColor").prop("parentId", 3.0).prop("colorValue", static_cast<double>(0xFFFFFFFFu));
        w.object("TextValueRun").prop("parentId", 1.0).prop("styleId", 2.0).prop("text", text);
        w.object("TextStyleAxis").prop("parentId", 2.0).prop("tag", kWeightTag).prop("axisValue", 400.0);
        // Comes last so that added objects start at id 7 and the ids used above stay valid.
        if (extra) {
            extra(w);
        }
        return w.bytes();
    }

    struct Drawn {
        std::vector<BoundsCapture::Box> paths;
        rive::Vec2D measured;
    };
    Drawn draw(const std::vector<uint8_t>& bytes) const {
        auto imported = kelvara::test::importBytes(bytes);
        // An ASSERT cannot be used in a function that returns a value, hence the EXPECT followed
        // by an explicit return of an empty result.
        EXPECT_NE(imported, nullptr);
        if (imported == nullptr) {
            return {};
        }
        auto artboard = imported->artboardDefault();
        // A zero step brings the artboard up to date without moving time; it has to come before
        // the draw and the measurement.
        artboard->advance(0.0f);
        BoundsCapture capture;
        artboard->draw(&capture);
        Drawn drawn;
        drawn.paths = capture.drawn;
        for (rive::Core* object : artboard->objects()) {
            if (object != nullptr && object->is<rive::Text>()) {
                // Undefined modes on both axes put no limit on the size, so this is the text's
                // free extent.
                drawn.measured = object->as<rive::Text>()->measure(0.0f, rive::Text::MeasureMode::undefined, 0.0f,
                                                                   rive::Text::MeasureMode::undefined);
            }
        }
        return drawn;
    }

    std::vector<uint8_t> font;
};

TEST(TextRangeCurve, EasesTheRampsButNotThePlateauOrTheEnds) {
    rive::CubicInterpolatorComponent easeIn;
    easeIn.x1(0.42f);
    easeIn.y1(0.0f);
    easeIn.x2(1.0f);
    easeIn.y2(1.0f);
    // Range 0..1 with falloff points 0.5 and 0.5: ramps up to the middle.
    const float linear = rive::rangeCoverage(0.25f, 0.0f, 1.0f, 0.5f, 0.5f, 1.0f, false);
    // At 0.25 the ramp from 0 to 0.5 is half done, so the linear value is 0.5. The ease-in curve
    // gives about 0.32 there, well under the 0.4 the check allows.
    const float eased = rive::rangeCoverage(0.25f, 0.0f, 1.0f, 0.5f, 0.5f, 1.0f, false, &easeIn);
    EXPECT_NEAR(linear, 0.5f, 1e-5f);
    EXPECT_LT(eased, linear - 0.1f);
    // The middle is where the rise ends and the fall begins, so coverage is full; the start of the
    // range gives zero. Easing must leave both unchanged.
    EXPECT_NEAR(rive::rangeCoverage(0.5f, 0.0f, 1.0f, 0.5f, 0.5f, 1.0f, false, &easeIn), 1.0f, 1e-4f);
    EXPECT_NEAR(rive::rangeCoverage(0.0f, 0.0f, 1.0f, 0.5f, 0.5f, 1.0f, false, &easeIn), 0.0f, 1e-4f);
    // Outside the range the result has to be exactly zero, hence no tolerance.
    EXPECT_EQ(rive::rangeCoverage(1.5f, 0.0f, 1.0f, 0.5f, 0.5f, 1.0f, false, &easeIn), 0.0f);
    // Strength still scales the eased value.
    EXPECT_NEAR(rive::rangeCoverage(0.25f, 0.0f, 1.0f, 0.5f, 0.5f, 0.5f, false, &easeIn), eased * 0.5f, 1e-5f);
}

TEST_F(TextObjectsTest, VariationModifierReshapesCoveredGlyphsWithItsAxis) {
    // A group whose range covers the first `to` of the characters moves
    // their weight to 900: heavier glyphs are wider, so the line grows.
    auto withModifier = [&](double to) {
        // The range and the variation modifier are siblings under group 7. With eight equal
        // letters, a value of 0.5 covers four of them and 1.0 covers all.
        return file("mmmmmmmm", [&](kelvara::test::RivWriter& w) {
            w.object("TextModifierGroup").prop("parentId", 1.0);                           // 7
            w.object("TextModifierRange").prop("parentId", 7.0).prop("modifyTo", to);       // 8
            w.object("TextVariationModifier").prop("parentId", 7.0).prop("axisTag", kWeightTag).prop("axisValue", 900.0);
        });
    };
    const Drawn plain = draw(file("mmmmmmmm", nullptr));
    const Drawn half = draw(withModifier(0.5));
    const Drawn whole = draw(withModifier(1.0));
    // The glyphs of one style arrive as a single path even when only some are modified, so the
    // width of that path is the width of the whole line.
    ASSERT_EQ(plain.paths.size(), 1u);
    ASSERT_EQ(half.paths.size(), 1u);
    ASSERT_EQ(whole.paths.size(), 1u);
    EXPECT_GT(half.paths[0].width(), plain.paths[0].width() + 2.0f);
    EXPECT_GT(whole.paths[0].width(), half.paths[0].width() + 2.0f);
    // Measured for layout with the same shaping as drawn.
    EXPECT_NEAR(whole.measured.x, whole.paths[0].width(), 8.0f);
    EXPECT_GT(whole.measured.x, plain.measured.x + 4.0f);
}

TEST_F(TextObjectsTest, StyleBackgroundIsDrawnBehindTheGlyphsOverTheirLineBox) {
    const Drawn drawn = draw(file("Hello", [](kelvara::test::RivWriter& w) {
        w.object("TextStyleBackground").prop("parentId", 2.0).prop("cornerRadius", 6.0); // 7
        w.object("Fill").prop("parentId", 7.0);                                           // 8
        w.object("SolidColor").prop("parentId", 8.0).prop("colorValue", static_cast<double>(0xFFFF0000u));
    }));
    // Draw order is what shows that the background lies behind: it must be the first of the two
    // paths, the glyphs the second.
    ASSERT_EQ(drawn.paths.size(), 2u);
    const auto& background = drawn.paths[0];
    const auto& glyphs = drawn.paths[1];
    EXPECT_LE(background.minX, glyphs.minX);
    EXPECT_GE(background.maxX, glyphs.maxX);
    EXPECT_LE(background.minY, glyphs.minY);
    EXPECT_GE(background.maxY, glyphs.maxY);
    // The box spans the line: the measured size of the text.
    EXPECT_NEAR(background.height(), drawn.measured.y, 0.5f);
    EXPECT_NEAR(background.width(), drawn.measured.x, 0.5f);
}

TEST_F(TextObjectsTest, VerticalTrimCutsTheLineToCapHeightAndBaseline) {
    const Drawn plain = draw(file("HHH", nullptr));
    // Packed: top edge cap (1) in the low byte, bottom edge alphabetic (1).
    const Drawn trimmed = draw(file("HHH", nullptr, [](kelvara::test::RivWriter& w) {
        // The value is 257: 1 in the low byte and 1 in the next. It goes through the text callback
        // because the property belongs to the Text object.
        w.prop("verticalTrimValue", static_cast<double>(1 | (1 << 8)));
    }));
    ASSERT_EQ(plain.paths.size(), 1u);
    ASSERT_EQ(trimmed.paths.size(), 1u);
    // Capitals stand on the baseline and reach the cap height: the trimmed
    // box is their height, and they start at the box's top.
    EXPECT_NEAR(trimmed.measured.y, trimmed.paths[0].height(), 1.0f);
    // Trimming also moves the glyphs up, not just the measured box: untrimmed capitals start more
    // than 5 units below the top.
    EXPECT_NEAR(trimmed.paths[0].minY, 0.0f, 1.0f);
    EXPECT_LT(trimmed.measured.y, plain.measured.y - 10.0f);
    EXPECT_GT(plain.paths[0].minY, 5.0f);
}

TEST_F(TextObjectsTest, CharactersMissingFromTheFontComeFromTheFilesOtherFonts) {
    // The display font of unit/semantic/simpsons.riv has no arrows.
    const auto displayBytes = kelvara::test::corpusFontBytes("unit/semantic/simpsons.riv", 1);
    ASSERT_FALSE(displayBytes.empty());
    auto display = rive::decodeFont(rive::Span<const uint8_t>(displayBytes.data(), displayBytes.size()));
    auto inter = rive::decodeFont(rive::Span<const uint8_t>(font.data(), font.size()));
    ASSERT_NE(display, nullptr);
    ASSERT_NE(inter, nullptr);
    // These three checks guard the premise: the letter exists in the display font, and the arrow
    // exists only in the other one. Otherwise the fallback checks below would prove nothing.
    ASSERT_TRUE(display->hasGlyph(0x41));
    ASSERT_FALSE(display->hasGlyph(0x2192)); // rightwards arrow
    ASSERT_TRUE(inter->hasGlyph(0x2192));
    rive::TextStyleRecord style;
    style.font = display;
    style.size = 20.0f;
    // Four characters in six bytes: A, the arrow in three bytes, a space and A. Glyph 1 is
    // therefore the arrow and glyph 3 the second A.
    const std::vector<rive::TextRunRecord> runs{{"A\xE2\x86\x92 A", 0}};
    // Without fallbacks the missing character shapes as the font's empty box.
    const rive::TextLayout alone = rive::layoutText({style}, runs, rive::ParagraphFormat());
    ASSERT_EQ(alone.glyphs.size(), 4u);
    EXPECT_EQ(alone.glyphs[1].glyph, 0u);
    // The style's own font is listed first although it lacks the arrow, so the search has to go
    // past it to the second entry.
    style.fallbacks = {display, inter};
    const rive::TextLayout fallen = rive::layoutText({style}, runs, rive::ParagraphFormat());
    ASSERT_EQ(fallen.glyphs.size(), 4u);
    EXPECT_NE(fallen.glyphs[1].glyph, 0u);
    EXPECT_NE(fallen.glyphs[1].font, fallen.glyphs[0].font);
    EXPECT_EQ(fallen.glyphs[3].font, fallen.glyphs[0].font); // back to the style's font after it
    rive::RawPath outline;
    // A glyph number has meaning only within its own font, so the outline must come from the font
    // recorded on the glyph, not from the style's.
    rive::appendGlyphPath(fallen, fallen.glyphs[1], rive::Mat2D(), outline);
    EXPECT_FALSE(outline.empty());
}

} // namespace

// Artboard objects: 1 TextInput, 2 its TextStylePaint, 3 TextInputText with
// a white fill, 6 TextInputCursor and 9 TextInputSelection with red fills.
std::vector<uint8_t> textInputFile(const std::vector<uint8_t>& font, const std::string& text) {
    kelvara::test::RivWriter w;
    w.object("Backboard");
    w.object("FontAsset").prop("name", "Inter");
    w.object("FileAssetContents").propBytes("bytes", font);
    w.object("Artboard").prop("name", "A").prop("width", 400.0).prop("height", 200.0);
    w.object("TextInput").prop("parentId", 0.0).prop("text", text);
    w.object("TextStylePaint").prop("parentId", 1.0).prop("fontSize", 40.0).prop("fontAssetId", 0.0);
    for (const char* part : {"TextInputText", "TextInputCursor", "TextInputSelection"}) {
        // "TextInput" is nine characters long, so index 9 is the first letter of what follows: T,
        // C or S. Each part writes three objects, itself, a fill and a colour, which puts the
        // parts at 3, 6 and 9. The colour's parent is the fill, one above the part: 4, 7 and 10.
        const double parent = static_cast<double>(part[9] == 'T' ? 3 : part[9] == 'C' ? 6 : 9);
        w.object(part).prop("parentId", 1.0);
        w.object("Fill").prop("parentId", parent);
        w.object("SolidColor")
            .prop("parentId", parent + 1.0)
            .prop("colorValue", static_cast<double>(part[9] == 'T' ? 0xFFFFFFFFu : 0xFFFF0000u));
    }
    return w.bytes();
}

TEST_F(TextObjectsTest, TextInputDrawsItsStoredTextAsTextDoesAndFollowsItsChanges) {
    const Drawn asText = draw(file("Hello", nullptr));
    ASSERT_EQ(asText.paths.size(), 1u);

    const auto bytes = textInputFile(font, "Hello");
    auto imported = kelvara::test::importBytes(bytes);
    ASSERT_NE(imported, nullptr);
    auto artboard = imported->artboardDefault();
    artboard->advance(0.0f);
    BoundsCapture capture;
    artboard->draw(&capture);
    // Only the text: no selection or cursor is stored, so neither shows.
    ASSERT_EQ(capture.drawn.size(), 1u);
    // The plain text sets its weight axis to 400 while the input sets none, so this close match
    // also relies on the font's default weight drawing the same.
    EXPECT_NEAR(capture.drawn[0].minX, asText.paths[0].minX, 0.01f);
    EXPECT_NEAR(capture.drawn[0].maxX, asText.paths[0].maxX, 0.01f);
    EXPECT_NEAR(capture.drawn[0].minY, asText.paths[0].minY, 0.01f);
    EXPECT_NEAR(capture.drawn[0].maxY, asText.paths[0].maxY, 0.01f);

    rive::TextInput* input = nullptr;
    for (rive::Core* object : artboard->objects()) {
        if (object != nullptr && object->is<rive::TextInput>()) {
            input = object->as<rive::TextInput>();
        }
    }
    ASSERT_NE(input, nullptr);
    // Changes the live instance, not the file; the advance that follows is needed before the new
    // text can be drawn.
    input->text("Hello Hello");
    artboard->advance(0.0f);
    BoundsCapture changed;
    artboard->draw(&changed);
    ASSERT_EQ(changed.drawn.size(), 1u);
    // Two words and a space are a little over twice as wide as one word; 1.8 leaves some slack yet
    // still fails if the old shape is drawn again.
    EXPECT_GT(changed.drawn[0].width(), capture.drawn[0].width() * 1.8f);

    input->text("");
    artboard->advance(0.0f);
    BoundsCapture emptied;
    artboard->draw(&emptied);
    // Emptied text still makes its one draw call, now with a path that has no points, so the box
    // keeps its inverted starting values.
    ASSERT_EQ(emptied.drawn.size(), 1u);
    EXPECT_TRUE(emptied.drawn[0].width() < 0.0f); // an empty path: nothing to cover
}
