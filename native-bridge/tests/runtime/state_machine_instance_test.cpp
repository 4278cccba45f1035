// State machine instances: inputs, transitions with conditions, triggers,
// exit times and cross-fades, events of states, and pointer listeners.
#include "import_helpers.hpp"
#include "riv_writer.hpp"

#include "rive/animation/layer_state.hpp"
#include "rive/animation/state_machine_instance.hpp"
#include "rive/core_registry.hpp"
#include "rive/event.hpp"
#include "rive/generated/node_base.hpp"

#include <gtest/gtest.h>

namespace {

using kelvara::test::RivWriter;

// Node n (id 1) is keyed by "idle" (x 0) and "go" (x 0 -> 100 over 1 s).
// Layer: Entry -> idle; idle -> go when on (500 ms cross-fade); go -> idle
// when level > 5 after go has played to its end; Any -> go on jump. Entering
// go reports "start"; a press on the artboard toggles on.
std::vector<uint8_t> machineFile() {
    // Order carries meaning here: key frames belong to the keyed property before them, transitions
    // to the state before them, conditions to the transition before them. Ids are positions too,
    // so inserting an object shifts the numbers used further down. Within the artboard, the
    // artboard is 0, the node 1 and the event 2.
    RivWriter writer;
    writer.object("Backboard");
    writer.object("Artboard").prop("name", "A").prop("width", 100.0).prop("height", 100.0);
    writer.object("Node").prop("name", "n").prop("parentId", 0.0);
    writer.object("Event").prop("name", "start").prop("parentId", 0.0);
    writer.object("LinearAnimation").prop("name", "idle").prop("fps", 10.0).prop("duration", 10.0);
    writer.object("KeyedObject").prop("objectId", 1.0);
    writer.object("KeyedProperty").prop("propertyKey", static_cast<double>(rive::NodeBase::xPropertyKey));
    // A single key frame pins x at 0 for as long as idle plays, which gives the cross-fade test a
    // known value to mix from.
    writer.object("KeyFrameDouble").prop("frame", 0.0).prop("value", 0.0);
    writer.object("LinearAnimation").prop("name", "go").prop("fps", 10.0).prop("duration", 10.0);
    writer.object("KeyedObject").prop("objectId", 1.0);
    writer.object("KeyedProperty").prop("propertyKey", static_cast<double>(rive::NodeBase::xPropertyKey));
    writer.object("KeyFrameDouble").prop("frame", 0.0).prop("value", 0.0).prop("interpolationType", 1.0);
    // Frame 10 at 10 fps is 1 s, so x climbs by 100 per second: 25 after 0.25 s, 50 after 0.5 s.
    writer.object("KeyFrameDouble").prop("frame", 10.0).prop("value", 100.0);
    writer.object("StateMachine").prop("name", "sm");
    // Conditions and listener actions refer to inputs by position: on is 0, level is 1, jump is 2.
    writer.object("StateMachineBool").prop("name", "on");
    writer.object("StateMachineNumber").prop("name", "level");
    writer.object("StateMachineTrigger").prop("name", "jump");
    writer.object("StateMachineLayer").prop("name", "layer");
    // stateToId counts the states of this layer in the order written: Entry 0, Any 1, idle 2, go
    // 3, Exit 4. Transitions and conditions are not counted.
    writer.object("EntryState");
    writer.object("StateTransition").prop("stateToId", 2.0);
    writer.object("AnyState");
    writer.object("StateTransition").prop("stateToId", 3.0);
    writer.object("TransitionTriggerCondition").prop("inputId", 2.0);
    // animationId is a separate count over the artboard's animations, so idle is animation 0 but
    // state 2, and go is animation 1 but state 3.
    writer.object("AnimationState").prop("animationId", 0.0);
    writer.object("StateTransition").prop("stateToId", 3.0).prop("duration", 500.0);
    writer.object("TransitionBoolCondition").prop("inputId", 0.0).prop("opValue", 0.0);
    writer.object("AnimationState").prop("animationId", 1.0);
    writer.object("StateMachineFireEvent").prop("eventId", 2.0).prop("occursValue", 0.0);
    writer.object("StateTransition").prop("stateToId", 2.0).prop("flags", 12.0).prop("exitTime", 100.0);
    // The two fives differ in role: opValue selects the "greater than" comparison, value is the
    // threshold that level is compared with.
    writer.object("TransitionNumberCondition").prop("inputId", 1.0).prop("opValue", 5.0).prop("value", 5.0);
    writer.object("ExitState");
    writer.object("StateMachineListenerSingle").prop("targetId", 0.0).prop("listenerTypeValue", 2.0);
    writer.object("ListenerBoolChange").prop("inputId", 0.0).prop("value", 2.0);
    return writer.bytes();
}

// Imports the file afresh for each test, so inputs and layer state never carry over. The machine
// has not been advanced yet when a test body starts, which is why most tests begin with a
// zero-length step to get into idle.
class StateMachineTest : public testing::Test {
protected:
    void SetUp() override {
        file = kelvara::test::importBytes(machineFile());
        ASSERT_NE(file, nullptr);
        artboard = file->artboardAt(0);
        ASSERT_NE(artboard, nullptr);
        machine = artboard->stateMachineAt(0);
        ASSERT_NE(machine, nullptr);
    }

    // Names the states entered during the latest advance only; the next advance replaces the list,
    // so check it before stepping again.
    std::vector<std::string> changes() const {
        std::vector<std::string> names;
        for (size_t i = 0; i < machine->stateChangedCount(); ++i) {
            names.push_back(machine->stateName(machine->stateChangedByIndex(i)));
        }
        return names;
    }
    std::vector<std::string> events() const {
        std::vector<std::string> names;
        for (size_t i = 0; i < machine->reportedEventCount(); ++i) {
            names.push_back(machine->reportedEventAt(i).event->name());
        }
        return names;
    }
    // Reads x back from the artboard instance through the same property key that the animations
    // write, so it shows the mixed result after an advance.
    float x() const { return rive::CoreRegistry::getDouble(*artboard->resolve(1), rive::NodeBase::xPropertyKey); }

    // Members are destroyed in reverse order, so the machine goes before the artboard it was made
    // from, and the file goes last. Keep this order.
    rive::rcp<rive::File> file;
    std::unique_ptr<rive::ArtboardInstance> artboard;
    std::unique_ptr<rive::StateMachineInstance> machine;
};

using Names = std::vector<std::string>;

// A lookup gives null both for an unknown name and for a known name of another kind.
TEST_F(StateMachineTest, InputsAreFoundByNameAndKind) {
    ASSERT_EQ(machine->inputCount(), 3u);
    ASSERT_NE(machine->getBool("on"), nullptr);
    EXPECT_FALSE(machine->getBool("on")->value());
    EXPECT_EQ(machine->getBool("level"), nullptr); // a number, not a bool
    EXPECT_EQ(machine->getNumber("on"), nullptr);
    EXPECT_NE(machine->getTrigger("jump"), nullptr);
    EXPECT_EQ(machine->getTrigger("missing"), nullptr);
}

TEST_F(StateMachineTest, FirstAdvanceEntersTheInitialStateAndConditionsWaitForTheNextStep) {
    EXPECT_TRUE(machine->advanceAndApply(0.0f));
    EXPECT_EQ(changes(), Names{"idle"});
    EXPECT_TRUE(events().empty());

    // Setting an input only marks the machine as needing an advance; the layer moves to go in the
    // following step, even when that step has zero length.
    machine->getBool("on")->value(true);
    EXPECT_TRUE(machine->needsAdvance());
    machine->advanceAndApply(0.0f);
    EXPECT_EQ(changes(), Names{"go"});
    EXPECT_EQ(events(), Names{"start"});

    machine->advanceAndApply(0.1f);
    EXPECT_TRUE(changes().empty());
    EXPECT_TRUE(events().empty()); // reports last one frame
}

TEST_F(StateMachineTest, CrossFadeMixesFromTheOldStateByRealTime) {
    machine->advanceAndApply(0.0f);
    machine->getBool("on")->value(true);
    machine->advanceAndApply(0.0f);
    // go plays while the fade runs: at 0.25 s its x is 25 and its weight 0.25 / 0.5 = 0.5, giving
    // 0 * 0.5 + 25 * 0.5 = 12.5.
    machine->advanceAndApply(0.25f);
    // Half way through the 500 ms fade: idle's 0 and go's 25 at equal weight.
    EXPECT_NEAR(x(), 12.5f, 1e-3f);
    // The fade is now complete at 0.5 s, so x is go's own value, 50, with nothing left of idle.
    machine->advanceAndApply(0.25f);
    EXPECT_NEAR(x(), 50.0f, 1e-3f);
}

TEST_F(StateMachineTest, ExitTimeHoldsTheTransitionUntilTheAnimationEnds) {
    machine->advanceAndApply(0.0f);
    machine->getBool("on")->value(true);
    machine->advanceAndApply(0.0f);
    // The condition on level holds from here on, since 10 > 5, so only the exit time keeps the
    // layer in go.
    machine->getNumber("level")->value(10.0f);
    EXPECT_TRUE(machine->advanceAndApply(0.5f)); // waiting for exit keeps it going
    EXPECT_TRUE(changes().empty());
    machine->getBool("on")->value(false); // else idle chains straight back to go
    // go has now played 0.5 + 0.6 = 1.1 s, past its 1 s length, so the transition may fire.
    machine->advanceAndApply(0.6f);
    EXPECT_EQ(changes(), Names{"idle"});
}

TEST_F(StateMachineTest, TriggerMovesTheLayerOnceAndIsClearedAfterTheStep) {
    machine->advanceAndApply(0.0f);
    machine->getTrigger("jump")->fire();
    machine->advanceAndApply(0.0f);
    EXPECT_EQ(changes(), Names{"go"});
    EXPECT_FALSE(machine->getTrigger("jump")->didFire());
    // With the trigger still set, the transition from Any could be taken again; an empty list
    // shows that one fire moves the layer once.
    machine->advanceAndApply(0.0f);
    EXPECT_TRUE(changes().empty());
}

TEST_F(StateMachineTest, ResetStateReturnsToEntry) {
    machine->advanceAndApply(0.0f);
    machine->getTrigger("jump")->fire();
    machine->advanceAndApply(0.0f);
    // The reset shows up only in the next advance, which leaves Entry again and so reports idle as
    // a change.
    machine->resetState();
    machine->advanceAndApply(0.0f);
    EXPECT_EQ(changes(), Names{"idle"});
}

TEST_F(StateMachineTest, PressOnTheArtboardRunsTheListenerAndMissesOutside) {
    machine->advanceAndApply(0.0f);
    // x 150 lies beyond the artboard's width of 100, so the press misses and on must stay false.
    EXPECT_EQ(machine->pointerDown(150.0f, 50.0f), rive::HitResult::none);
    EXPECT_FALSE(machine->getBool("on")->value());
    EXPECT_EQ(machine->pointerDown(50.0f, 50.0f), rive::HitResult::hit);
    EXPECT_TRUE(machine->getBool("on")->value()); // toggled at once
    EXPECT_TRUE(machine->hitTest(10.0f, 10.0f));
    EXPECT_FALSE(machine->hitTest(-10.0f, 10.0f));
    // A move does not concern a press-only listener.
    EXPECT_EQ(machine->pointerMove(50.0f, 50.0f), rive::HitResult::none);
}

TEST_F(StateMachineTest, HitTesterDecidesForShapeAndLayoutTargets) {
    int asked = 0;
    // The callback refuses every point, so a press that would otherwise hit the artboard comes
    // back as none.
    machine->hitTester([&](const rive::Component&, float, float) {
        ++asked;
        return false;
    });
    EXPECT_EQ(machine->pointerDown(50.0f, 50.0f), rive::HitResult::none);
    // Without this check the test would also pass if the press never reached the callback.
    EXPECT_GT(asked, 0);
}

} // namespace
