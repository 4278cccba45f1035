// Scrolling through the bridge's pointer events: a drag over a scroll's
// viewport moves its content with the pointer and reports a hit; a press
// alone does not; after the release the frames carry the fling on.
#include "handles/rive_file_handle.hpp"
#include "playback/playback.hpp"
#include "playback/state_machine_inputs.hpp"
#include "riv_writer.hpp"

#include "rive/artboard_instance.hpp"
#include "rive/constraints/scroll_constraint.hpp"
#include "rive/no_op_factory.hpp"

#include <gtest/gtest.h>

#include <memory>

using namespace kelvara::bridge;

namespace {

using kelvara::test::RivWriter;

// A 100 x 100 viewport over a 100 x 400 content column, clamped physics,
// and a state machine without listeners.
std::vector<uint8_t> scrollFile() {
    RivWriter w;
    w.object("Backboard");
    w.object("ClampedScrollPhysics");
    w.object("Artboard").prop("name", "A").prop("width", 100).prop("height", 100).prop("styleId", 1);
    w.object("LayoutComponentStyle").prop("parentId", 0.0);
    w.object("LayoutComponent").prop("name", "viewport").prop("parentId", 0.0).prop("width", 100)
        .prop("height", 100).prop("styleId", 3);
    w.object("LayoutComponentStyle").prop("parentId", 2).prop("flexDirectionValue", 0.0);
    w.object("LayoutComponent").prop("name", "content").prop("parentId", 2).prop("width", 100)
        .prop("height", 400).prop("styleId", 5);
    w.object("LayoutComponentStyle").prop("parentId", 4);
    w.object("ScrollConstraint").prop("name", "scroll").prop("parentId", 4).prop("directionValue", 1)
        .prop("physicsId", 0.0);
    w.object("StateMachine").prop("name", "sm");
    w.object("StateMachineLayer").prop("name", "layer");
    w.object("EntryState");
    w.object("AnyState");
    w.object("ExitState");
    return w.bytes();
}

TEST(PointerScroll, DragMovesTheContentAndTheFramesCarryTheFlingOn) {
    static rive::NoOpFactory factory;
    const std::vector<uint8_t> bytes = scrollFile();
    auto handle = std::make_unique<RiveFileHandle>();
    handle->file = rive::File::import(rive::Span<const uint8_t>(bytes.data(), bytes.size()), &factory);
    ASSERT_NE(handle->file, nullptr);
    ASSERT_TRUE(switchArtboard(handle.get(), 0));
    setStateMachine(handle.get(), 0, 0);
    ASSERT_NE(handle->stateMachine, nullptr);
    auto* scroll = handle->artboard->find<rive::ScrollConstraint>("scroll");
    ASSERT_NE(scroll, nullptr);
    auto contentY = [&] {
        rive::Mat2D world;
        EXPECT_TRUE(handle->artboard->worldTransform(handle->artboard->find<rive::LayoutComponent>("content"), world));
        return world[5];
    };

    EXPECT_EQ(pointerDown(handle.get(), 50.0f, 80.0f), false); // a press alone hits nothing
    EXPECT_EQ(pointerMove(handle.get(), 50.0f, 80.0f), false); // not moved yet
    EXPECT_EQ(pointerMove(handle.get(), 50.0f, 40.0f), true);
    EXPECT_FLOAT_EQ(contentY(), -40.0f); // settled by the hit
    EXPECT_TRUE(scroll->scrollActive());
    EXPECT_EQ(pointerUp(handle.get(), 50.0f, 40.0f), true);
    for (int i = 0; i < 600 && scroll->isMoving(); ++i) {
        advanceCurrentPose(handle.get(), 1.0f / 60.0f);
    }
    EXPECT_FALSE(scroll->isMoving());
    EXPECT_LE(contentY(), -40.0f);
    EXPECT_GE(contentY(), -300.0f);
    EXPECT_FALSE(scroll->scrollActive());
}

} // namespace
