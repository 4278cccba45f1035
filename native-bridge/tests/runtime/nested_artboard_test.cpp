// Nested artboards: what their nested-animation records play advances with
// the host under any playback, nested inputs carry stored, keyed and listener
// values into the nested machine, pointer events reach the nested machine
// through the host's transform, the host's origin and opacity overrides, and
// an artboard swapped in through a bound artboardId plays as one nested from
// the start.
#include "import_helpers.hpp"
#include "riv_writer.hpp"

#include "rive/animation/artboard_stepping.hpp"
#include "rive/animation/linear_animation_instance.hpp"
#include "rive/animation/state_machine_instance.hpp"
#include "rive/core_registry.hpp"
#include "rive/generated/animation/nested_input_base.hpp"
#include "rive/generated/node_base.hpp"
#include "rive/generated/viewmodel/viewmodel_instance_artboard_base.hpp"
#include "rive/nested_artboard.hpp"
#include "rive/viewmodel/viewmodel_instance.hpp"

#include <gtest/gtest.h>

namespace {

// One frame's advance: nested artboards and animation, as a new frame.
constexpr uint32_t kFrameAdvance =
    rive::AdvanceFlag::AdvanceNested | rive::AdvanceFlag::Animate | rive::AdvanceFlag::NewFrame;

using kelvara::test::RivWriter;

// "Host" (200 x 200) places nested artboard "inner" (id 1) at x 100: it plays
// Inner's machine (NestedBool flag = true, NestedNumber level = 7, NestedTrigger
// poke) and Inner's animation "move", and overrides Inner's origin with
// (0.5, 0). Host's animation keys level to 42; Host's machine, on a press on
// its artboard, sets flag false and fires poke.
// "Inner" (50 x 50): node "spin" (id 1) keyed by "move" from x 0 to 100 over
// 1 s; its machine sets level to 99 on a press on its artboard.
std::vector<uint8_t> nestedFile() {
    RivWriter writer;
    writer.object("Backboard");
    writer.object("Artboard").prop("name", "Host").prop("width", 200.0).prop("height", 200.0);
    writer.object("NestedArtboard").prop("name", "inner").prop("parentId", 0.0).prop("artboardId", 1.0).prop("x", 100.0);
    writer.object("NestedStateMachine").prop("parentId", 1.0).prop("animationId", 0.0);
    writer.object("NestedBool").prop("parentId", 2.0).prop("inputId", 0.0).propBool("nestedValue", true);
    writer.object("NestedNumber").prop("parentId", 2.0).prop("inputId", 1.0).prop("nestedValue", 7.0);
    writer.object("NestedTrigger").prop("parentId", 2.0).prop("inputId", 2.0);
    writer.object("NestedSimpleAnimation").prop("parentId", 1.0).prop("animationId", 0.0).propBool("isPlaying", true);
    writer.object("ComponentOrigin").prop("parentId", 1.0).prop("originX", 0.5).prop("originY", 0.0);
    writer.object("LinearAnimation").prop("name", "keys").prop("fps", 10.0).prop("duration", 10.0);
    writer.object("KeyedObject").prop("objectId", 4.0);
    writer.object("KeyedProperty").prop("propertyKey", static_cast<double>(RivWriter::propertyKey("NestedNumber", "nestedValue")));
    writer.object("KeyFrameDouble").prop("frame", 0.0).prop("value", 42.0);
    writer.object("StateMachine").prop("name", "host");
    writer.object("StateMachineListenerSingle").prop("targetId", 0.0).prop("listenerTypeValue", 2.0);
    writer.object("ListenerBoolChange").prop("nestedInputId", 3.0).prop("value", 0.0);
    writer.object("ListenerTriggerChange").prop("nestedInputId", 5.0);
    writer.object("Artboard").prop("name", "Inner").prop("width", 50.0).prop("height", 50.0);
    writer.object("Node").prop("name", "spin").prop("parentId", 0.0);
    writer.object("LinearAnimation").prop("name", "move").prop("fps", 10.0).prop("duration", 10.0);
    writer.object("KeyedObject").prop("objectId", 1.0);
    writer.object("KeyedProperty").prop("propertyKey", static_cast<double>(rive::NodeBase::xPropertyKey));
    writer.object("KeyFrameDouble").prop("frame", 0.0).prop("value", 0.0).prop("interpolationType", 1.0);
    writer.object("KeyFrameDouble").prop("frame", 10.0).prop("value", 100.0);
    writer.object("StateMachine").prop("name", "inner");
    writer.object("StateMachineBool").prop("name", "flag");
    writer.object("StateMachineNumber").prop("name", "level");
    writer.object("StateMachineTrigger").prop("name", "poke");
    writer.object("StateMachineListenerSingle").prop("targetId", 0.0).prop("listenerTypeValue", 2.0);
    writer.object("ListenerNumberChange").prop("inputId", 1.0).prop("value", 99.0);
    return writer.bytes();
}

class NestedArtboardTest : public testing::Test {
protected:
    void SetUp() override {
        file = kelvara::test::importBytes(nestedFile());
        ASSERT_NE(file, nullptr);
        artboard = file->artboardAt(0);
        ASSERT_NE(artboard, nullptr);
        ASSERT_EQ(artboard->nestedArtboards().size(), 1u);
        host = artboard->nestedArtboards()[0];
        ASSERT_NE(host->artboardInstance(), nullptr);
    }

    rive::SMIInput* nested(uint32_t id) const {
        return host->nestedInput(*artboard->resolve(id)->as<rive::NestedInput>());
    }
    bool flag() const { return static_cast<rive::SMIBool*>(nested(3))->value(); }
    float level() const { return static_cast<rive::SMINumber*>(nested(4))->value(); }
    bool poked() const { return static_cast<rive::SMITrigger*>(nested(5))->didFire(); }
    float spinX() const {
        return rive::CoreRegistry::getDouble(*host->artboardInstance()->resolve(1), rive::NodeBase::xPropertyKey);
    }

    rive::rcp<rive::File> file;
    std::unique_ptr<rive::ArtboardInstance> artboard;
    rive::NestedArtboard* host = nullptr;
};

TEST_F(NestedArtboardTest, StoredValuesOverrideTheNestedDefaultsAndKeysReachTheNestedMachine) {
    ASSERT_NE(nested(3), nullptr);
    ASSERT_NE(nested(4), nullptr);
    ASSERT_NE(nested(5), nullptr);
    EXPECT_TRUE(flag());
    EXPECT_EQ(level(), 7.0f);

    auto keys = artboard->animationAt(0);
    keys->advance(0.0f);
    keys->apply(1.0f);
    artboard->advance(0.0f, kFrameAdvance);
    EXPECT_EQ(level(), 42.0f);
}

TEST_F(NestedArtboardTest, NestedAnimationsAdvanceUnderLinearPlaybackAndStopWhilePaused) {
    // The frame flags of linear playback carry no new-frame bit.
    artboard->advance(0.0f, kFrameAdvance);
    EXPECT_FLOAT_EQ(spinX(), 0.0f);
    artboard->advance(0.5f, kFrameAdvance);
    EXPECT_NEAR(spinX(), 50.0f, 1e-3f);

    host->isPaused(true);
    artboard->advance(0.3f, kFrameAdvance);
    EXPECT_NEAR(spinX(), 50.0f, 1e-3f);
    host->isPaused(false);
    host->speed(2.0f);
    artboard->advance(0.1f, kFrameAdvance);
    EXPECT_NEAR(spinX(), 70.0f, 1e-3f);
}

TEST_F(NestedArtboardTest, PointerEventsReachTheNestedMachineThroughTheHostTransform) {
    auto machine = artboard->stateMachineAt(0);
    machine->advanceAndApply(0.0f);
    // Inner's box, origin overridden to (0.5, 0), spans x 75..125 and y 0..50
    // in Host's space. Host's own box listener fires as well.
    struct Case {
        float x, y;
        float level;
    };
    for (const Case& c : {Case{50.0f, 25.0f, 7.0f}, Case{130.0f, 25.0f, 7.0f}, Case{80.0f, 25.0f, 99.0f}}) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(machine->pointerDown(c.x, c.y), rive::HitResult::hit);
        EXPECT_EQ(level(), c.level);
    }
    // The host's listener changed the nested inputs at once.
    EXPECT_FALSE(flag());
    EXPECT_TRUE(poked());
    machine->advanceAndApply(0.1f);
    EXPECT_FALSE(poked());

    // A paused nested artboard takes no pointer events.
    static_cast<rive::SMINumber*>(nested(4))->value(0.0f);
    host->isPaused(true);
    machine->pointerDown(80.0f, 25.0f);
    EXPECT_EQ(level(), 0.0f);

    // Moved to span x 165..215: past Host's edge, a clipping Host keeps the
    // press away from the nested machine.
    host->isPaused(false);
    host->x(190.0f);
    machine->advanceAndApply(0.0f);
    artboard->clip(true);
    machine->pointerDown(205.0f, 25.0f);
    EXPECT_EQ(level(), 0.0f);
    artboard->clip(false);
    machine->pointerDown(205.0f, 25.0f);
    EXPECT_EQ(level(), 99.0f);
}

TEST_F(NestedArtboardTest, OriginOverrideAndHostOpacityReachTheNestedInstance) {
    host->opacity(0.5f);
    artboard->advance(0.0f, kFrameAdvance);
    rive::ArtboardInstance& inner = *host->artboardInstance();
    EXPECT_EQ(inner.originX(), 0.5f);
    EXPECT_FLOAT_EQ(inner.renderOpacity(inner.resolve(1)), 0.5f);
    // The opacity of the host's last update pass is handed down with the
    // next advance.
    host->opacity(0.25f);
    artboard->advance(0.0f, kFrameAdvance);
    EXPECT_FLOAT_EQ(inner.renderOpacity(inner.resolve(1)), 0.5f);
    artboard->advance(0.0f, kFrameAdvance);
    EXPECT_FLOAT_EQ(inner.renderOpacity(inner.resolve(1)), 0.25f);
    // An instance that its own animation moves in the step takes the host's
    // opacity at once.
    host->opacity(0.75f);
    artboard->advance(0.1f, kFrameAdvance);
    EXPECT_GT(spinX(), 0.0f);
    EXPECT_FLOAT_EQ(inner.renderOpacity(inner.resolve(1)), 0.75f);
}

// "Host" (200 x 200, view model "main" with artboard property "board" = 1)
// places nested artboard "slot" (id 1) at x 100, its artboardId bound to
// board. The slot plays machine 0 of whatever it hosts, with NestedNumber
// level (id 3) = 5. Host's machine sets its bool "heard" when the slot
// reports event 1 of the hosted artboard.
// "Plain" (50 x 50): a machine with input level and nothing else.
// "Button" (50 x 50): event "pressed" (id 1); its machine, on a press on its
// artboard, sets level to 99 and reports pressed.
std::vector<uint8_t> swapFile() {
    RivWriter writer;
    writer.object("Backboard");
    writer.object("ViewModel").prop("name", "main");
    writer.object("ViewModelPropertyArtboard").prop("name", "board");
    writer.object("ViewModelInstance").prop("name", "default").prop("viewModelId", 0.0);
    writer.object("ViewModelInstanceArtboard").prop("viewModelPropertyId", 0.0).prop("propertyValue", 1.0);
    writer.object("Artboard").prop("name", "Host").prop("width", 200.0).prop("height", 200.0).prop("viewModelId", 0.0);
    writer.object("NestedArtboard").prop("name", "slot").prop("parentId", 0.0).prop("artboardId", 1.0).prop("x", 100.0);
    writer.object("DataBindContext").prop("propertyKey", static_cast<double>(RivWriter::propertyKey("NestedArtboard", "artboardId"))).propBytes("sourcePathIds", {0, 0});
    writer.object("NestedStateMachine").prop("parentId", 1.0).prop("animationId", 0.0);
    writer.object("NestedNumber").prop("parentId", 2.0).prop("inputId", 0.0).prop("nestedValue", 5.0);
    writer.object("StateMachine").prop("name", "host");
    writer.object("StateMachineBool").prop("name", "heard");
    writer.object("StateMachineListenerSingle").prop("targetId", 1.0).prop("listenerTypeValue", 5.0).prop("eventId", 1.0);
    writer.object("ListenerBoolChange").prop("inputId", 0.0).prop("value", 1.0);
    writer.object("Artboard").prop("name", "Plain").prop("width", 50.0).prop("height", 50.0);
    writer.object("StateMachine").prop("name", "plain");
    writer.object("StateMachineNumber").prop("name", "level");
    writer.object("Artboard").prop("name", "Button").prop("width", 50.0).prop("height", 50.0);
    writer.object("Event").prop("name", "pressed").prop("parentId", 0.0);
    writer.object("StateMachine").prop("name", "button");
    writer.object("StateMachineNumber").prop("name", "level");
    writer.object("StateMachineListenerSingle").prop("targetId", 0.0).prop("listenerTypeValue", 2.0);
    writer.object("ListenerNumberChange").prop("inputId", 0.0).prop("value", 99.0);
    writer.object("ListenerFireEvent").prop("eventId", 1.0);
    return writer.bytes();
}

TEST(NestedArtboardSwap, ASwappedInArtboardTakesPointersInputsAndReportsEventsToTheHost) {
    auto file = kelvara::test::importBytes(swapFile());
    ASSERT_NE(file, nullptr);
    auto artboard = file->artboardAt(0);
    ASSERT_NE(artboard, nullptr);
    ASSERT_EQ(artboard->nestedArtboards().size(), 1u);
    rive::NestedArtboard& slot = *artboard->nestedArtboards()[0];
    auto machine = artboard->stateMachineAt(0);
    auto viewModel = file->createDefaultViewModelInstance(artboard.get());
    ASSERT_NE(viewModel, nullptr);
    machine->bindViewModelInstance(viewModel);
    machine->advanceAndApply(0.0f);
    ASSERT_NE(slot.artboardInstance(), nullptr);
    EXPECT_EQ(slot.artboardInstance()->name(), "Plain");
    auto level = [&] {
        auto* input = dynamic_cast<rive::SMINumber*>(slot.nestedInput(*artboard->resolve(3)->as<rive::NestedInput>()));
        return input != nullptr ? input->value() : -1.0f;
    };
    auto heard = [&] { return machine->getBool("heard")->value(); };
    EXPECT_EQ(level(), 5.0f);

    viewModel->propertyValue("board")->as<rive::ViewModelInstanceArtboardBase>()->propertyValue(2);
    machine->advanceAndApply(0.1f);
    ASSERT_NE(slot.artboardInstance(), nullptr);
    ASSERT_EQ(slot.artboardInstance()->name(), "Button");
    // The stored nested value reaches the new machine.
    EXPECT_EQ(level(), 5.0f);
    // Button spans x 100..150 in Host's space.
    EXPECT_EQ(machine->pointerDown(50.0f, 25.0f), rive::HitResult::none);
    EXPECT_EQ(level(), 5.0f);
    EXPECT_EQ(machine->pointerDown(110.0f, 25.0f), rive::HitResult::hit);
    EXPECT_EQ(level(), 99.0f);
    EXPECT_FALSE(heard());
    // Button's machine handles its event on its next step, and the host
    // hears it.
    machine->advanceAndApply(0.1f);
    EXPECT_TRUE(heard());

    // Swapped back, Plain's machine plays and Button's is gone.
    viewModel->propertyValue("board")->as<rive::ViewModelInstanceArtboardBase>()->propertyValue(1);
    machine->advanceAndApply(0.1f);
    EXPECT_EQ(slot.artboardInstance()->name(), "Plain");
    EXPECT_EQ(level(), 5.0f);
    machine->pointerDown(110.0f, 25.0f);
    EXPECT_EQ(level(), 5.0f);
}

} // namespace
