// Drawing small artboards made in code: paints, opacity, order, clipping,
// visibility and the artboard's own background and clip, read back as pixels.
#include "render_helpers.hpp"
#include "riv_writer.hpp"

#include "rive/artboard_instance.hpp"
#include "rive/file.hpp"
#include "rive/generated/node_base.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>

namespace {

using kelvara::test::RivWriter;

// Each test writes a few objects, draws them into a 100 x 100 frame and probes single pixels. The
// artboard usually has the frame's size, so file coordinates are pixel coordinates. Objects refer
// to each other by their position in the file, so the order of the writer calls fixes the ids, and
// adding or moving an object means renumbering every later reference. Most tests go through
// render; the one that changes a property between passes keeps the artboard and does those steps
// itself.
constexpr double kRed = 0xFFFF0000u;
constexpr double kGreen = 0xFF00FF00u;
constexpr double kBlue = 0xFF0000FFu;
constexpr int kSize = 100;

using Rgba = std::array<int, 4>;

struct Frame {
    std::vector<uint8_t> pixels;
    // Rows run from the top, four bytes to a pixel: (10, 50) starts at (50 * 100 + 10) * 4 =
    // 20040. There is no bounds check, so both coordinates must stay within 0 to 99.
    Rgba at(int x, int y) const {
        size_t i = (static_cast<size_t>(y) * kSize + x) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
    }
};

::testing::AssertionResult near(Rgba expected, Rgba actual, int tolerance = 2) {
    // Alpha is compared like the colour channels. The first channel out of tolerance ends the
    // check, and the message shows all four.
    for (int c = 0; c < 4; ++c) {
        if (std::abs(expected[c] - actual[c]) > tolerance) {
            return ::testing::AssertionFailure() << "expected (" << expected[0] << "," << expected[1] << ","
                                                 << expected[2] << "," << expected[3] << ") got (" << actual[0] << ","
                                                 << actual[1] << "," << actual[2] << "," << actual[3] << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

// What a pixel reads where nothing was drawn.
const Rgba kClear{30, 30, 30, 255};

// A 100 x 100 artboard (no background) to which the caller adds objects;
// ids count from 1 after the artboard.
RivWriter artboardWriter(double width = kSize, double height = kSize) {
    RivWriter writer;
    // The artboard gets id 0, and the Backboard before it takes none.
    writer.object("Backboard").object("Artboard").prop("name", "A").prop("width", width).prop("height", height);
    return writer;
}

// A shape with one rectangle path and a solid fill: uses four ids starting at first.
void addRect(RivWriter& w, double parent, double x, double y, double width, double height, double color,
             double first) {
    // The caller must pass as first the id this Shape will get; the rectangle, fill and colour
    // follow as first + 1 to first + 3, which is why the colour's parent is first + 2. The
    // position is the rectangle's centre: x 25 with width 50 covers 0 to 50.
    w.object("Shape").prop("parentId", parent).prop("x", x).prop("y", y);
    w.object("Rectangle").prop("parentId", first).prop("width", width).prop("height", height);
    w.object("Fill").prop("parentId", first);
    w.object("SolidColor").prop("parentId", first + 2).prop("colorValue", color);
}

Frame render(const std::vector<uint8_t>& bytes) {
    auto context = kelvara::test::makeCapturingContext();
    auto file = rive::File::import(rive::Span<const uint8_t>(bytes.data(), bytes.size()), context.get());
    EXPECT_TRUE(file);
    auto artboard = file->artboardDefault();
    EXPECT_TRUE(artboard);
    // The pass has to come before drawing, as it works out the transforms and paints the frame
    // uses.
    artboard->advance(0.0f);
    Frame frame{kelvara::test::renderArtboard(*context, *artboard, kSize, kSize)};
    EXPECT_EQ(frame.pixels.size(), static_cast<size_t>(kSize * kSize * 4)) << "the frame failed to draw";
    // A failed draw is reported above without ending the test; the resize pads the buffer with
    // zeros so that the probes that follow stay inside it.
    frame.pixels.resize(static_cast<size_t>(kSize * kSize * 4));
    return frame;
}

TEST(RenderFixture, FillCoversItsShapeAndLeavesTheClearColourElsewhere) {
    RivWriter w = artboardWriter();
    addRect(w, 0, 25, 50, 50, 100, kRed, 1); // left half
    Frame f = render(w.bytes());
    EXPECT_TRUE(near({255, 0, 0, 255}, f.at(10, 50)));
    EXPECT_TRUE(near({255, 0, 0, 255}, f.at(10, 0))) << "row 0 is the top";
    EXPECT_TRUE(near(kClear, f.at(75, 50)));
}

TEST(RenderFixture, EarlierDrawablesInTheFileAreInFront) {
    RivWriter w = artboardWriter();
    // Covers 20 to 80 both ways, so the centre lies under both squares while (5, 5) is reached
    // only by the blue one.
    addRect(w, 0, 50, 50, 60, 60, kRed, 1);
    addRect(w, 0, 50, 50, 100, 100, kBlue, 5);
    Frame f = render(w.bytes());
    EXPECT_TRUE(near({255, 0, 0, 255}, f.at(50, 50)));
    EXPECT_TRUE(near({0, 0, 255, 255}, f.at(5, 5)));
}

TEST(RenderFixture, OpacityMultipliesIntoEachPaintWithoutAGroupLayer) {
    RivWriter w = artboardWriter();
    w.object("Node").prop("opacity", 0.5); // id 1
    // Hangs below the half-opaque node, so the red is mixed at 0.5: 255 * 0.5 + 30 * 0.5 = 142.5
    // for red and 0 + 15 for the others.
    addRect(w, 1, 50, 50, 100, 100, kRed, 2);
    Frame f = render(w.bytes());
    // 50% red over #1E1E1E
    EXPECT_TRUE(near({143, 15, 15, 255}, f.at(50, 50), 3));
}

TEST(RenderFixture, ClippingShapeLimitsItsDrawablesAndAnEmptyClipHidesThem) {
    RivWriter w = artboardWriter();
    w.object("Node"); // 1: clipped group
    // Names its source before that is written: the green rectangle takes ids 3 to 6, so the next
    // shape is 7.
    w.object("ClippingShape").prop("parentId", 1.0).prop("sourceId", 7.0); // 2
    addRect(w, 1, 50, 50, 100, 100, kGreen, 3);                           // 3..6
    // Covers 0 to 50 both ways. Its colour has no alpha, which shows that the clip follows the
    // source's outline and not what it paints.
    addRect(w, 0, 25, 25, 50, 50, 0x00000000u, 7);                         // 7..10: clip source, transparent
    Frame f = render(w.bytes());
    EXPECT_TRUE(near({0, 255, 0, 255}, f.at(25, 25)));
    EXPECT_TRUE(near(kClear, f.at(75, 75)));

    RivWriter hidden = artboardWriter();
    hidden.object("Node");
    hidden.object("ClippingShape").prop("parentId", 1.0).prop("sourceId", 7.0);
    addRect(hidden, 1, 50, 50, 100, 100, kGreen, 3);
    // Keeps id 7 valid as a source but gives it no outline, so the clip area is empty rather than
    // absent.
    hidden.object("Shape"); // 7: a source without paths
    Frame empty = render(hidden.bytes());
    EXPECT_TRUE(near(kClear, empty.at(50, 50))) << "an empty clip draws nothing";
}

TEST(RenderFixture, HiddenDrawablesAndInvisiblePaintsAreSkipped) {
    RivWriter w = artboardWriter();
    addRect(w, 0, 50, 50, 100, 100, kRed, 1);
    w.object("Shape").prop("x", 50.0).prop("y", 50.0).prop("drawableFlags", 1.0); // 5, hidden
    w.object("Rectangle").prop("parentId", 5.0).prop("width", 100.0).prop("height", 100.0);
    w.object("Fill").prop("parentId", 5.0);
    w.object("SolidColor").prop("parentId", 7.0).prop("colorValue", kBlue);
    Frame f = render(w.bytes());
    EXPECT_TRUE(near({255, 0, 0, 255}, f.at(50, 50)));
}

TEST(RenderFixture, AZeroScaleShapeDoesNotStopTheFrame) {
    RivWriter w = artboardWriter();
    addRect(w, 0, 50, 50, 40, 40, kRed, 1);       // in front
    // A scale of zero can't be inverted, and the shape below it is drawn before the red one. If it
    // broke the drawing, the red square would be missing too.
    w.object("Node").prop("scaleX", 0.0);          // 5: collapses its shape to nothing
    addRect(w, 5, 50, 50, 100, 100, kBlue, 6);     // drawn first, covers no area
    Frame f = render(w.bytes());
    EXPECT_TRUE(near({255, 0, 0, 255}, f.at(50, 50)));
    EXPECT_TRUE(near(kClear, f.at(5, 5)));
}

TEST(RenderFixture, ArtboardBackgroundIsClippedToTheArtboard) {
    // A 50 x 100 artboard in a square frame is centred with bars either side.
    RivWriter w = artboardWriter(50, 100);
    // No parent is given, so the fill belongs to the artboard itself and paints its background.
    w.object("Fill");                                                    // 1: background
    w.object("SolidColor").prop("parentId", 1.0).prop("colorValue", kBlue); // 2
    addRect(w, 0, 0, 0, 120, 40, kRed, 3); // x -60..60 spills past the artboard's 0..50
    // The artboard lands at x 25 to 75 of the frame. (10, 10) is x -15 in its coordinates, inside
    // the red rectangle but outside the artboard; (40, 10) is x 15, on the rectangle; (60, 80) is
    // x 35, below it on the background.
    Frame f = render(w.bytes());
    EXPECT_TRUE(near(kClear, f.at(10, 10))) << "the artboard clips its drawables";
    EXPECT_TRUE(near(kClear, f.at(10, 80))) << "and its background";
    EXPECT_TRUE(near({255, 0, 0, 255}, f.at(40, 10)));
    EXPECT_TRUE(near({0, 0, 255, 255}, f.at(60, 80)));
}

TEST(RenderFixture, StrokeWithoutTransformAffectKeepsItsWidthUnderScale) {
    RivWriter w = artboardWriter();
    w.object("Shape").prop("x", 50.0).prop("y", 50.0).prop("scaleX", 4.0).prop("scaleY", 4.0); // 1
    w.object("Rectangle").prop("parentId", 1.0).prop("width", 20.0).prop("height", 20.0);         // 2
    w.object("Stroke").prop("parentId", 1.0).prop("thickness", 2.0).propBool("transformAffectsStroke", false);
    w.object("SolidColor").prop("parentId", 3.0).prop("colorValue", kGreen);
    Frame f = render(w.bytes());
    // Edge at x = 10 (50 - 4 * 10); a 2-unit stroke covers 9..11 only.
    EXPECT_TRUE(near({0, 255, 0, 255}, f.at(10, 50), 40));
    // Scaled with its shape the stroke would be 8 wide and cover 6 to 14, so this pixel tells the
    // two cases apart.
    EXPECT_TRUE(near(kClear, f.at(13, 50)));
    // The shape has no fill, so its inside keeps the clear colour.
    EXPECT_TRUE(near(kClear, f.at(50, 50)));
}

TEST(RenderFixture, SetterChangesReachTheNextFrame) {
    RivWriter w = artboardWriter();
    addRect(w, 0, 25, 50, 50, 100, kRed, 1);
    auto bytes = w.bytes();
    auto context = kelvara::test::makeCapturingContext();
    auto file = rive::File::import(rive::Span<const uint8_t>(bytes.data(), bytes.size()), context.get());
    auto artboard = file->artboardDefault();
    // The return value tells whether the pass updated anything, which this test relies on three
    // times: true at first, false when repeated, true again after the setter.
    ASSERT_TRUE(artboard->advance(0.0f)) << "the first pass computes everything";
    EXPECT_FALSE(artboard->advance(0.0f)) << "nothing changed, nothing recomputed";
    auto* shape = artboard->resolve(1)->as<rive::Node>();
    // Moves the rectangle from the left half, 0 to 50, to the right half, 50 to 100.
    shape->x(75.0f);
    // Checked before the next pass, while the change is still waiting to be worked in.
    EXPECT_NE(shape->dirt(), 0u) << "the generated setter marks the component";
    EXPECT_TRUE(artboard->advance(0.0f));
    Frame f{kelvara::test::renderArtboard(*context, *artboard, kSize, kSize)};
    // Both sides are probed: the old place must be clear again, as well as the new one filled.
    EXPECT_TRUE(near(kClear, f.at(10, 50)));
    EXPECT_TRUE(near({255, 0, 0, 255}, f.at(90, 50)));
}

} // namespace
