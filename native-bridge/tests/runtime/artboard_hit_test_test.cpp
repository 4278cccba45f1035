// Point-in-shape tests of an artboard: the filled outline in world space,
// curves included, for shapes and their paths; nothing else is hit.
#include "riv_writer.hpp"

#include "rive/artboard_instance.hpp"
#include "rive/file.hpp"
#include "rive/no_op_factory.hpp"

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
    rive::NoOpFactory factory;
    rive::rcp<rive::File> file = rive::File::import(rive::Span<const uint8_t>(bytes.data(), bytes.size()), &factory);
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
        {2, 158.0f, 58.0f, false},  // inside the box, outside the curve
        {2, 50.0f, 50.0f, false},   // where it would be without the parent
        {3, 150.0f, 50.0f, true},   // the path itself
        {4, 20.0f, 20.0f, true},    // first box
        {4, 35.0f, 20.0f, false},   // between the boxes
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

} // namespace
