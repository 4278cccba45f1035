// Path outlines, path composition, path effects and the fit of an artboard
// in a frame.
#include "riv_writer.hpp"

#include "paint/contour_measure.hpp"
#include "paint/path_effects.hpp"
#include "rive/file.hpp"
#include "rive/generated/shapes/paint/trim_path_base.hpp"
#include "rive/math/raw_path.hpp"
#include "rive/renderer.hpp"
#include "shapes/path_outline.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using rive::PathVerb;
using rive::Vec2D;

::testing::AssertionResult samePoint(Vec2D expected, Vec2D actual, float tolerance = 1e-3f) {
    // The axes are compared separately, so a point may be off by the full tolerance in both x and
    // y and still pass. A NaN coordinate makes its comparison false and so counts as a mismatch.
    if (std::fabs(expected.x - actual.x) <= tolerance && std::fabs(expected.y - actual.y) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "expected (" << expected.x << ", " << expected.y << ") got (" << actual.x
                                         << ", " << actual.y << ")";
}

// Both handles sit on the vertex itself, so the edges next to it have no curvature and should come
// out as plain lines. Tests that need a rounded corner pass a radius; the default of zero keeps it
// sharp.
rive::OutlineVertex straight(float x, float y, float radius = 0.0f) {
    rive::OutlineVertex v;
    v.position = v.in = v.out = Vec2D(x, y);
    v.radius = radius;
    return v;
}

TEST(DrawGeometry, SquareCornersGiveLinesAndAClose) {
    rive::RawPath path;
    rive::buildOutline({straight(0, 0), straight(10, 0), straight(10, 10)}, true, path);
    // The closing edge is written as a line of its own before the close verb: three vertices give
    // a move, two lines between them, a third line back to (0, 0), then the close. The open
    // outline below stops after the second line, which leaves three verbs.
    std::vector<PathVerb> expected{PathVerb::move, PathVerb::line, PathVerb::line, PathVerb::line, PathVerb::close};
    EXPECT_EQ(path.verbs(), expected);
    rive::RawPath open;
    rive::buildOutline({straight(0, 0), straight(10, 0), straight(10, 10)}, false, open);
    EXPECT_EQ(open.verbs().size(), 3u);
    rive::RawPath single;
    rive::buildOutline({straight(0, 0)}, true, single);
    EXPECT_TRUE(single.empty()) << "fewer than two vertices draw nothing";
}

TEST(DrawGeometry, RoundedRightAngleUsesTheCircleConstantAndStartsOnTheEntry) {
    // Square 0..20 with radius 5 on every corner, starting at the top-left.
    rive::RawPath path;
    // The outline starts where the first corner's curve begins, not at the vertex. The corner at
    // (0, 0) is entered from the last vertex (0, 20) along the left edge, so with radius 5 the
    // first point is (0, 5) and the curve leaves at (5, 0).
    rive::buildOutline({straight(0, 0, 5), straight(20, 0, 5), straight(20, 20, 5), straight(0, 20, 5)}, true, path);
    // The verbs are asserted before the points are indexed: a move followed by a cubic guarantees
    // the four points read below.
    ASSERT_EQ(path.verbs()[0], PathVerb::move);
    ASSERT_EQ(path.verbs()[1], PathVerb::cubic);
    const auto& pts = path.points();
    EXPECT_TRUE(samePoint({0, 5}, pts[0])) << "entry on the left edge";
    // The controls lie this far from the curve's ends towards the vertex: 0.5523 * 5 is about
    // 2.76, so they sit about 2.24 from the corner, at (0, 2.24) and (2.24, 0). Their tolerance is
    // wider than for the end points because the constant is rounded.
    const float k = 0.5523f * 5.0f;
    EXPECT_TRUE(samePoint({0, 5 - k}, pts[1], 1e-2f));
    EXPECT_TRUE(samePoint({5 - k, 0}, pts[2], 1e-2f));
    EXPECT_TRUE(samePoint({5, 0}, pts[3]));
}

TEST(DrawGeometry, NegativeRadiusTurnsTheCornerInwards) {
    rive::RawPath path;
    // Only the first corner has a radius, and its sign changes the curve's direction but not its
    // reach: the entry and exit are still 5 units from the vertex.
    rive::buildOutline({straight(0, 0, -5), straight(20, 0), straight(20, 20), straight(0, 20)}, true, path);
    const auto& pts = path.points();
    // The scallop's controls bulge towards the square's inside.
    EXPECT_TRUE(samePoint({0, 5}, pts[0]));
    // A corner with radius +5 would have its first control at x = 0 and its second at y = 0, right
    // on the edges. Requiring both to be clearly above zero therefore tells an inward curve from
    // an ordinary rounded one.
    EXPECT_GT(pts[1].x, 0.5f);
    EXPECT_GT(pts[2].y, 0.5f);
    EXPECT_TRUE(samePoint({5, 0}, pts[3]));
}

TEST(DrawGeometry, ReversedContourKeepsPointsAndClosureAndDropsZeroLengthSegments) {
    rive::RawPath source;
    source.moveTo({0, 0});
    source.lineTo({10, 0});
    source.lineTo({10, 0}); // zero length
    source.cubicTo({10, 5}, {5, 10}, {0, 10});
    source.close();
    rive::RawPath forward;
    // Even a plain copy with the identity matrix filters the segments, so the second line to (10,
    // 0) disappears here too and not only when reversing.
    forward.addPath(source, rive::Mat2D());
    std::vector<PathVerb> kept{PathVerb::move, PathVerb::line, PathVerb::cubic, PathVerb::close};
    EXPECT_EQ(forward.verbs(), kept);
    rive::RawPath reversed;
    // The transform and the reversal are checked together. The walk starts at the source's last
    // point, (0, 10), which the translation moves to (1, 10).
    reversed.addPath(source, rive::Mat2D::fromTranslate(1, 0), true);
    std::vector<PathVerb> reversedVerbs{PathVerb::move, PathVerb::cubic, PathVerb::line, PathVerb::close};
    EXPECT_EQ(reversed.verbs(), reversedVerbs);
    const auto& pts = reversed.points();
    EXPECT_TRUE(samePoint({1, 10}, pts[0]));
    // A reversed cubic swaps its two controls: (5, 10) now comes first and gives (6, 10), then
    // (10, 5) gives (11, 5). Left in source order, the curve would keep its ends but change its
    // shape.
    EXPECT_TRUE(samePoint({6, 10}, pts[1]));
    EXPECT_TRUE(samePoint({11, 5}, pts[2]));
    EXPECT_TRUE(samePoint({11, 0}, pts[3]));
    EXPECT_TRUE(samePoint({1, 0}, pts[4]));
}

TEST(DrawGeometry, ContoursMeasureLinesClosingLinesAndCubics) {
    rive::RawPath path;
    path.moveTo({0, 0});
    path.lineTo({30, 0});
    path.lineTo({30, 40});
    path.close(); // closing line of 50
    path.moveTo({100, 100}); // a lone move has no length
    path.moveTo({0, 0});
    path.cubicTo({0, 55.2285f}, {44.7715f, 100}, {100, 100}); // quarter circle, r = 100
    rive::ContourMeasure measure(path);
    // Three moves but two contours: the lone move to (100, 100) adds no entry, so index 1 below is
    // the cubic.
    ASSERT_EQ(measure.contours().size(), 2u);
    // The closing line counts towards the length: 30 + 40 + 50 = 120. Without it the contour would
    // measure 70.
    EXPECT_FLOAT_EQ(measure.contours()[0].length, 120.0f);
    EXPECT_TRUE(measure.contours()[0].closed);
    // A quarter of a circle with radius 100 is 2 * pi * 100 / 4, about 157.08. The margin is there
    // because a cubic only approximates the arc.
    EXPECT_NEAR(measure.contours()[1].length, 157.08f, 0.2f);
}

TEST(DrawGeometry, TrimTakesAFractionOfTheLengthAndFillsClosePieces) {
    rive::RawPath line;
    line.moveTo({0, 0});
    line.lineTo({100, 0});
    kelvara::test::RivWriter writer;
    writer.object("Backboard").object("Artboard").prop("name", "A");
    writer.object("Shape");
    writer.object("Stroke").prop("parentId", 1.0);
    writer.object("TrimPath").prop("parentId", 2.0).prop("start", 0.25).prop("end", 0.5).prop("offset", 1.5)
        .prop("modeValue", 1.0);
    auto bytes = writer.bytes();
    rive::rcp<rive::File> file = rive::File::import(rive::Span<const uint8_t>(bytes.data(), bytes.size()), nullptr);
    ASSERT_TRUE(file);
    // Ids count the artboard's objects in file order, with the artboard as 0: Shape 1, Stroke 2,
    // TrimPath 3. Inserting an object above the trim shifts this id and the parentId values.
    const auto* trim = file->artboard()->resolve(3);
    ASSERT_TRUE(trim != nullptr && trim->is<rive::TrimPath>());
    // offset 1.5 wraps to 0.5: the window 0.75 .. 1.0.
    rive::RawPath stroke = rive::applyPathEffect(*trim->as<rive::Component>(), line, false);
    // On a line of length 100 the window 0.75 to 1.0 is x = 75 to 100. The end at exactly 1.0 must
    // stay at the end of the line; if it wrapped to 0 the result would no longer be this single
    // piece of two points.
    ASSERT_EQ(stroke.points().size(), 2u);
    EXPECT_TRUE(samePoint({75, 0}, stroke.points()[0]));
    EXPECT_TRUE(samePoint({100, 0}, stroke.points()[1]));
    rive::RawPath fill = rive::applyPathEffect(*trim->as<rive::Component>(), line, true);
    EXPECT_EQ(fill.verbs().back(), PathVerb::close);
}

TEST(DrawGeometry, DashesLayOneLengthOfPatternFromTheOffset) {
    rive::RawPath line;
    line.moveTo({0, 0});
    line.lineTo({100, 0});
    kelvara::test::RivWriter writer;
    writer.object("Backboard").object("Artboard").prop("name", "A");
    writer.object("Shape");
    writer.object("Stroke").prop("parentId", 1.0);
    writer.object("DashPath").prop("parentId", 2.0).prop("offset", 5.0); // 3
    writer.object("Dash").prop("parentId", 3.0).prop("length", 10.0);
    writer.object("DashPath").prop("parentId", 2.0);                     // 5: no positive dash
    writer.object("Dash").prop("parentId", 5.0).prop("length", 0.0);
    auto bytes = writer.bytes();
    rive::rcp<rive::File> file = rive::File::import(rive::Span<const uint8_t>(bytes.data(), bytes.size()), nullptr);
    ASSERT_TRUE(file);
    // Ids again follow the file order: the first DashPath is 3 with its Dash as 4, and the second
    // DashPath is 5 with its Dash as 6.
    const auto& dash = *file->artboard()->resolve(3)->as<rive::Component>();
    // The only Dash entry supplies both the drawn length and the gap after it, so the pattern
    // repeats every 20 units. The offset of 5 moves the first dash to x = 5.
    rive::RawPath dashed = rive::applyPathEffect(dash, line, false);
    // Dashes at 5-15, 25-35, ..., 85-95: five moves.
    EXPECT_EQ(std::count(dashed.verbs().begin(), dashed.verbs().end(), PathVerb::move), 5);
    EXPECT_TRUE(samePoint({5, 0}, dashed.points()[0]));
    EXPECT_TRUE(samePoint({15, 0}, dashed.points()[1]));
    EXPECT_EQ(rive::applyPathEffect(dash, line, true).verbs(), line.verbs()) << "fills are not dashed";
    // A pattern without a positive dash gives an empty path for a stroke, not the undashed line.
    EXPECT_TRUE(rive::applyPathEffect(*file->artboard()->resolve(5)->as<rive::Component>(), line, false).empty());
}

TEST(DrawGeometry, AlignmentPlacesTheContentBoxInTheFrame) {
    struct Case {
        rive::Fit fit;
        rive::Alignment alignment;
        rive::Mat2D expected;
    };
    const rive::AABB frame(0, 0, 1000, 400);
    const rive::AABB content(0, 0, 500, 400);
    // The frame is twice as wide as the content and equally high, so the axis scales are 2 and 1.
    // Contain takes the smaller and has 500 units of width to spare, which centring halves to 250.
    // Cover takes the larger, making the content 800 high, and centring the 400 of overflow gives
    // -200. Fill keeps both scales.
    const Case cases[] = {
        {rive::Fit::contain, rive::Alignment::center, rive::Mat2D(1, 0, 0, 1, 250, 0)},
        {rive::Fit::contain, rive::Alignment::topLeft, rive::Mat2D(1, 0, 0, 1, 0, 0)},
        {rive::Fit::fill, rive::Alignment::center, rive::Mat2D(2, 0, 0, 1, 0, 0)},
        {rive::Fit::cover, rive::Alignment::center, rive::Mat2D(2, 0, 0, 2, 0, -200)},
        {rive::Fit::none, rive::Alignment::bottomRight, rive::Mat2D(1, 0, 0, 1, 500, 0)},
        {rive::Fit::scaleDown, rive::Alignment::center, rive::Mat2D(1, 0, 0, 1, 250, 0)},
    };
    for (const Case& c : cases) {
        rive::Mat2D m = rive::computeAlignment(c.fit, c.alignment, frame, content);
        // Slots 0 to 3 hold the scale and skew part and slots 4 and 5 the translation, so the slot
        // in a failure message shows whether the scale or the placement is wrong.
        for (int i = 0; i < 6; ++i) {
            EXPECT_FLOAT_EQ(c.expected[i], m[i]) << "fit " << static_cast<int>(c.fit) << " slot " << i;
        }
    }
}

} // namespace
