// Artboards laid out by their layout components: placement from the styles,
// hidden components, pointer boxes, shapes placed straight in a layout and
// the size of those a layout hugs, when a nested artboard takes the size its
// layout gives it, and hostile nesting.
#include "import_helpers.hpp"
#include "render_helpers.hpp"
#include "riv_writer.hpp"

#include "rive/animation/state_machine_instance.hpp"
#include "rive/artboard_instance.hpp"
#include "rive/file.hpp"
#include "rive/generated/node_base.hpp"
#include "rive/generated/shapes/paint/solid_color_base.hpp"
#include "rive/math/mat2d.hpp"
#include "rive/nested_artboard.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using kelvara::test::RivWriter;

// A 200 x 100 artboard laying out a row, centred both ways with a 10 point
// gap: two 40 x 20 boxes and a hidden 80 x 80 one between them.
std::vector<uint8_t> centredRow() {
    RivWriter w;
    w.object("Backboard");
    w.object("Artboard").prop("name", "Row").prop("width", 200).prop("height", 100).prop("styleId", 1);
    w.object("LayoutComponentStyle").prop("parentId", 0.0).prop("layoutAlignmentType", 4).prop("gapHorizontal", 10)
        .prop("gapHorizontalUnitsValue", 1);                                                             // 1
    w.object("LayoutComponent").prop("name", "first").prop("parentId", 0.0).prop("width", 40).prop("height", 20)
        .prop("styleId", 3);                                                                             // 2
    w.object("LayoutComponentStyle").prop("parentId", 2);                                                // 3
    w.object("LayoutComponent").prop("name", "hidden").prop("parentId", 0.0).prop("width", 80).prop("height", 80)
        .prop("styleId", 5);                                                                             // 4
    w.object("LayoutComponentStyle").prop("parentId", 4).prop("displayValue", 1);                        // 5
    w.object("LayoutComponent").prop("name", "second").prop("parentId", 0.0).prop("width", 40).prop("height", 20)
        .prop("styleId", 7);                                                                             // 6
    w.object("LayoutComponentStyle").prop("parentId", 6);                                                // 7
    return w.bytes();
}

TEST(ArtboardLayout, PlacesComponentsByTheirStylesAndHitsTheirBoxes) {
    auto file = kelvara::test::importBytes(centredRow());
    ASSERT_NE(file, nullptr);
    auto artboard = file->artboardDefault();
    ASSERT_NE(artboard, nullptr);
    artboard->advance(0.0f);
    struct Expected {
        const char* name;
        float x, y;
    };
    // 40 + 10 + 40 = 90 wide, so the row starts at (200 - 90) / 2.
    for (const Expected& e : {Expected{"first", 55, 40}, Expected{"second", 105, 40}}) {
        rive::Mat2D world;
        ASSERT_TRUE(artboard->worldTransform(artboard->find<rive::LayoutComponent>(e.name), world)) << e.name;
        EXPECT_FLOAT_EQ(world[4], e.x) << e.name;
        EXPECT_FLOAT_EQ(world[5], e.y) << e.name;
    }
    const rive::Core* second = artboard->find<rive::LayoutComponent>("second");
    EXPECT_TRUE(artboard->hitTest(second, 106, 41));
    EXPECT_TRUE(artboard->hitTest(second, 144, 59));
    EXPECT_FALSE(artboard->hitTest(second, 146, 41));
    EXPECT_FALSE(artboard->hitTest(artboard->find<rive::LayoutComponent>("hidden"), 100, 50));
}

// An artboard whose origin is its centre lays out from its top-left corner:
// a 40 x 20 box, then a nested artboard layout whose 60 x 40 artboard has
// its origin at its centre too (its content starts there inside its box).
TEST(ArtboardLayout, BoxesStartAtTheArtboardsCornerWhateverItsOrigin) {
    RivWriter w;
    w.object("Backboard");
    w.object("Artboard").prop("name", "Host").prop("width", 200).prop("height", 100).prop("originX", 0.5)
        .prop("originY", 0.5).prop("styleId", 1);
    w.object("LayoutComponentStyle").prop("parentId", 0.0);                                              // 1
    w.object("LayoutComponent").prop("name", "box").prop("parentId", 0.0).prop("width", 40).prop("height", 20)
        .prop("styleId", 3);                                                                             // 2
    w.object("LayoutComponentStyle").prop("parentId", 2);                                                // 3
    w.object("NestedArtboardLayout").prop("parentId", 0.0).prop("artboardId", 1);                        // 4
    w.object("Artboard").prop("name", "Inner").prop("width", 60).prop("height", 40).prop("originX", 0.5)
        .prop("originY", 0.5);
    auto file = kelvara::test::importBytes(w.bytes());
    ASSERT_NE(file, nullptr);
    auto artboard = file->artboardDefault();
    ASSERT_NE(artboard, nullptr);
    artboard->advance(0.0f);
    struct Expected {
        uint32_t id;
        float x, y;
    };
    for (const Expected& e : {Expected{2, -100, -50}, Expected{4, -100 + 40 + 30, -50 + 20}}) {
        rive::Mat2D world;
        ASSERT_TRUE(artboard->worldTransform(artboard->resolve(e.id), world)) << e.id;
        EXPECT_FLOAT_EQ(world[4], e.x) << e.id;
        EXPECT_FLOAT_EQ(world[5], e.y) << e.id;
    }
}

TEST(ArtboardLayout, ShapesStraightInALayoutTakeItsSizeAndKeepTheirPlace) {
    // A 60 x 40 layout at the corner of a 100 x 100 artboard holds a red
    // 10 x 10 rectangle at (20, 10): in every format version it is drawn
    // 60 x 40 from there.
    for (const int minor : {0, 3}) {
        RivWriter w(7, static_cast<uint64_t>(minor));
        w.object("Backboard");
        w.object("Artboard").prop("name", "A").prop("width", 100).prop("height", 100);
        w.object("LayoutComponent").prop("width", 60).prop("height", 40);                           // 1
        w.object("Shape").prop("parentId", 1).prop("x", 20).prop("y", 10);                          // 2
        w.object("Rectangle").prop("parentId", 2).prop("width", 10).prop("height", 10)
            .prop("originX", 0.0).prop("originY", 0.0);                                             // 3
        w.object("Fill").prop("parentId", 2);                                                       // 4
        w.object("SolidColor").prop("parentId", 4).prop("colorValue", double(0xFFFF0000u));         // 5
        const std::vector<uint8_t> bytes = w.bytes();
        auto context = kelvara::test::makeCapturingContext();
        auto file = rive::File::import(rive::Span<const uint8_t>(bytes.data(), bytes.size()), context.get());
        ASSERT_NE(file, nullptr);
        auto artboard = file->artboardDefault();
        artboard->advance(0.0f);
        const std::vector<uint8_t> pixels = kelvara::test::renderArtboard(*context, *artboard, 100, 100);
        ASSERT_EQ(pixels.size(), 100u * 100u * 4u);
        auto red = [&](int x, int y) { return pixels[static_cast<size_t>(y * 100 + x) * 4] > 200; };
        EXPECT_TRUE(red(21, 11)) << minor;
        EXPECT_TRUE(red(75, 45)) << minor;
        EXPECT_FALSE(red(85, 45)) << minor;
        EXPECT_FALSE(red(75, 55)) << minor;
    }
}

// A layout that hugs a lone shape takes the box of the shape's path in the
// shape's own space, turned and scaled as the shape is; where the shape
// sits does not count. A path drawn point by point measures its outline:
// the turning points of its curves, not their control points.
TEST(ArtboardLayout, HugsTheBoxOfTheShapeItHolds) {
    enum class Path { triangle, curve, rectangle };
    struct Case {
        const char* name;
        Path path;
        float rotation, scaleX;
        float width, height;
    };
    constexpr float kQuarterTurn = 1.57079633f;
    const Case cases[] = {
        // Vertices (-18, -1), (18, -1), (0, 32).
        {"triangle", Path::triangle, 0.0f, 1.0f, 36.0f, 33.0f},
        {"scaled triangle", Path::triangle, 0.0f, 2.0f, 72.0f, 33.0f},
        {"turned triangle", Path::triangle, kQuarterTurn, 1.0f, 33.0f, 36.0f},
        // From (0, 0) to (40, 0) by a curve whose control point at (40, 40)
        // pulls it down to y = 3 (1 - t) t^2 40 at t = 2/3.
        {"curve", Path::curve, 0.0f, 1.0f, 40.0f, 160.0f / 9.0f},
        // A 10 x 20 rectangle.
        {"turned rectangle", Path::rectangle, kQuarterTurn, 1.0f, 20.0f, 10.0f},
    };
    for (const Case& c : cases) {
        RivWriter w;
        w.object("Backboard");
        w.object("Artboard").prop("name", "A").prop("width", 100).prop("height", 100).prop("styleId", 1);
        w.object("LayoutComponentStyle").prop("parentId", 0.0);                                          // 1
        w.object("LayoutComponent").prop("name", "hug").prop("parentId", 0.0).prop("width", 5).prop("height", 5)
            .prop("styleId", 3);                                                                         // 2
        w.object("LayoutComponentStyle").prop("parentId", 2).prop("layoutWidthScaleType", 2)
            .prop("layoutHeightScaleType", 2);                                                           // 3
        w.object("Shape").prop("parentId", 2).prop("x", 22.4).prop("y", 7).prop("rotation", c.rotation)
            .prop("scaleX", c.scaleX);                                                                   // 4
        switch (c.path) {
            case Path::triangle:
                w.object("PointsPath").prop("parentId", 4).propBool("isClosed", true);                  // 5
                w.object("StraightVertex").prop("parentId", 5).prop("x", -18).prop("y", -1);
                w.object("StraightVertex").prop("parentId", 5).prop("x", 18).prop("y", -1);
                w.object("StraightVertex").prop("parentId", 5).prop("x", 0.0).prop("y", 32);
                break;
            case Path::curve:
                w.object("PointsPath").prop("parentId", 4).propBool("isClosed", true);                  // 5
                w.object("StraightVertex").prop("parentId", 5).prop("x", 0.0).prop("y", 0.0);
                w.object("CubicDetachedVertex").prop("parentId", 5).prop("x", 40).prop("y", 0.0)
                    .prop("inRotation", kQuarterTurn).prop("inDistance", 40).prop("outDistance", 0.0);
                break;
            case Path::rectangle:
                w.object("Rectangle").prop("parentId", 4).prop("width", 10).prop("height", 20);         // 5
                break;
        }
        auto file = kelvara::test::importBytes(w.bytes());
        ASSERT_NE(file, nullptr) << c.name;
        auto artboard = file->artboardDefault();
        artboard->advance(0.0f);
        const rive::Core* hug = artboard->find<rive::LayoutComponent>("hug");
        float width = 0.0f, height = 0.0f;
        ASSERT_TRUE(artboard->computedValue(hug, rive::NodeBase::computedWidthPropertyKey, width)) << c.name;
        ASSERT_TRUE(artboard->computedValue(hug, rive::NodeBase::computedHeightPropertyKey, height)) << c.name;
        EXPECT_NEAR(width, c.width, 1e-3f) << c.name;
        EXPECT_NEAR(height, c.height, 1e-3f) << c.name;
    }
}

// What Inner's animation keys each frame.
enum class InnerKeys { nothing, colour, position };

// "Host" (300 x 100) lays out a row: box "box" (100 wide) and nested artboard
// "inner" filling the rest, which plays Inner's animation; Host has an empty
// state machine. "Inner" (50 x 50): node "dot" (id 1) and a background fill
// (solid colour id 3); its animation moves the dot or turns the colour from
// frame to frame, or keys nothing.
std::vector<uint8_t> rowWithNestedArtboard(InnerKeys keys) {
    RivWriter w;
    w.object("Backboard");
    w.object("Artboard").prop("name", "Host").prop("width", 300).prop("height", 100).prop("styleId", 1);
    w.object("LayoutComponentStyle").prop("parentId", 0.0);                                              // 1
    w.object("LayoutComponent").prop("name", "box").prop("parentId", 0.0).prop("width", 100).prop("height", 100)
        .prop("styleId", 3);                                                                             // 2
    w.object("LayoutComponentStyle").prop("parentId", 2);                                                // 3
    w.object("NestedArtboardLayout").prop("name", "inner").prop("parentId", 0.0).prop("artboardId", 1)
        .prop("instanceWidthScaleType", 1).prop("instanceHeightScaleType", 1);                          // 4
    w.object("NestedSimpleAnimation").prop("parentId", 4).prop("animationId", 0.0).propBool("isPlaying", true);
    w.object("StateMachine").prop("name", "idle");
    w.object("StateMachineLayer").prop("name", "layer");
    w.object("EntryState");
    w.object("AnyState");
    w.object("ExitState");
    w.object("Artboard").prop("name", "Inner").prop("width", 50).prop("height", 50);
    w.object("Node").prop("name", "dot").prop("parentId", 0.0);                                          // 1
    w.object("Fill").prop("parentId", 0.0);                                                              // 2
    w.object("SolidColor").prop("parentId", 2).prop("colorValue", double(0xFF000000u));                  // 3
    w.object("LinearAnimation").prop("name", "keys").prop("fps", 10).prop("duration", 10);
    if (keys == InnerKeys::position) {
        w.object("KeyedObject").prop("objectId", 1);
        w.object("KeyedProperty").prop("propertyKey", static_cast<double>(rive::NodeBase::xPropertyKey));
        w.object("KeyFrameDouble").prop("frame", 0.0).prop("interpolationType", 1).prop("value", 0.0);
        w.object("KeyFrameDouble").prop("frame", 10).prop("value", 100);
    } else if (keys == InnerKeys::colour) {
        w.object("KeyedObject").prop("objectId", 3);
        w.object("KeyedProperty").prop("propertyKey",
                                       static_cast<double>(rive::SolidColorBase::colorValuePropertyKey));
        w.object("KeyFrameColor").prop("frame", 0.0).prop("interpolationType", 1).prop("value", double(0xFF000000u));
        w.object("KeyFrameColor").prop("frame", 10).prop("value", double(0xFFFFFFFFu));
    }
    return w.bytes();
}

// The host brings a nested artboard up to date in its update only when the
// nested artboard had work of its own at its step (a new colour needs none):
// without any, the size the host's layout gives it waits for its next step.
// A state machine's settle passes step it again within the same frame.
TEST(ArtboardLayout, ANestedArtboardTakesItsLaidOutSizeWhenItIsNextBroughtUpToDate) {
    struct Case {
        const char* label;
        InnerKeys keys;
        bool settled;
        float widthAfterResize;
    };
    for (const Case& c : {Case{"keys nothing", InnerKeys::nothing, false, 200},
                          Case{"keys a colour", InnerKeys::colour, false, 200},
                          Case{"moves a node", InnerKeys::position, false, 150},
                          Case{"settled by a machine", InnerKeys::nothing, true, 150}}) {
        const char* label = c.label;
        auto file = kelvara::test::importBytes(rowWithNestedArtboard(c.keys));
        ASSERT_NE(file, nullptr);
        auto artboard = file->artboardDefault();
        ASSERT_NE(artboard, nullptr);
        auto machine = artboard->stateMachineAt(0);
        ASSERT_NE(machine, nullptr);
        auto frame = [&](float seconds) {
            if (c.settled)
                machine->advanceAndApply(seconds);
            else
                artboard->advance(seconds);
        };
        const rive::ArtboardInstance* inner = artboard->find<rive::NestedArtboard>("inner")->artboardInstance();
        ASSERT_NE(inner, nullptr);
        frame(0.0f);
        EXPECT_FLOAT_EQ(inner->width(), 200.0f) << label;
        EXPECT_FLOAT_EQ(inner->height(), 100.0f) << label;
        artboard->find<rive::LayoutComponent>("box")->width(150);
        frame(0.1f);
        EXPECT_FLOAT_EQ(inner->width(), c.widthAfterResize) << label;
        frame(0.1f);
        EXPECT_FLOAT_EQ(inner->width(), 150.0f) << label;
    }
}

// Ten thousand nested layouts with percentages of content-sized parents lay
// out in bounded time and give finite transforms.
TEST(ArtboardLayout, DeeplyNestedAbsurdLayoutsStayFinite) {
    RivWriter w;
    w.object("Backboard");
    w.object("Artboard").prop("name", "Deep").prop("width", 100).prop("height", 100);
    constexpr int kDepth = 10000;
    for (int i = 0; i < kDepth; ++i) {
        const int layout = 1 + 2 * i;
        w.object("LayoutComponent").prop("parentId", i == 0 ? 0 : layout - 2).prop("width", 110)
            .prop("height", -5).prop("styleId", layout + 1);
        w.object("LayoutComponentStyle").prop("parentId", layout).prop("widthUnitsValue", 2)
            .prop("layoutHeightScaleType", 2).prop("paddingLeft", NAN).prop("paddingLeftUnitsValue", 1)
            .prop("flexWrapValue", 1).prop("aspectRatio", INFINITY);
    }
    auto file = kelvara::test::importBytes(w.bytes());
    ASSERT_NE(file, nullptr);
    auto artboard = file->artboardDefault();
    ASSERT_NE(artboard, nullptr);
    artboard->advance(0.016f);
    // The top of the chain, where the layout engine's depth bound falls, and
    // the bottom.
    for (uint32_t id : {1u, 399u, 401u, 403u, 2u * kDepth - 1u}) {
        rive::Mat2D world;
        ASSERT_TRUE(artboard->worldTransform(artboard->resolve(id), world)) << id;
        for (int k = 0; k < 6; ++k) {
            ASSERT_TRUE(std::isfinite(world[k])) << id;
        }
    }
}

} // namespace
