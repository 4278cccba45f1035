// Blend states driven by a view-model number: the bindable number read just
// before a 1-D state record is its blend value, and the one read just before
// a direct blend animation with source 2 is that animation's mix.
#include "import_helpers.hpp"
#include "riv_writer.hpp"

#include "rive/animation/state_machine_instance.hpp"
#include "rive/artboard_instance.hpp"
#include "rive/core_registry.hpp"
#include "rive/generated/node_base.hpp"
#include "rive/viewmodel/viewmodel_instance.hpp"

#include <gtest/gtest.h>

namespace {

using kelvara::test::RivWriter;

// View model n; node [1]; animation "low" keys x = 0, "high" x = 100; a
// machine whose entry leads to the state written next.
void writeMachineEntry(RivWriter& writer, float n) {
    writer.object("Backboard");
    writer.object("ViewModel").prop("name", "main");
    writer.object("ViewModelPropertyNumber").prop("name", "n");
    writer.object("ViewModelInstance").prop("name", "default").prop("viewModelId", 0.0);
    writer.object("ViewModelInstanceNumber").prop("viewModelPropertyId", 0.0).prop("propertyValue", n);
    writer.object("Artboard").prop("name", "A").prop("width", 100.0).prop("height", 100.0).prop("viewModelId", 0.0);
    writer.object("Node").prop("parentId", 0.0).prop("x", 50.0);
    for (double x : {0.0, 100.0}) {
        writer.object("LinearAnimation").prop("name", x == 0.0 ? "low" : "high");
        writer.object("KeyedObject").prop("objectId", 1.0);
        writer.object("KeyedProperty").prop("propertyKey", static_cast<double>(rive::NodeBase::xPropertyKey));
        writer.object("KeyFrameDouble").prop("frame", 0.0).prop("value", x);
    }
    writer.object("StateMachine").prop("name", "sm");
    writer.object("StateMachineLayer").prop("name", "layer");
    writer.object("EntryState");
    writer.object("StateTransition").prop("stateToId", 1.0);
}

// The machine enters a view-model blend (low at 0, high at 100) fed by n.
std::vector<uint8_t> blendFile(float n) {
    RivWriter writer;
    writeMachineEntry(writer, n);
    writer.object("BindablePropertyNumber");
    writer.object("DataBindContext").prop("propertyKey", 636.0).propBytes("sourcePathIds", {0, 0});
    writer.object("BlendState1DViewModel");
    writer.object("BlendAnimation1D").prop("animationId", 0.0).prop("value", 0.0);
    writer.object("BlendAnimation1D").prop("animationId", 1.0).prop("value", 100.0);
    writer.object("AnyState");
    writer.object("ExitState");
    return writer.bytes();
}

// The same node and animations; the machine enters a direct blend whose
// "high" animation takes its mix (percent) from n, and whose "low" one has a
// constant mix of 0.
std::vector<uint8_t> directBlendFile(float n) {
    RivWriter writer;
    writeMachineEntry(writer, n);
    writer.object("BlendStateDirect");
    writer.object("BindablePropertyNumber");
    writer.object("DataBindContext").prop("propertyKey", 636.0).propBytes("sourcePathIds", {0, 0});
    writer.object("BlendAnimationDirect").prop("animationId", 1.0).prop("blendSource", 2.0);
    writer.object("BlendAnimationDirect").prop("animationId", 0.0).prop("blendSource", 1.0).prop("mixValue", 0.0);
    writer.object("AnyState");
    writer.object("ExitState");
    return writer.bytes();
}

struct Case {
    const char* name;
    float n;
    bool bound;
    float expected;
};

// Plays the machine's first frame, bound to the default instance or not, and
// checks the x that the blended animations leave on object 1.
void expectBoundPose(const std::vector<uint8_t>& bytes, const Case& c) {
    auto file = kelvara::test::importBytes(bytes);
    ASSERT_NE(file, nullptr);
    auto artboard = file->artboardAt(0);
    ASSERT_NE(artboard, nullptr);
    auto machine = artboard->stateMachineAt(0);
    ASSERT_NE(machine, nullptr);
    if (c.bound) {
        machine->bindViewModelInstance(file->createDefaultViewModelInstance(artboard.get()));
    }
    machine->advanceAndApply(0.0f);
    EXPECT_EQ(rive::CoreRegistry::getDouble(*artboard->resolve(1), rive::NodeBase::xPropertyKey), c.expected);
}

TEST(ViewModelBlendState, BlendsByTheBoundNumber) {
    // At either end one animation has the whole mix, so the pose does not
    // depend on how often the blend applied.
    const Case cases[] = {
        {"high end", 100.0f, true, 100.0f},
        {"beyond the high end", 250.0f, true, 100.0f},
        {"low end", 0.0f, true, 0.0f},
        {"unbound reads 0", 100.0f, false, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectBoundPose(blendFile(c.n), c);
    }
}

TEST(ViewModelBlendState, DirectBlendMixesByTheBoundNumber) {
    // Mixes of 0 and 1 only, so the pose does not depend on how often the
    // blend applied.
    const Case cases[] = {
        {"full mix", 100.0f, true, 100.0f},
        {"clamped to a full mix", 250.0f, true, 100.0f},
        {"no mix", 0.0f, true, 50.0f},
        {"unbound keeps its mix of 0", 100.0f, false, 50.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectBoundPose(directBlendFile(c.n), c);
    }
}

} // namespace
