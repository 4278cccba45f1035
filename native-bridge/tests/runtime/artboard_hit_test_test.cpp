// Point-in-shape tests of an artboard: the filled outline in world space,
// curves included, for shapes and their paths, hit when it covers the 4 x 4
// box around the point within the shape's bounds; hidden ancestors and
// clipping layouts exclude hits; nothing else is hit.
#include "import_helpers.hpp"
#include "riv_writer.hpp"

#include "rive/artboard_instance.hpp"
#include "rive/file.hpp"
#include "rive/math/mat2d.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using kelvara::test::RivWriter;

TEST(ArtboardHitTest, FilledOutlinesInWorldSpace) {
    RivWriter w;
    // 1 a node moved 100 right holding 2 a circle shape with 3 its ellipse;
    // 4 a shape of two boxes (5, 6); 7 a shape without paths.
    w.object("Backboard");
    w.object("Artboard").prop("name", "A").prop("width", 200.0).prop("height", 200.0);
    w.object("Node").prop("name", "moved").prop("x", 100.0);
    w.object("Shape").prop("name", "circle").prop("parentId", 1.0).prop("x", 50.0).prop("y", 50.0);
    w.object("Ellipse").prop("parentId", 2.0).prop("width", 20.0).prop("height", 20.0);
    w.object("Shape").prop("name", "two boxes").prop("x", 20.0).prop("y", 20.0);
    w.object("Rectangle").prop("parentId", 4.0).prop("width", 10.0).prop("height", 10.0);
    w.object("Rectangle").prop("parentId", 4.0).prop("x", 30.0).prop("width", 10.0).prop("height", 10.0);
    w.object("Shape").prop("name", "empty").prop("x", 20.0).prop("y", 20.0);
    const std::vector<uint8_t> bytes = w.bytes();
    rive::rcp<rive::File> file = kelvara::test::importBytes(bytes);
    ASSERT_NE(file, nullptr);
    std::unique_ptr<rive::ArtboardInstance> artboard = file->artboardAt(0);
    ASSERT_NE(artboard, nullptr);
    const auto& objects = artboard->objects();

    struct Case {
        std::size_t id;
        float x;
        float y;
        bool hit;
    };
    const Case cases[] = {
        {2, 150.0f, 50.0f, true},   // the circle's centre, under the moved parent
        {2, 158.0f, 50.0f, true},   // inside the curve
        {2, 158.0f, 58.0f, true},   // just outside the curve: the 4 x 4 box around it is covered
        {2, 160.0f, 60.0f, false},  // corner of its bounds, the curve more than 2 away
        {2, 161.0f, 50.0f, false},  // 1 right of the curve, outside its bounds
        {2, 50.0f, 50.0f, false},   // where it would be without the parent
        {3, 150.0f, 50.0f, true},   // the path itself
        {4, 20.0f, 20.0f, true},    // first box
        {4, 35.0f, 20.0f, false},   // between the boxes
        {4, 26.0f, 20.0f, true},    // 1 right of the first box, inside the shape's bounds
        {4, 50.0f, 24.0f, true},    // second box
        {7, 20.0f, 20.0f, false},   // a shape without paths
        {1, 100.0f, 0.0f, false},   // a node
        {0, 10.0f, 10.0f, false},   // the artboard
    };
    for (const Case& c : cases)
        EXPECT_EQ(artboard->hitTest(objects[c.id], c.x, c.y), c.hit)
            << "object " << c.id << " at " << c.x << ", " << c.y;
    EXPECT_FALSE(artboard->hitTest(nullptr, 0.0f, 0.0f));
}

TEST(ArtboardHitTest, HiddenAncestorsAndClippingLayoutsExcludeHits) {
    RivWriter w;
    // 1 a clipping layout 50 x 50 holding 2 a shape with 3 a 100 x 100 box
    // centred on the layout's corner; 4 a hidden layout holding 5 a shape
    // with 6 a box; 7 a layout that does not clip holding 8 a shape, 9 a box.
    w.object("Backboard");
    w.object("Artboard").prop("name", "A").prop("width", 400.0).prop("height", 400.0);
    w.object("LayoutComponent").prop("width", 50.0).prop("height", 50.0).propBool("clip", true);
    w.object("Shape").prop("parentId", 1.0);
    w.object("Rectangle").prop("parentId", 2.0).prop("width", 100.0).prop("height", 100.0);
    w.object("LayoutComponent").prop("x", 200.0).prop("width", 50.0).prop("height", 50.0).prop("drawableFlags", 1.0);
    w.object("Shape").prop("parentId", 4.0).prop("x", 25.0).prop("y", 25.0);
    w.object("Rectangle").prop("parentId", 5.0).prop("width", 20.0).prop("height", 20.0);
    w.object("LayoutComponent").prop("y", 200.0).prop("width", 50.0).prop("height", 50.0);
    w.object("Shape").prop("parentId", 7.0);
    w.object("Rectangle").prop("parentId", 8.0).prop("width", 100.0).prop("height", 100.0);
    const std::vector<uint8_t> bytes = w.bytes();
    rive::rcp<rive::File> file = kelvara::test::importBytes(bytes);
    ASSERT_NE(file, nullptr);
    std::unique_ptr<rive::ArtboardInstance> artboard = file->artboardAt(0);
    ASSERT_NE(artboard, nullptr);
    const auto& objects = artboard->objects();
    // The layout places the boxes; points are taken from where they landed.
    auto at = [&](std::size_t id) {
        rive::Mat2D world;
        EXPECT_TRUE(artboard->worldTransform(objects[id], world)) << "object " << id;
        return rive::Vec2D(world[4], world[5]);
    };
    const rive::Vec2D clip = at(1), clipped = at(2), hiddenShape = at(5), open = at(7), unclipped = at(8);
    ASSERT_LE(clipped.x - 50.0f, clip.x - 10.0f);
    EXPECT_TRUE(artboard->hitTest(objects[2], clip.x + 10.0f, clip.y + 10.0f));    // inside the clip
    EXPECT_FALSE(artboard->hitTest(objects[2], clip.x - 10.0f, clip.y - 10.0f));   // drawn outside the clip
    EXPECT_FALSE(artboard->hitTest(objects[5], hiddenShape.x, hiddenShape.y));     // under a hidden layout
    ASSERT_LE(unclipped.x - 50.0f, open.x - 10.0f);
    EXPECT_TRUE(artboard->hitTest(objects[8], open.x - 10.0f, open.y - 10.0f));    // no clip: the whole box
}

} // namespace
