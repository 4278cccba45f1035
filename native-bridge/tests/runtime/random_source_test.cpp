// A file's random source: formula draws and random transitions take their
// values from it, while the formula's random mode still decides when a draw
// is made; draws outside [0, 1) are kept inside.
#include "import_helpers.hpp"
#include "riv_writer.hpp"

#include "rive/animation/state_machine_instance.hpp"
#include "rive/core_registry.hpp"
#include "rive/file.hpp"
#include "rive/generated/node_base.hpp"
#include "rive/viewmodel/viewmodel_instance.hpp"
#include "rive/viewmodel/viewmodel_instance_value_runtime.hpp"
#include "rive/viewmodel/viewmodel_runtime.hpp"

#include <gtest/gtest.h>

#include <deque>
#include <memory>

namespace {

using kelvara::test::RivWriter;

// A small file is built in memory and driven by a source whose draws each test scripts and whose
// calls are counted. SetUp imports the file and installs the source before the artboard and its
// machine are made. A test then queues draws, advances the machine and reads the node's position
// or the state entered. The queue and the counter are shared between the source's lambda and the
// test, so draws must be queued before the advance that takes them. The formula's tokens are
// written in reading order, from the input to the closing parenthesis.
void formula(RivWriter& writer, double randomMode) {
    // input + random(10, 100)
    writer.object("DataConverterFormula").prop("randomModeValue", randomMode);
    writer.object("FormulaTokenInput");
    writer.object("FormulaTokenOperation").prop("operationType", 0.0);
    writer.object("FormulaTokenFunction").prop("functionType", 16.0);
    writer.object("FormulaTokenValue").prop("operationValue", 10.0);
    writer.object("FormulaTokenArgumentSeparator");
    writer.object("FormulaTokenValue").prop("operationValue", 100.0);
    writer.object("FormulaTokenParenthesisClose");
}

// View model main: n. Node s (id 1): x = n + random(10, 100) drawn again
// when n changes (converter 0), y the same drawn once per bind (converter
// 1). Layer: Entry (random) -> "left" (weight 1) or "right" (weight 3).
std::vector<uint8_t> randomFile() {
    RivWriter writer;
    writer.object("Backboard");
    // Converters are numbered in file order, so these two calls become 0 and 1, the ids the binds
    // below use. Swapping them would swap which axis draws again.
    formula(writer, 2.0);
    formula(writer, 0.0);
    writer.object("ViewModel").prop("name", "main");
    writer.object("ViewModelPropertyNumber").prop("name", "n");
    writer.object("ViewModelInstance").prop("name", "default").prop("viewModelId", 0.0);
    writer.object("ViewModelInstanceNumber").prop("viewModelPropertyId", 0.0).prop("propertyValue", 0.0);
    writer.object("Artboard").prop("name", "A").prop("width", 100.0).prop("height", 100.0).prop("viewModelId", 0.0);
    writer.object("Node").prop("name", "s").prop("parentId", 0.0);
    // Both binds read the same source path, so a change of n reaches x and y alike; only the
    // converter's mode decides whether that change takes a new draw.
    writer.object("DataBindContext").prop("propertyKey", static_cast<double>(rive::NodeBase::xPropertyKey)).prop("converterId", 0.0).propBytes("sourcePathIds", {0, 0});
    writer.object("DataBindContext").prop("propertyKey", static_cast<double>(rive::NodeBase::yPropertyKey)).prop("converterId", 1.0).propBytes("sourcePathIds", {0, 0});
    writer.object("LinearAnimation").prop("name", "left").prop("fps", 10.0).prop("duration", 10.0);
    writer.object("LinearAnimation").prop("name", "right").prop("fps", 10.0).prop("duration", 10.0);
    writer.object("StateMachine").prop("name", "sm");
    writer.object("StateMachineLayer").prop("name", "layer");
    writer.object("EntryState").prop("flags", 1.0);
    // States are numbered within the layer in file order: Entry 0, Any 1, then the two animation
    // states 2 and 3. Adding a state before them would shift these targets.
    writer.object("StateTransition").prop("stateToId", 2.0).prop("randomWeight", 1.0);
    writer.object("StateTransition").prop("stateToId", 3.0).prop("randomWeight", 3.0);
    writer.object("AnyState");
    writer.object("AnimationState").prop("animationId", 0.0);
    writer.object("AnimationState").prop("animationId", 1.0);
    writer.object("ExitState");
    return writer.bytes();
}

class RandomSourceTest : public testing::Test {
protected:
    void SetUp() override {
        file = kelvara::test::importBytes(randomFile());
        ASSERT_NE(file, nullptr);
        file->randomSource([this] {
            ++drawn;
            // An empty queue gives 0 but is still counted, so a draw the test did not expect shows
            // up in drawn.
            const float draw = draws.empty() ? 0.0f : draws.front();
            if (!draws.empty())
                draws.pop_front();
            return draw;
        });
        artboard = file->artboardAt(0);
        ASSERT_NE(artboard, nullptr);
        machine = artboard->stateMachineAt(0);
        ASSERT_NE(machine, nullptr);
    }
    float number(int key) const { return rive::CoreRegistry::getDouble(*artboard->resolve(1), key); }
    // Gives the name only when exactly one state was entered; none or several give an empty
    // string, which matches no expected state.
    std::string entered() const {
        return machine->stateChangedCount() == 1 ? machine->stateName(machine->stateChangedByIndex(0)) : "";
    }

    // Members are destroyed in reverse order, so the machine goes before its artboard and the
    // artboard before the file.
    rive::rcp<rive::File> file;
    std::unique_ptr<rive::ArtboardInstance> artboard;
    std::unique_ptr<rive::StateMachineInstance> machine;
    std::deque<float> draws;
    int drawn = 0;
};

TEST_F(RandomSourceTest, FormulasDrawFromTheSourceOnlyWhenTheirModeDraws) {
    // The first three draws serve the first advance. They are equal, so the test doesn't depend on
    // who draws first; the 2 is left for the redraw.
    draws = {0.5f, 0.5f, 0.5f, 2.0f};
    auto instance = file->createDefaultViewModelInstance(artboard.get());
    ASSERT_NE(instance, nullptr);
    machine->bindViewModelInstance(instance);
    machine->advanceAndApply(0.0f);
    // n is 0 and the draw 0.5, so both formulas give 0 + 10 + 0.5 * 90 = 55.
    EXPECT_FLOAT_EQ(number(rive::NodeBase::xPropertyKey), 55.0f);
    EXPECT_FLOAT_EQ(number(rive::NodeBase::yPropertyKey), 55.0f);
    EXPECT_EQ(drawn, 3) << "two formulas and the random entry";

    rive::ViewModelInstanceRuntime runtime(instance, file.get());
    // Writes through to the instance bound to the machine, so the next advance sees n = 100.
    runtime.propertyNumber("n")->value(100.0f);
    machine->advanceAndApply(0.1f);
    EXPECT_EQ(drawn, 4) << "only the formula whose input changed draws";
    // The draw of 2 is kept below 1.
    EXPECT_NEAR(number(rive::NodeBase::xPropertyKey), 200.0f, 1e-3f);
    // y keeps its first draw: 100 + 55 = 155. A new draw would have put it near 200, as it does x.
    EXPECT_FLOAT_EQ(number(rive::NodeBase::yPropertyKey), 155.0f);
}

TEST_F(RandomSourceTest, RandomTransitionsPickByTheSourcesDrawAndWeight) {
    // Weights 1 and 3: draws below 0.25 pick left.
    for (const auto& [draw, state] : {std::pair{0.2f, "left"}, std::pair{0.3f, "right"}, std::pair{-1.0f, "left"}}) {
        SCOPED_TRACE(draw);
        // Replaces the queue instead of adding to it, so nothing left from an earlier round can be
        // taken.
        draws = {draw};
        // Each round needs the machine back at its entry, or the random transition would not be
        // chosen again. The weights add up to 4: 0.2 * 4 = 0.8 falls within left's 1, 0.3 * 4 =
        // 1.2 is past it, and -1 is kept at 0 or above.
        machine->resetState();
        machine->advanceAndApply(0.0f);
        EXPECT_EQ(entered(), state);
    }
}

} // namespace
