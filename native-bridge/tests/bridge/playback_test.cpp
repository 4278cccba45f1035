// Frame timing, playback switches, state-machine inputs, pointer events and
// view-model setters of a file handle, on small files written by the tests.
#include "playback/playback.hpp"
#include "riv_writer.hpp"
#include "handles/rive_file_handle.hpp"
#include "playback/state_machine_inputs.hpp"
#include "playback/view_model_setters.hpp"
#include "import_helpers.hpp"

#include "rive/animation/layer_state.hpp"
#include "rive/core_registry.hpp"
#include "rive/generated/node_base.hpp"
#include "rive/nested_artboard.hpp"
#include "rive/viewmodel/data_context.hpp"
#include "rive/viewmodel/viewmodel_instance_value_runtime.hpp"

#include <gtest/gtest.h>

#include <optional>

#include <chrono>
#include <limits>
#include <memory>
#include <string>

using namespace kelvara::bridge;

namespace {

using kelvara::test::RivWriter;

// Artboard A (100 x 100, view model main with number speed, bool on and a
// nested view model child) with two animations and a machine: Entry -> idle;
// idle -> go when on; Any -> go on jump; a press on the artboard toggles on.
// Artboard B has neither view model nor state machine.
std::vector<uint8_t> playbackFile() {
    RivWriter writer;
    writer.object("Backboard");
    writer.object("ViewModel").prop("name", "main");
    writer.object("ViewModelPropertyNumber").prop("name", "speed");
    writer.object("ViewModelPropertyBoolean").prop("name", "on");
    writer.object("ViewModelInstance").prop("name", "default").prop("viewModelId", 0.0);
    // Property ids count the view model's properties in order: 0 is speed, starting at 1, and 1 is
    // the boolean.
    writer.object("ViewModelInstanceNumber").prop("viewModelPropertyId", 0.0).prop("propertyValue", 1.0);
    writer.object("ViewModelInstanceBoolean").prop("viewModelPropertyId", 1.0);
    // This id ties the artboard to the view model; B is written without it, so selecting B leaves
    // nothing to bind.
    writer.object("Artboard").prop("name", "A").prop("width", 100.0).prop("height", 100.0).prop("viewModelId", 0.0);
    writer.object("LinearAnimation").prop("name", "idle").prop("fps", 10.0).prop("duration", 10.0);
    writer.object("LinearAnimation").prop("name", "go").prop("fps", 10.0).prop("duration", 10.0);
    writer.object("StateMachine").prop("name", "sm");
    writer.object("StateMachineBool").prop("name", "on");
    writer.object("StateMachineNumber").prop("name", "level");
    writer.object("StateMachineTrigger").prop("name", "jump");
    writer.object("StateMachineLayer").prop("name", "layer");
    writer.object("EntryState");
    // States are numbered in the order written: 0 entry, 1 any, 2 idle, 3 go, 4 exit. Inputs have
    // their own count: 0 on, 1 level, 2 jump.
    writer.object("StateTransition").prop("stateToId", 2.0);
    writer.object("AnyState");
    writer.object("StateTransition").prop("stateToId", 3.0);
    writer.object("TransitionTriggerCondition").prop("inputId", 2.0);
    writer.object("AnimationState").prop("animationId", 0.0);
    writer.object("StateTransition").prop("stateToId", 3.0);
    writer.object("TransitionBoolCondition").prop("inputId", 0.0).prop("opValue", 0.0);
    writer.object("AnimationState").prop("animationId", 1.0);
    writer.object("ExitState");
    writer.object("StateMachineListenerSingle").prop("targetId", 0.0).prop("listenerTypeValue", 2.0);
    writer.object("ListenerBoolChange").prop("inputId", 0.0).prop("value", 2.0);
    writer.object("Artboard").prop("name", "B").prop("width", 10.0).prop("height", 10.0);
    // With a single animation, index 0 is valid on B and any higher one is out of range, which the
    // setAnimation test relies on.
    writer.object("LinearAnimation").prop("name", "only");
    return writer.bytes();
}

// "Host" (100 x 100) nests "Counter" in slot (id 1), which plays Counter's
// machine; Host has a machine without layers and an animation "still".
// Counter's machine walks states c0 .. c4 (node n at x 0, 10, .. 40): each
// state reports "step" when entered, and on "step" the machine toggles bool
// b, which takes the next transition at its next new-frame step. So x counts
// the frames Counter's machine has stepped through.
std::vector<uint8_t> nestedCounterFile() {
    RivWriter writer;
    writer.object("Backboard");
    writer.object("Artboard").prop("name", "Host").prop("width", 100.0).prop("height", 100.0);
    // Object ids restart at each artboard, which is itself 0, so the slot is 1 and the machine
    // nested in it has parent 1. The artboardId counts the file's artboards instead, and 1 is
    // Counter.
    writer.object("NestedArtboard").prop("name", "slot").prop("parentId", 0.0).prop("artboardId", 1.0);
    writer.object("NestedStateMachine").prop("parentId", 1.0).prop("animationId", 0.0);
    // The animation has no keys: it lets the host play linearly without moving anything, so a
    // change in the nested artboard comes from its own machine.
    writer.object("LinearAnimation").prop("name", "still").prop("fps", 10.0).prop("duration", 100.0);
    writer.object("StateMachine").prop("name", "host");
    writer.object("Artboard").prop("name", "Counter").prop("width", 50.0).prop("height", 50.0);
    writer.object("Node").prop("name", "n").prop("parentId", 0.0);
    writer.object("Event").prop("name", "step").prop("parentId", 0.0);
    const int xKey = RivWriter::propertyKey("Node", "x");
    for (int i = 0; i < 5; ++i) {
        writer.object("LinearAnimation").prop("name", "c" + std::to_string(i)).prop("fps", 10.0).prop("duration", 10.0);
        writer.object("KeyedObject").prop("objectId", 1.0);
        writer.object("KeyedProperty").prop("propertyKey", static_cast<double>(xKey));
        // One key at frame 0 holds x for as long as the state plays: c3 gives 30. The value
        // therefore names the state, whatever time has passed.
        writer.object("KeyFrameDouble").prop("frame", 0.0).prop("value", 10.0 * i);
    }
    writer.object("StateMachine").prop("name", "counter");
    writer.object("StateMachineBool").prop("name", "b");
    writer.object("StateMachineLayer").prop("name", "layer");
    writer.object("EntryState");
    writer.object("StateTransition").prop("stateToId", 2.0);
    writer.object("AnyState");
    for (int i = 0; i < 5; ++i) {
        writer.object("AnimationState").prop("animationId", static_cast<double>(i));
        writer.object("StateMachineFireEvent").prop("eventId", 2.0).prop("occursValue", 0.0);
        // State c0 has id 2, so the state after number i has id i + 3: from c1 it is 4, which is
        // c2. The condition alternates because each entry flips b; with the same condition
        // throughout, the walk would stop after one transition. The last state has no way on.
        if (i < 4) {
            // c0 -> c1 when b, c1 -> c2 when not b, ...
            writer.object("StateTransition").prop("stateToId", 3.0 + i);
            writer.object("TransitionBoolCondition").prop("inputId", 0.0).prop("opValue", i % 2 == 0 ? 0.0 : 1.0);
        }
    }
    writer.object("ExitState");
    writer.object("StateMachineListenerSingle").prop("targetId", 0.0).prop("listenerTypeValue", 5.0).prop("eventId", 2.0);
    writer.object("ListenerBoolChange").prop("inputId", 0.0).prop("value", 2.0);
    return writer.bytes();
}

// "Host" (100 x 100) nests "Lamp" in slot (id 1), quantized to one step a
// second; its animation "on" keys the slot's NestedBool (id 3) to true.
// Lamp's machine: Entry -> off (node n at x 0) -> lit (x 10) when b.
std::vector<uint8_t> quantizedLampFile() {
    RivWriter writer;
    writer.object("Backboard");
    writer.object("Artboard").prop("name", "Host").prop("width", 100.0).prop("height", 100.0);
    writer.object("NestedArtboard").prop("name", "slot").prop("parentId", 0.0).prop("artboardId", 1.0).prop("quantize", 1.0);
    writer.object("NestedStateMachine").prop("parentId", 1.0).prop("animationId", 0.0);
    // Ids in Host run 0 artboard, 1 slot, 2 nested machine, 3 this input, so its parent is 2 and
    // the keyed object below is 3.
    writer.object("NestedBool").prop("parentId", 2.0).prop("inputId", 0.0);
    writer.object("LinearAnimation").prop("name", "on").prop("fps", 10.0).prop("duration", 100.0);
    writer.object("KeyedObject").prop("objectId", 3.0);
    writer.object("KeyedProperty").prop("propertyKey", static_cast<double>(RivWriter::propertyKey("NestedBool", "nestedValue")));
    writer.object("KeyFrameBool").prop("frame", 0.0).propBool("value", true);
    writer.object("Artboard").prop("name", "Lamp").prop("width", 50.0).prop("height", 50.0);
    writer.object("Node").prop("name", "n").prop("parentId", 0.0);
    // The order fixes the animation ids the states use: 0 holds the node at 0, 1 holds it at 10.
    for (double x : {0.0, 10.0}) {
        writer.object("LinearAnimation").prop("name", x == 0.0 ? "off" : "lit").prop("fps", 10.0).prop("duration", 10.0);
        writer.object("KeyedObject").prop("objectId", 1.0);
        writer.object("KeyedProperty").prop("propertyKey", static_cast<double>(RivWriter::propertyKey("Node", "x")));
        writer.object("KeyFrameDouble").prop("frame", 0.0).prop("value", x);
    }
    writer.object("StateMachine").prop("name", "lamp");
    writer.object("StateMachineBool").prop("name", "b");
    writer.object("StateMachineLayer").prop("name", "layer");
    writer.object("EntryState");
    writer.object("StateTransition").prop("stateToId", 2.0);
    writer.object("AnyState");
    writer.object("AnimationState").prop("animationId", 0.0);
    writer.object("StateTransition").prop("stateToId", 3.0);
    writer.object("TransitionBoolCondition").prop("inputId", 0.0).prop("opValue", 0.0);
    writer.object("AnimationState").prop("animationId", 1.0);
    writer.object("ExitState");
    return writer.bytes();
}

// Reads the steady clock in nanoseconds, the scale of the handle's last frame time. The tests set
// that time back from now instead of sleeping, so it has to match the clock advanceDelta reads.
std::int64_t nowNanos() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Leaves artboard 0 live but selects neither animation nor machine, so a test can check the calls
// without them first. Each test imports its own copy of the file, and no playback state passes
// between tests.
class PlaybackTest : public testing::Test {
protected:
    void SetUp() override {
        const std::vector<uint8_t> bytes = playbackFile();
        handle = std::make_unique<RiveFileHandle>();
        handle->file = kelvara::test::importBytes(bytes);
        ASSERT_NE(handle->file, nullptr);
        ASSERT_TRUE(switchArtboard(handle.get(), 0));
    }

    // Wraps a text as the optional the setters take. The pointer must not be null; a missing name
    // or value is passed as std::nullopt instead.
    static std::optional<std::string> text(const char* value) { return std::string(value); }
    std::string lastError() { return getLastViewModelApplyError(handle.get()); }
    // Names the state entered in the machine's last advance, not the state it rests in, so it is
    // empty after an advance that changed nothing. Looking at the first change is enough with one
    // layer. A machine must be set.
    std::string currentState() {
        const rive::StateMachineInstance& machine = *handle->stateMachine;
        return machine.stateChangedCount() == 0 ? "" : machine.stateName(machine.stateChangedByIndex(0));
    }

    std::unique_ptr<RiveFileHandle> handle;
};

TEST_F(PlaybackTest, FrameStepIsCappedScaledAndGatedByPause) {
    // There is no earlier frame to measure from, so the step is 0.
    EXPECT_FLOAT_EQ(advanceDelta(handle.get()), 0.0f); // first frame
    handle->lastFrameTime = nowNanos() - 30'000'000;
    // The tolerance leaves room for the time that passes between setting the clock back and
    // reading it.
    EXPECT_NEAR(advanceDelta(handle.get()), 0.03f, 0.01f);
    handle->speed = 2.0f;
    handle->lastFrameTime = nowNanos() - 2'000'000'000LL;
    // The gap of 2 s is first capped at 0.1 s and then doubled by the speed. Capping after scaling
    // would give 0.1 here.
    EXPECT_NEAR(advanceDelta(handle.get()), 0.2f, 1e-6f);
    handle->speed = -1.0f;
    handle->lastFrameTime = nowNanos() - 2'000'000'000LL;
    // The cap applies to the elapsed time, so a negative speed keeps its sign: 0.1 times -1.
    EXPECT_NEAR(advanceDelta(handle.get()), -0.1f, 1e-6f);

    pauseAnimation(handle.get());
    handle->lastFrameTime = nowNanos() - 50'000'000;
    EXPECT_FLOAT_EQ(advanceDelta(handle.get()), 0.0f);
    EXPECT_TRUE(handle->hasLastFrameTime); // the clock still moves
    resumeAnimation(handle.get());
    EXPECT_FALSE(handle->paused);
    // The speed is still -1, so an exact 0 means that the frame after a resume measures no time at
    // all, like a first frame.
    EXPECT_FLOAT_EQ(advanceDelta(handle.get()), 0.0f);
    setAnimationSpeed(handle.get(), 0.0f);
    EXPECT_FLOAT_EQ(handle->speed, 0.0f);
    // Null handles are ignored.
    setAnimationSpeed(nullptr, 1.0f);
    pauseAnimation(nullptr);
    resumeAnimation(nullptr);
    advanceCurrentPose(nullptr, 0.1f);
}

TEST_F(PlaybackTest, SetAnimationSwitchesArtboardEvenWhenTheIndexIsOutOfRange) {
    setAnimation(handle.get(), 0, 1);
    ASSERT_NE(handle->animation, nullptr);
    EXPECT_EQ(handle->animation->name(), "go");
    advanceCurrentPose(handle.get(), 0.25f);
    // The step is taken as given: the cap of 0.1 s belongs to advanceDelta, not to the pose. The
    // animation lasts 10 frames at 10 a second, so 0.25 s does not reach its end.
    EXPECT_FLOAT_EQ(handle->animation->time(), 0.25f);

    setAnimation(handle.get(), 1, 5);
    // The two indexes are judged separately: artboard 1 exists and becomes live, while animation 5
    // does not and leaves none selected.
    EXPECT_EQ(handle->artboardIndex, 1);
    EXPECT_EQ(handle->animation, nullptr);
    setAnimation(handle.get(), 7, 0); // no such artboard: nothing changes
    EXPECT_EQ(handle->artboardIndex, 1);
    // The earlier bad index leaves no lasting damage; a valid one on the same artboard selects its
    // animation again.
    setAnimation(handle.get(), 1, 0);
    EXPECT_NE(handle->animation, nullptr);
}

TEST_F(PlaybackTest, SetStateMachineBindsTheDefaultViewModelAndSettles) {
    setStateMachine(handle.get(), 0, 0);
    ASSERT_NE(handle->stateMachine, nullptr);
    EXPECT_EQ(handle->stateMachineIndex, 0);
    EXPECT_FALSE(handle->stateMachine->settlesStepwise());
    EXPECT_NE(handle->viewModel, nullptr);
    // Compares pointers: machine, handle and artboard must share one instance, or a value set
    // through the handle would not reach the others.
    EXPECT_EQ(handle->stateMachine->viewModelInstance(), handle->viewModel->instance());
    ASSERT_NE(handle->artboard->dataContext(), nullptr); // the artboard shares it
    EXPECT_EQ(handle->artboard->dataContext()->viewModelInstance(), handle->viewModel->instance());
    // The step from entry to idle was taken inside setStateMachine; the test has not advanced
    // anything.
    EXPECT_EQ(currentState(), "idle"); // settled with step 0

    setStateMachine(handle.get(), 0, 3); // out of range: runtime kept
    EXPECT_NE(handle->stateMachine, nullptr);
    setAnimation(handle.get(), 0, 0); // the runtime reset clears the binding
    // Checked on the handle and on the artboard, since a context left on either would keep the old
    // instance in use.
    EXPECT_EQ(handle->viewModel, nullptr);
    EXPECT_EQ(handle->artboard->dataContext(), nullptr);
    setStateMachine(handle.get(), 1, 0); // artboard B: no machine, no view model
    EXPECT_EQ(handle->artboardIndex, 1);
    // The machine of artboard A must not survive the switch, even though B has none to put in its
    // place.
    EXPECT_EQ(handle->stateMachine, nullptr);
    EXPECT_EQ(handle->viewModel, nullptr);
    EXPECT_FALSE(bindDefaultViewModelInstance(nullptr));
}

TEST_F(PlaybackTest, InputsTakeEffectAtTheNextFrameButTriggersSettleAtOnce) {
    setStateMachine(handle.get(), 0, 0);
    // Inputs are looked up by name and type together, so a name that exists with another type has
    // no effect and raises nothing.
    setSMInputBool(handle.get(), text("level"), true); // a number: ignored
    setSMInputNumber(handle.get(), text("level"), 7.5f);
    EXPECT_FLOAT_EQ(handle->stateMachine->getNumber("level")->value(), 7.5f);
    setSMInputBool(handle.get(), std::nullopt, true); // null name: nothing
    setSMInputBool(handle.get(), text("on"), true);
    // The value is stored at once, yet the state below stays idle, since transitions are evaluated
    // only when the machine advances.
    EXPECT_TRUE(handle->stateMachine->getBool("on")->value());
    EXPECT_EQ(currentState(), "idle"); // not advanced yet
    // A step of 0 is enough: the transition hangs on the input, not on time.
    advanceCurrentPose(handle.get(), 0.0f);
    EXPECT_EQ(currentState(), "go");

    // Selecting the machine again starts it afresh in idle with its inputs reset, so reaching go
    // below is due to the trigger and not to the boolean set earlier.
    setStateMachine(handle.get(), 0, 0);
    fireSMTrigger(handle.get(), text("jump"));
    // No advance comes between the call and this check, so the trigger settled the machine itself.
    EXPECT_EQ(currentState(), "go");
    fireSMTrigger(nullptr, text("jump"));
}

TEST_F(PlaybackTest, PointerEventsReportHitsAndSettleOnlyOnAHit) {
    EXPECT_EQ(pointerDown(handle.get(), 50.0f, 50.0f), false); // no state machine
    setStateMachine(handle.get(), 0, 0);
    // The artboard is 100 wide, so x 500 lies outside it and the listener that covers the artboard
    // is not hit.
    EXPECT_EQ(pointerDown(handle.get(), 500.0f, 50.0f), false);
    EXPECT_FALSE(handle->stateMachine->getBool("on")->value());
    EXPECT_EQ(pointerDown(handle.get(), 50.0f, 50.0f), true);
    // The press turned the input on, and the settle after the hit took the transition from idle to
    // go without a frame from the host.
    EXPECT_EQ(currentState(), "go"); // toggled and settled
    // The presses so far have left the move clock unset; only a move starts it.
    EXPECT_FALSE(handle->hasPointerEpoch);
    pointerMove(handle.get(), 10.0f, 10.0f);
    EXPECT_TRUE(handle->hasPointerEpoch); // the first move starts the clock
    EXPECT_EQ(pointerUp(nullptr, 0.0f, 0.0f), false);
}

// Positions that are no number or far off, an up without a down, a handle
// without a machine: every pointer call misses, settles nothing and leaves
// the toggle where it was.
TEST_F(PlaybackTest, BadPointerCallsMissAndChangeNothing) {
    using Call = bool (*)(RiveFileHandle*, float, float);
    // The three entry points share a signature, so each is run over the same six positions, 18
    // calls in all.
    const Call calls[] = {pointerDown, pointerMove, pointerUp};
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Each coordinate is not a number or infinite in turn; the last two pairs are finite but far
    // outside the artboard.
    const std::pair<float, float> positions[] = {{nan, 50.0f}, {50.0f, nan}, {inf, 50.0f},
                                                 {50.0f, -inf}, {1e30f, 50.0f}, {-3e38f, 3e38f}};
    for (Call call : calls) {
        EXPECT_EQ(call(nullptr, 50.0f, 50.0f), false);
        EXPECT_EQ(call(handle.get(), 50.0f, 50.0f), false); // no state machine yet
    }
    setStateMachine(handle.get(), 0, 0);
    EXPECT_EQ(pointerUp(handle.get(), 50.0f, 50.0f), false); // up without down: the press listener waits
    for (Call call : calls) {
        for (const auto& [x, y] : positions) {
            EXPECT_EQ(call(handle.get(), x, y), false) << x << ", " << y;
            // Checked after each call, since two wrong toggles would cancel out and look like none
            // by the end.
            EXPECT_FALSE(handle->stateMachine->getBool("on")->value());
        }
    }
    advanceCurrentPose(handle.get(), 0.1f);
    // Empty means this advance changed no state. Had any call above turned the input on, the
    // machine would have gone to go.
    EXPECT_EQ(currentState(), "");
    EXPECT_EQ(pointerDown(handle.get(), 50.0f, 50.0f), true); // and a valid press still works
    EXPECT_EQ(currentState(), "go");
}

TEST_F(PlaybackTest, ViewModelSettersReportTheirFailures) {
    // The artboard is live, but no state machine has been set, so no instance has been bound. This
    // is reported before the property is looked up.
    EXPECT_EQ(setViewModelNumber(handle.get(), text("speed"), 2.0f), false);
    EXPECT_EQ(lastError(), "No ViewModel instance is bound to the active state machine");

    setStateMachine(handle.get(), 0, 0);
    // The property exists as a number. A wrong type and an unknown name share one message, so the
    // text does not tell which it was.
    EXPECT_EQ(setViewModelBool(handle.get(), text("speed"), true), false);
    EXPECT_EQ(lastError(), "ViewModel property 'speed' is missing or is not Boolean");
    EXPECT_EQ(setViewModelBool(handle.get(), std::nullopt, true), false);
    EXPECT_EQ(lastError(), "Missing ViewModel property path");
    // An empty path is refused with the same text as a null one.
    EXPECT_EQ(setViewModelBool(handle.get(), text(""), true), false);
    EXPECT_EQ(lastError(), "Missing ViewModel property path");
    // The missing value is reported although speed is not a string either, so the value is checked
    // before the property's type. The enum setter below does the same.
    EXPECT_EQ(setViewModelString(handle.get(), text("speed"), std::nullopt), false);
    EXPECT_EQ(lastError(), "Missing ViewModel string value");
    EXPECT_EQ(setViewModelEnum(handle.get(), text("speed"), std::nullopt), false);
    EXPECT_EQ(lastError(), "Missing ViewModel enum value");
    EXPECT_EQ(setViewModelColor(handle.get(), text("on"), 0), false);
    EXPECT_EQ(lastError(), "ViewModel property 'on' is missing or is not Color");
    EXPECT_EQ(fireViewModelTrigger(handle.get(), text("on")), false);
    EXPECT_EQ(lastError(), "ViewModel property 'on' is missing or is not Trigger");
    // Without a slash there is no nested artboard to try, so the number setter stops with its own
    // text, which leaves out the name.
    EXPECT_EQ(setViewModelNumber(handle.get(), text("missing"), 1.0f), false);
    EXPECT_EQ(lastError(), "ViewModel property path is not nested and is not Number");
    // The whole path is tried on the bound instance first, then split into child and speed for a
    // nested lookup. The error names both attempts.
    EXPECT_EQ(setViewModelNumber(handle.get(), text("child/speed"), 1.0f), false);
    EXPECT_EQ(lastError(), "ViewModel property 'child/speed' is missing on the active ViewModel and nested "
                           "property 'speed' was not found as Number");

    EXPECT_EQ(setViewModelNumber(handle.get(), text("speed"), 3.0f), true);
    // A success clears the text the failures above left, so a caller reading it later does not see
    // an old error.
    EXPECT_EQ(lastError(), "");
    EXPECT_FLOAT_EQ(handle->viewModel->propertyNumber("speed")->value(), 3.0f);
    EXPECT_EQ(setViewModelBool(handle.get(), text("on"), true), true);
    EXPECT_TRUE(handle->viewModel->propertyBoolean("on")->value());
    EXPECT_EQ(lastError(), "");

    // Handle 0: false and no text.
    EXPECT_EQ(setViewModelBool(nullptr, text("on"), true), false);
    EXPECT_EQ(setViewModelString(nullptr, text("on"), std::nullopt), false);
}

// Settle passes are not new frames: a nested machine steps once per frame in
// every mode of playback, however many passes the host's settle takes.
TEST(NestedStepping, ANestedMachineStepsOncePerFrame) {
    enum class Mode { stateMachine, manualSettle, animation };
    for (Mode mode : {Mode::stateMachine, Mode::manualSettle, Mode::animation}) {
        SCOPED_TRACE(static_cast<int>(mode));
        const std::vector<uint8_t> bytes = nestedCounterFile();
        RiveFileHandle handle;
        handle.file = kelvara::test::importBytes(bytes);
        ASSERT_NE(handle.file, nullptr);
        if (mode == Mode::animation) {
            setAnimation(&handle, 0, 0);
            ASSERT_NE(handle.animation, nullptr);
            // Selecting an animation does not settle the nested machine, so a step of 0 brings it
            // into c0. In the other modes setStateMachine has already done that.
            advanceCurrentPose(&handle, 0.0f);
        } else {
            setStateMachine(&handle, 0, 0);
            ASSERT_NE(handle.stateMachine, nullptr);
            // Switched on after the setup and only for the manual mode, so both machine modes
            // start from the same state and differ just in how they settle.
            handle.stateMachine->settlesStepwise(mode == Mode::manualSettle);
        }
        ASSERT_EQ(handle.artboard->nestedArtboards().size(), 1u);
        const rive::ArtboardInstance* counter = handle.artboard->nestedArtboards()[0]->artboardInstance();
        ASSERT_NE(counter, nullptr);
        // Object 0 is the artboard itself and 1 is the node n. The value is read from the nested
        // instance that plays, and the file's own artboard is left out of it.
        const auto x = [&] { return rive::CoreRegistry::getDouble(*counter->resolve(1), rive::NodeBase::xPropertyKey); };
        // Entering c0 has already flipped b, so the way to c1 is open; x staying at 0 shows that
        // settling did not take it.
        EXPECT_FLOAT_EQ(x(), 0.0f); // entered c0
        // Four frames use up the walk: x is 10, 20, 30, then 40 in c4. If a settle pass counted as
        // a frame, x would run ahead, for instance to 20 after the first.
        for (int frame = 1; frame <= 4; ++frame) {
            advanceCurrentPose(&handle, 0.1f);
            EXPECT_FLOAT_EQ(x(), 10.0f * frame) << "frame " << frame;
        }
    }
}

// Each frame of linear playback is a new frame: a quantized nested artboard
// stays as it is, input changes included, until a whole step has gathered.
TEST(NestedStepping, AQuantizedNestedArtboardWaitsForAWholeStepUnderAnAnimation) {
    const std::vector<uint8_t> bytes = quantizedLampFile();
    RiveFileHandle handle;
    handle.file = kelvara::test::importBytes(bytes);
    ASSERT_NE(handle.file, nullptr);
    setAnimation(&handle, 0, 0);
    ASSERT_NE(handle.animation, nullptr);
    ASSERT_EQ(handle.artboard->nestedArtboards().size(), 1u);
    const rive::ArtboardInstance* lamp = handle.artboard->nestedArtboards()[0]->artboardInstance();
    ASSERT_NE(lamp, nullptr);
    const auto x = [&] { return rive::CoreRegistry::getDouble(*lamp->resolve(1), rive::NodeBase::xPropertyKey); };
    // The step of 0 applies the key at frame 0, so the input is set from the start and what
    // follows shows only how long the nested artboard waits.
    advanceCurrentPose(&handle, 0.0f);
    advanceCurrentPose(&handle, 0.1f);
    // Just 0.1 s of the second has gathered, so the lamp is still off although its input says on.
    EXPECT_FLOAT_EQ(x(), 0.0f);
    // Fourteen more frames bring the total to 1.5 s. That is well past the first whole second, so
    // rounding in the sum of tenths cannot decide the result.
    for (int frame = 0; frame < 14; ++frame) {
        advanceCurrentPose(&handle, 0.1f);
    }
    EXPECT_FLOAT_EQ(x(), 10.0f);
}

TEST(NestedViewModelPath, SplitsAtTheFirstSlashOnly) {
    struct Case {
        const char* path;
        bool splits;
        const char* head;
        const char* leaf;
    };
    // Both parts must be non-empty: a slash at either end is no split. With two slashes the rest
    // stays whole, so a/b/c gives a and b/c.
    for (const Case& c : {Case{"child/speed", true, "child", "speed"}, Case{"a/b/c", true, "a", "b/c"},
                          Case{"/speed", false, "", ""}, Case{"speed/", false, "", ""},
                          Case{"speed", false, "", ""}}) {
        // Both start empty and are expected to be empty after a refused path, so a failed split
        // must not leave half a result behind.
        std::string head = "";
        std::string leaf = "";
        EXPECT_EQ(splitNestedViewModelPath(c.path, head, leaf), c.splits) << c.path;
        EXPECT_EQ(head, c.head) << c.path;
        EXPECT_EQ(leaf, c.leaf) << c.path;
    }
    // A null parent gives null, so a caller without a live artboard can ask without checking
    // first.
    EXPECT_EQ(findNestedArtboardInstance(nullptr, "child"), nullptr);
}

} // namespace
