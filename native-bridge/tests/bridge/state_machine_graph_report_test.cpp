// The state-machine graph: hand-built definitions for the shapes real files
// rarely hold (empty slots, odd flags and operators, targets outside the
// layer), and a real file read through an inspector handle.
#include "reports/state_machine_graph_report.hpp"
#include "result_text.hpp"

#include "handles/file_loading.hpp"
#include "handles/rive_file_handle.hpp"

#include "rive/animation/layer_state.hpp"
#include "rive/animation/linear_animation.hpp"
#include "rive/animation/state_machine.hpp"
#include "rive/animation/state_machine_bool.hpp"
#include "rive/animation/state_machine_layer.hpp"
#include "rive/animation/state_machine_number.hpp"
#include "rive/animation/state_transition.hpp"
#include "rive/artboard.hpp"
#include "rive/generated/animation/advanceable_state_base.hpp"
#include "rive/generated/animation/animation_state_base.hpp"
#include "rive/generated/animation/any_state_base.hpp"
#include "rive/generated/animation/blend_animation_1d_base.hpp"
#include "rive/generated/animation/blend_state_1d_input_base.hpp"
#include "rive/generated/animation/entry_state_base.hpp"
#include "rive/generated/animation/exit_state_base.hpp"
#include "rive/generated/animation/scripted_transition_condition_base.hpp"
#include "rive/generated/animation/transition_artboard_condition_base.hpp"
#include "rive/generated/animation/transition_bool_condition_base.hpp"
#include "rive/generated/animation/transition_number_condition_base.hpp"
#include "rive/generated/animation/transition_trigger_condition_base.hpp"
#include "rive/generated/animation/transition_viewmodel_condition_base.hpp"

#include "support/corpus.hpp"
#include "support/strict_json.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

using namespace kelvara::bridge;
using kelvara::test::failureOf;
using kelvara::test::textOf;

namespace {

// Definitions built by hand, owned here as the file would own them.
class HandBuiltMachine : public testing::Test {
protected:
    // Hands out a raw pointer while the fixture keeps ownership in the owned list. Growing that
    // vector moves the smart pointers, not the objects, so pointers returned earlier stay valid
    // until the fixture is destroyed. T has to derive from rive::Core for the push to compile.
    template <typename T> T* make() {
        auto object = std::make_unique<T>();
        T* raw = object.get();
        owned.push_back(std::move(object));
        return raw;
    }

    // The order of calls sets the ids: the first animation added is the one animationId(0) refers
    // to, the second is 1.
    rive::LinearAnimation* animation(const std::string& name) {
        auto* made = make<rive::LinearAnimation>();
        made->name(name);
        artboard.addAnimation(made);
        return made;
    }

    // An input's id is its position in the machine's list, so the order of calls decides which
    // inputId a condition has to use.
    template <typename T> T* input(const std::string& name) {
        auto* made = make<T>();
        made->name(name);
        machine.addInput(made);
        return made;
    }

    // The layer's position in the machine becomes the number after "l" in node and edge ids, so
    // layers have to be added in the order the expected text lists them.
    rive::StateMachineLayer* layer(const std::string& name) {
        auto* made = make<rive::StateMachineLayer>();
        made->name(name);
        machine.addLayer(made);
        return made;
    }

    // The state's slot in its layer becomes the number after "s" in its node id. Empty slots added
    // directly with addState(nullptr) count too.
    template <typename T> T* state(rive::StateMachineLayer* into) {
        auto* made = make<T>();
        into->addState(made);
        return made;
    }

    // The flags go in as a raw bit mask, so a test can set bits that have no reported meaning. The
    // target may be null or belong to another layer; the report then writes an empty toNodeId. The
    // transition's slot in the source state gives the number after "t" in the edge id.
    rive::StateTransition* transition(rive::LayerState* from, rive::LayerState* to, std::uint32_t flags) {
        auto* made = make<rive::StateTransition>();
        made->stateTo(to);
        made->flags(flags);
        from->addTransition(made);
        return made;
    }

    // The operator is set only on classes derived from TransitionValueCondition. The compile-time
    // branch lets trigger conditions, which are not among them, use the same helper; their op
    // argument is ignored.
    template <typename T> T* condition(std::uint32_t inputId, std::uint32_t op) {
        auto* made = make<T>();
        made->inputId(inputId);
        if constexpr (std::is_base_of_v<rive::TransitionValueCondition, T>)
            made->opValue(op);
        return made;
    }

    // The operator is a plain integer, so values outside the known range, such as 9, can be stored
    // as a damaged file might hold them.
    rive::TransitionNumberCondition* number(std::uint32_t inputId, std::uint32_t op, float value) {
        auto* made = condition<rive::TransitionNumberCondition>(inputId, op);
        made->value(value);
        return made;
    }

    // Runs the shared condition writer alone on a fresh stream, with the fixture's machine
    // supplying the input names. Precision counts significant digits: at 6, 1234567 comes out as
    // 1.23457e+06.
    std::string conditionJson(const rive::Core* condition, int precision = 6) {
        quorlin::rive_preview::JsonStream json(quorlin::rive_preview::NonFiniteNumber::null, precision);
        writeConditionJson(json, &machine, condition);
        return json.take();
    }

    // Inputs 0 "On" (bool), 1 an empty slot, 2 "Level" (number).
    void addInputs() {
        input<rive::StateMachineBool>("On");
        // The empty slot still takes id 1, which is why "Level" is input 2. Dropping it would
        // shift the ids used throughout these tests.
        machine.addInput(nullptr);
        input<rive::StateMachineNumber>("Level");
    }

    // Declared ahead of the artboard and the machine so that it is destroyed after them: members
    // go in reverse order, and both hold raw pointers to these objects.
    std::vector<std::unique_ptr<rive::Core>> owned;
    rive::Artboard artboard;
    rive::StateMachine machine;
};

} // namespace

// Builds one machine in which gaps sit between real entries, then compares the complete text. Ids
// come from slot positions rather than from a running count of what is written, so a skipped slot
// has to leave a hole in the numbering.
TEST_F(HandBuiltMachine, WritesEveryKindOfNodeEdgeAndEmptySlot) {
    animation("Idle");
    animation("");
    addInputs();
    machine.name("Machine \"A\"");

    rive::StateMachineLayer* mainLayer = layer("Main");
    rive::LayerState* entry = state<rive::EntryState>(mainLayer);
    // Slot 1 stays empty: no node is written for it, and the Any state after it is still "l0s2".
    mainLayer->addState(nullptr);
    state<rive::AnyState>(mainLayer);
    rive::LayerState* idle = state<rive::AnimationState>(mainLayer);
    idle->as<rive::AnimationState>()->animationId(0);
    // Points at the animation with the empty name. The node then has an empty name and an empty
    // animationName, unlike the next state, which has no animation, falls back to "Animation 5"
    // and omits animationName.
    state<rive::AnimationState>(mainLayer)->animationId(1);
    state<rive::AnimationState>(mainLayer); // no animation: its id stays -1
    rive::LayerState* blend = state<rive::BlendState1DInput>(mainLayer);
    // The two blend animations are left unconfigured because only their number reaches the report,
    // as blendAnimationCount 2.
    blend->addBlendAnimation(make<rive::BlendAnimation1D>());
    blend->addBlendAnimation(make<rive::BlendAnimation1D>());
    state<rive::ExitState>(mainLayer);
    // A state class the report has no type for: it is still listed, as "State 8" of type
    // "Unknown".
    state<rive::AdvanceableState>(mainLayer);

    // Unlike an empty state slot, an empty layer slot is written, as index 1 with an empty name
    // and empty lists. The layer added next is therefore index 2 and its entry state "l2s0".
    machine.addLayer(nullptr);
    rive::StateMachineLayer* other = layer("Other");
    rive::LayerState* otherEntry = state<rive::EntryState>(other);

    // 0x13 is 0x10 + 0x02 + 0x01, which gives pauseOnExit, durationIsPercentage and disabled as
    // true and the other two flags as false.
    rive::StateTransition* routed = transition(entry, idle, 0x13);
    routed->addCondition(condition<rive::TransitionBoolCondition>(0, 0));
    // The empty condition counts towards conditionCount, which is 3, but is not written, so the
    // conditions list holds two entries.
    routed->addCondition(nullptr);
    // Operator 9 has no name and becomes "Unknown". The float nearest to 0.1 is not exact, but at
    // six significant digits it prints as 0.1.
    routed->addCondition(number(2, 9, 0.1f));
    // 0x0C is 0x08 + 0x04, so only enableExitTime is true. The target sits in layer 2 while the
    // source is in layer 0, so toNodeId is empty instead of naming a node outside this layer.
    transition(idle, otherEntry, 0x0C); // bit 3 is not reported
    // Takes transition slot 1 without producing an edge, so the next edge is "l0s3t2".
    idle->addTransition(nullptr);
    rive::StateTransition* untargeted = transition(idle, nullptr, 0x20);
    // Input 1 exists in the list but is null, so the id is kept and the name is written empty.
    untargeted->addCondition(condition<rive::TransitionTriggerCondition>(1, 0));
    untargeted->addCondition(condition<rive::TransitionBoolCondition>(3, 0)); // id == input count

    // The 2 and 1 are only echoed as the artboard and state machine indices; the definitions come
    // from the two objects passed in. The quotes in the machine's name must come out escaped.
    EXPECT_EQ(stateMachineGraphText(artboard, machine, 2, 1),
              "{\"artboardIndex\":2,\"stateMachineIndex\":1,\"stateMachineName\":\"Machine \\\"A\\\"\",\"layers\":["
              "{\"index\":0,\"name\":\"Main\",\"nodes\":["
              "{\"id\":\"l0s0\",\"index\":0,\"name\":\"Entry\",\"type\":\"Entry\"},"
              "{\"id\":\"l0s2\",\"index\":2,\"name\":\"Any\",\"type\":\"Any\"},"
              "{\"id\":\"l0s3\",\"index\":3,\"name\":\"Idle\",\"type\":\"Animation\",\"animationName\":\"Idle\"},"
              "{\"id\":\"l0s4\",\"index\":4,\"name\":\"\",\"type\":\"Animation\",\"animationName\":\"\"},"
              "{\"id\":\"l0s5\",\"index\":5,\"name\":\"Animation 5\",\"type\":\"Animation\"},"
              "{\"id\":\"l0s6\",\"index\":6,\"name\":\"Blend 6\",\"type\":\"Blend\",\"blendAnimationCount\":2},"
              "{\"id\":\"l0s7\",\"index\":7,\"name\":\"Exit\",\"type\":\"Exit\"},"
              "{\"id\":\"l0s8\",\"index\":8,\"name\":\"State 8\",\"type\":\"Unknown\"}],"
              "\"edges\":["
              "{\"id\":\"l0s0t0\",\"fromNodeId\":\"l0s0\",\"toNodeId\":\"l0s3\",\"disabled\":true,\"pauseOnExit\":true,"
              "\"enableExitTime\":false,\"enableEarlyExit\":false,\"durationIsPercentage\":true,\"conditionCount\":3,"
              "\"conditions\":[{\"type\":\"Boolean\",\"inputId\":0,\"inputName\":\"On\",\"operator\":\"Equal\"},"
              "{\"type\":\"Number\",\"inputId\":2,\"inputName\":\"Level\",\"operator\":\"Unknown\",\"value\":0.1}]},"
              "{\"id\":\"l0s3t0\",\"fromNodeId\":\"l0s3\",\"toNodeId\":\"\",\"disabled\":false,\"pauseOnExit\":false,"
              "\"enableExitTime\":true,\"enableEarlyExit\":false,\"durationIsPercentage\":false,\"conditionCount\":0,"
              "\"conditions\":[]},"
              "{\"id\":\"l0s3t2\",\"fromNodeId\":\"l0s3\",\"toNodeId\":\"\",\"disabled\":false,\"pauseOnExit\":false,"
              "\"enableExitTime\":false,\"enableEarlyExit\":true,\"durationIsPercentage\":false,\"conditionCount\":2,"
              "\"conditions\":[{\"type\":\"Trigger\",\"inputId\":1,\"inputName\":\"\"},"
              "{\"type\":\"Boolean\",\"inputId\":3,\"inputName\":\"\",\"operator\":\"Equal\"}]}]},"
              "{\"index\":1,\"name\":\"\",\"nodes\":[],\"edges\":[]},"
              "{\"index\":2,\"name\":\"Other\",\"nodes\":[{\"id\":\"l2s0\",\"index\":0,\"name\":\"Entry\","
              "\"type\":\"Entry\"}],\"edges\":[]}]}");
}

// The layers member has to be present even when there is nothing in it, so a reader can loop over
// it without checking for it first.
TEST_F(HandBuiltMachine, AMachineWithoutLayersHasAnEmptyLayerList) {
    EXPECT_EQ(stateMachineGraphText(artboard, machine, 0, 0),
              "{\"artboardIndex\":0,\"stateMachineIndex\":0,\"stateMachineName\":\"\",\"layers\":[]}");
}

TEST_F(HandBuiltMachine, ConditionsWriteTheMembersTheirClassHas) {
    // Has to run before the conditions are written, or ids 0 and 2 would find no input and their
    // names would come out empty.
    addInputs();
    struct Case {
        const rive::Core* condition;
        const char* expected;
    };
    // With operator 0, used in other tests, the number cases fix the whole mapping: 0 Equal, 1
    // NotEqual, 2 LessThanOrEqual, 3 GreaterThanOrEqual, 4 LessThan, 5 GreaterThan. The largest
    // 32-bit value checks that anything beyond falls to "Unknown". The values also fix the number
    // format at six digits: 0.00001 becomes 1e-05.
    const Case cases[] = {
        {condition<rive::TransitionBoolCondition>(0, 1),
         "{\"type\":\"Boolean\",\"inputId\":0,\"inputName\":\"On\",\"operator\":\"NotEqual\"}"},
        {number(2, 2, -0.5f),
         "{\"type\":\"Number\",\"inputId\":2,\"inputName\":\"Level\",\"operator\":\"LessThanOrEqual\",\"value\":-0.5}"},
        {number(2, 3, 100.0f),
         "{\"type\":\"Number\",\"inputId\":2,\"inputName\":\"Level\",\"operator\":\"GreaterThanOrEqual\","
         "\"value\":100}"},
        {number(2, 4, 0.00001f),
         "{\"type\":\"Number\",\"inputId\":2,\"inputName\":\"Level\",\"operator\":\"LessThan\",\"value\":1e-05}"},
        {number(2, 5, 1234567.0f),
         "{\"type\":\"Number\",\"inputId\":2,\"inputName\":\"Level\",\"operator\":\"GreaterThan\","
         "\"value\":1.23457e+06}"},
        {number(2, 0xFFFFFFFFu, 0.0f),
         "{\"type\":\"Number\",\"inputId\":2,\"inputName\":\"Level\",\"operator\":\"Unknown\",\"value\":0}"},
        {condition<rive::TransitionTriggerCondition>(0, 0),
         "{\"type\":\"Trigger\",\"inputId\":0,\"inputName\":\"On\"}"},
        // Ids past the input list, the unset id (-1) among them.
        {condition<rive::TransitionTriggerCondition>(0xFFFFFFFFu, 0),
         "{\"type\":\"Trigger\",\"inputId\":4294967295,\"inputName\":\"\"}"},
        {make<rive::TransitionViewModelCondition>(), "{\"type\":\"ViewModel\"}"},
        {make<rive::TransitionArtboardCondition>(), "{\"type\":\"ViewModel\"}"},
        {make<rive::ScriptedTransitionCondition>(), "{\"type\":\"Scripted\"}"},
        {make<rive::TransitionCondition>(), "{\"type\":\"Unknown\"}"},
        // An unknown kind still writes what its ancestors give it.
        {condition<rive::TransitionValueCondition>(2, 4),
         "{\"type\":\"Unknown\",\"inputId\":2,\"inputName\":\"Level\",\"operator\":\"LessThan\"}"},
    };
    // Each case gets its own stream, so one condition's output cannot affect the separators of the
    // next.
    for (const Case& c : cases)
        EXPECT_EQ(conditionJson(c.condition), c.expected);
}

TEST_F(HandBuiltMachine, SharedWritersFollowTheCallersStreamAndTiming) {
    addInputs();
    // The same value prints as 1.23457e+06 at the default of six digits. Seven are enough to write
    // it in full, which shows that the writer uses the caller's precision and sets none of its
    // own.
    EXPECT_EQ(conditionJson(number(2, 0, 1234567.0f), 7),
              "{\"type\":\"Number\",\"inputId\":2,\"inputName\":\"Level\",\"operator\":\"Equal\",\"value\":1234567}");

    rive::StateMachineLayer* only = layer("L");
    rive::LayerState* entry = state<rive::EntryState>(only);
    rive::LayerState* exitState = state<rive::ExitState>(only);
    rive::StateTransition* timed = transition(entry, exitState, 0);
    // The two numbers are chosen to differ so that swapped members would show. They are expected
    // back unchanged, 250 and 80, with no conversion of units.
    timed->duration(250);
    timed->exitTime(80);
    quorlin::rive_preview::JsonStream out(quorlin::rive_preview::NonFiniteNumber::null);
    // The last argument asks for timing: duration and exitTime then appear between
    // durationIsPercentage and conditionCount. The graph text in the other tests has neither
    // member.
    writeStateMachineLayerJson(out, artboard, machine, 0, true);
    EXPECT_EQ(out.text(), "{\"index\":0,\"name\":\"L\",\"nodes\":["
                         "{\"id\":\"l0s0\",\"index\":0,\"name\":\"Entry\",\"type\":\"Entry\"},"
                         "{\"id\":\"l0s1\",\"index\":1,\"name\":\"Exit\",\"type\":\"Exit\"}],"
                         "\"edges\":[{\"id\":\"l0s0t0\",\"fromNodeId\":\"l0s0\",\"toNodeId\":\"l0s1\","
                         "\"disabled\":false,\"pauseOnExit\":false,\"enableExitTime\":false,"
                         "\"enableEarlyExit\":false,\"durationIsPercentage\":false,\"duration\":250,\"exitTime\":80,"
                         "\"conditionCount\":0,\"conditions\":[]}]}");
}

// The expected text spells out the five flags in each case, so a bit that also switched on a
// second member would fail. 0x08 is expected to leave them all false.
TEST_F(HandBuiltMachine, EachFlagBitSetsItsOwnMember) {
    struct Case {
        std::uint32_t flags;
        const char* members;
    };
    const Case cases[] = {
        {0x01, "\"disabled\":true,\"pauseOnExit\":false,\"enableExitTime\":false,\"enableEarlyExit\":false,"
               "\"durationIsPercentage\":false"},
        {0x02, "\"disabled\":false,\"pauseOnExit\":false,\"enableExitTime\":false,\"enableEarlyExit\":false,"
               "\"durationIsPercentage\":true"},
        {0x04, "\"disabled\":false,\"pauseOnExit\":false,\"enableExitTime\":true,\"enableEarlyExit\":false,"
               "\"durationIsPercentage\":false"},
        {0x08, "\"disabled\":false,\"pauseOnExit\":false,\"enableExitTime\":false,\"enableEarlyExit\":false,"
               "\"durationIsPercentage\":false"},
        {0x10, "\"disabled\":false,\"pauseOnExit\":true,\"enableExitTime\":false,\"enableEarlyExit\":false,"
               "\"durationIsPercentage\":false"},
        {0x20, "\"disabled\":false,\"pauseOnExit\":false,\"enableExitTime\":false,\"enableEarlyExit\":true,"
               "\"durationIsPercentage\":false"},
    };
    rive::StateMachineLayer* only = layer("L");
    rive::LayerState* entry = state<rive::EntryState>(only);
    rive::LayerState* exitState = state<rive::ExitState>(only);
    // The transitions leave the same state in table order, so case i is the edge "l0s0t" followed
    // by i. The lookup below depends on this.
    for (const Case& c : cases) {
        transition(entry, exitState, c.flags);
    }
    quorlin::rive_preview::JsonStream out(quorlin::rive_preview::NonFiniteNumber::null);
    writeStateMachineLayerJson(out, artboard, machine, 0, false);
    const std::string text = out.text();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // The fragment starts at the edge's id and runs through its last flag, so a match cannot
        // combine the id of one edge with the flags of another. The closing comma makes sure the
        // last value is complete.
        const std::string edge = "{\"id\":\"l0s0t" + std::to_string(i) +
                                 "\",\"fromNodeId\":\"l0s0\",\"toNodeId\":\"l0s1\"," + cases[i].members + ",";
        EXPECT_NE(text.find(edge), std::string::npos) << "flags " << cases[i].flags << ": " << text;
    }
}

namespace {

// Loads a small real file for each test through the inspector path and owns the handle for the
// length of that test. A skip or a fatal failure in SetUp keeps the test body from running, so the
// bodies can use the handle without checking it.
class CorpusGraph : public testing::Test {
protected:
    void SetUp() override {
        // Without the corpus folder the tests count as skipped, not failed, so the suite can run
        // on a machine that lacks it.
        if (kelvara::test::corpusRivDir().empty())
            GTEST_SKIP() << "corpus folder not found under " << kelvara::test::sharedDir().string()
                         << " (set KELVARA_SHARED_DIR): skipping corpus checks";
        const std::string path = (kelvara::test::corpusRivDir() / "unit/light_switch.riv").string();
        FileHandleResult loaded = loadFileForInspector(path);
        // Has to come before value(), which is only meaningful for a successful load.
        ASSERT_TRUE(loaded.ok()) << path;
        handle = std::move(loaded.value());
        ASSERT_NE(handle, nullptr) << path;
    }

    std::unique_ptr<RiveFileHandle> handle;
};

} // namespace

// One machine "Switch" with the bool input "On" and one layer: the states
// Off, On, Any, Entry and Exit, Entry routing on On, and Off and On toggling.
TEST_F(CorpusGraph, ReportsTheLightSwitchMachine) {
    // The test makes no artboard active first: both indices are given in the call, and the graph
    // describes definitions rather than a running machine.
    const auto report = getStateMachineGraphJson(handle.get(), 0, 0);
    ASSERT_TRUE(report.ok());
    // The four transitions of this file have no flags set, so they share one fragment. Any and
    // Exit have no outgoing transitions and appear as nodes without edges.
    const std::string flagsOff = "\"disabled\":false,\"pauseOnExit\":false,\"enableExitTime\":false,"
                                 "\"enableEarlyExit\":false,\"durationIsPercentage\":false";
    const std::string onEqual = "{\"type\":\"Boolean\",\"inputId\":0,\"inputName\":\"On\",\"operator\":\"Equal\"}";
    const std::string onNotEqual =
        "{\"type\":\"Boolean\",\"inputId\":0,\"inputName\":\"On\",\"operator\":\"NotEqual\"}";
    EXPECT_EQ(report.value(),
              "{\"artboardIndex\":0,\"stateMachineIndex\":0,\"stateMachineName\":\"Switch\",\"layers\":["
              "{\"index\":0,\"name\":\"Layer 1\",\"nodes\":["
              "{\"id\":\"l0s0\",\"index\":0,\"name\":\"Off\",\"type\":\"Animation\",\"animationName\":\"Off\"},"
              "{\"id\":\"l0s1\",\"index\":1,\"name\":\"On\",\"type\":\"Animation\",\"animationName\":\"On\"},"
              "{\"id\":\"l0s2\",\"index\":2,\"name\":\"Any\",\"type\":\"Any\"},"
              "{\"id\":\"l0s3\",\"index\":3,\"name\":\"Entry\",\"type\":\"Entry\"},"
              "{\"id\":\"l0s4\",\"index\":4,\"name\":\"Exit\",\"type\":\"Exit\"}],\"edges\":["
              "{\"id\":\"l0s0t0\",\"fromNodeId\":\"l0s0\",\"toNodeId\":\"l0s1\"," +
                  flagsOff + ",\"conditionCount\":1,\"conditions\":[" + onEqual +
                  "]},"
                  "{\"id\":\"l0s1t0\",\"fromNodeId\":\"l0s1\",\"toNodeId\":\"l0s0\"," +
                  flagsOff + ",\"conditionCount\":1,\"conditions\":[" + onNotEqual +
                  "]},"
                  "{\"id\":\"l0s3t0\",\"fromNodeId\":\"l0s3\",\"toNodeId\":\"l0s1\"," +
                  flagsOff + ",\"conditionCount\":1,\"conditions\":[" + onEqual +
                  "]},"
                  "{\"id\":\"l0s3t1\",\"fromNodeId\":\"l0s3\",\"toNodeId\":\"l0s0\"," +
                  flagsOff + ",\"conditionCount\":1,\"conditions\":[" + onNotEqual + "]}]}]}");
}

TEST_F(CorpusGraph, MissingDefinitionsFailWithOneText) {
    // The counts are read from the file so that the first index past the end is tested, whatever
    // the file holds.
    const int artboards = static_cast<int>(handle->file->artboardCount());
    const int machines = static_cast<int>(handle->file->artboard(0)->stateMachineCount());
    // Covers both sides of each range and the extremes of int. The smallest int is written as a
    // subtraction because 2147483648 does not fit in an int literal. A bad artboard index gives
    // the same text as a bad state machine index.
    const struct {
        int artboard;
        int stateMachine;
    } misses[] = {{-1, 0}, {artboards, 0}, {0, -1}, {0, machines}, {-2147483647 - 1, 0}, {0, 2147483647}};
    for (const auto& miss : misses)
        EXPECT_EQ(failureOf(getStateMachineGraphJson(handle.get(), miss.artboard, miss.stateMachine)),
                  "Invalid state machine index")
            << miss.artboard << ", " << miss.stateMachine;

    // A null handle and a handle without a file are reported with the same text as a bad index, so
    // callers cannot tell these cases apart by message.
    EXPECT_EQ(failureOf(getStateMachineGraphJson(nullptr, 0, 0)), "Invalid state machine index");
    RiveFileHandle withoutFile;
    EXPECT_EQ(failureOf(getStateMachineGraphJson(&withoutFile, 0, 0)), "Invalid state machine index");
}

// JSON has no NaN or infinity: the report writes null for them, and stays a
// document a strict reader takes.
TEST_F(HandBuiltMachine, NonFiniteConditionValuesAreWrittenAsNull) {
    addInputs();
    rive::StateMachineLayer* only = layer("L");
    auto* from = state<rive::AnimationState>(only);
    auto* to = state<rive::AnimationState>(only);
    const float values[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity()};
    // Each value gets a transition and a condition of its own, so the report should hold exactly
    // three value members.
    for (float value : values)
        transition(from, to, 0)->addCondition(number(2, 0, value));
    const std::string text = stateMachineGraphText(artboard, machine, 0, 0);
    // A bare nan or inf in the text would make the strict parser throw, so this catches bad
    // numbers anywhere in the document, not only in the conditions.
    EXPECT_NO_THROW(kelvara::test::parseJson(text)) << text;
    std::size_t nulls = 0;
    // The search includes the member name, so a null written for another member would not be
    // counted.
    for (std::size_t at = text.find("\"value\":null"); at != std::string::npos; at = text.find("\"value\":null", at + 1))
        ++nulls;
    EXPECT_EQ(nulls, 3u) << text;
}
