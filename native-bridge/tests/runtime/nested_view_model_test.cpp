// Nested artboards and view models: a host that keeps its own view-model
// instance binds its artboard with it (bound host or not), host binds and
// keyframes reach that instance, one trigger fire moves a nested layer one
// step, a bound artboardId swaps the hosted artboard (never one of its own
// hosts), and artboard-size conditions hold with nothing bound. Corpus files,
// read at run time.
#include "import_helpers.hpp"
#include "support/corpus.hpp"

#include "rive/animation/state_machine_instance.hpp"
#include "rive/core_registry.hpp"
#include "rive/generated/shapes/paint/solid_color_base.hpp"
#include "rive/generated/viewmodel/viewmodel_instance_artboard_base.hpp"
#include "rive/nested_artboard.hpp"
#include "rive/viewmodel/viewmodel_instance.hpp"
#include "rive/viewmodel/viewmodel_instance_value.hpp"

#include <gtest/gtest.h>

#include <memory>

namespace {

struct Played {
    rive::rcp<rive::File> file;
    std::unique_ptr<rive::ArtboardInstance> artboard;
    std::unique_ptr<rive::StateMachineInstance> machine;
    rive::rcp<rive::ViewModelInstance> viewModel;
};

Played play(const char* name, bool bind) {
    Played played;
    played.file = kelvara::test::importBytes(
        kelvara::test::readFileBytes(kelvara::test::corpusRivDir() / "unit" / name));
    if (played.file == nullptr) {
        return played;
    }
    played.artboard = played.file->artboardDefault();
    if (played.artboard == nullptr) {
        return played;
    }
    played.machine = played.artboard->stateMachineAt(0);
    if (bind) {
        played.viewModel = played.file->createDefaultViewModelInstance(played.artboard->source());
        played.machine->bindViewModelInstance(played.viewModel);
    }
    played.machine->advanceAndApply(0.0f);
    return played;
}

// The colour of the first solid colour of a nested artboard's instance.
uint32_t nestedColor(const rive::NestedArtboard& host) {
    const rive::ArtboardInstance* nested = host.artboardInstance();
    for (const rive::Core* object : nested->objects()) {
        if (object != nullptr && object->is<rive::SolidColorBase>()) {
            return rive::CoreRegistry::getColor(*object, rive::SolidColorBase::colorValuePropertyKey);
        }
    }
    return 0;
}

TEST(NestedViewModel, AHostsOwnInstanceBindsItsArtboardAndTakesHostBinds) {
    KELVARA_REQUIRE_CORPUS();
    // The host keeps an instance (colour green) for the nested artboard; the
    // host's view model (mainColor blue) is bound into that instance.
    for (bool bind : {false, true}) {
        Played played = play("unbound_stateful_component.riv", bind);
        ASSERT_NE(played.machine, nullptr);
        ASSERT_EQ(played.artboard->nestedArtboards().size(), 1u);
        EXPECT_EQ(nestedColor(*played.artboard->nestedArtboards()[0]), bind ? 0xFF0000FFu : 0xFF00FF00u)
            << (bind ? "bound host" : "unbound host");
    }
}

TEST(NestedViewModel, OneKeyedTriggerFireMovesTheNestedLayerOneStep) {
    KELVARA_REQUIRE_CORPUS();
    // The host's timeline fires the nested instance's trigger every 0.25 s;
    // each of the nested machine's four transitions waits on it through a
    // bindable property of its own: red -> green -> blue -> yellow.
    Played played = play("stateful_keyed_trigger.riv", false);
    ASSERT_NE(played.machine, nullptr);
    const rive::NestedArtboard& host = *played.artboard->nestedArtboards()[0];
    EXPECT_EQ(nestedColor(host), 0xFFFF0000u);
    played.machine->advanceAndApply(0.25f);
    EXPECT_EQ(nestedColor(host), 0xFF07FB5Au);
    played.machine->advanceAndApply(0.25f);
    EXPECT_EQ(nestedColor(host), 0xFF0058E5u);
}

TEST(NestedViewModel, ABoundArtboardIdSwapsTheHostedArtboardButNeverAHost) {
    KELVARA_REQUIRE_CORPUS();
    // main nests child1 and binds its artboardId to the view model's
    // artboard value (-1 in the default instance).
    Played played = play("recursive_data_bind.riv", true);
    ASSERT_NE(played.machine, nullptr);
    rive::NestedArtboard& host = *played.artboard->nestedArtboards()[0];
    EXPECT_EQ(host.artboardInstance(), nullptr);

    rive::ViewModelInstanceValue* board = played.viewModel->propertyValue("ab");
    ASSERT_NE(board, nullptr);
    auto pick = [&](uint32_t artboardIndex) {
        board->as<rive::ViewModelInstanceArtboardBase>()->propertyValue(artboardIndex);
        played.machine->advanceAndApply(0.1f);
    };
    pick(2);
    ASSERT_NE(host.artboardInstance(), nullptr);
    EXPECT_EQ(host.artboardInstance()->name(), "child2");
    // Artboard 0 is main itself: nesting it would nest main again and again.
    pick(0);
    EXPECT_EQ(host.artboardInstance(), nullptr);
    pick(7);
    EXPECT_EQ(host.artboardInstance(), nullptr);
    pick(1);
    ASSERT_NE(host.artboardInstance(), nullptr);
    EXPECT_EQ(host.artboardInstance()->name(), "child1");
    EXPECT_EQ(nestedColor(host), 0xFF817300u);
}

TEST(NestedViewModel, ArtboardConditionsCompareTheLaidOutSizeWithoutAViewModel) {
    KELVARA_REQUIRE_CORPUS();
    // The nested artboard fills what a shrinking column leaves; its machine
    // turns red below 300 wide and green from 300 on. Nothing is bound.
    Played played = play("transition_artboard_condition_test.riv", false);
    ASSERT_NE(played.machine, nullptr);
    const rive::NestedArtboard& host = *played.artboard->nestedArtboards()[0];
    played.machine->advanceAndApply(0.25f);
    EXPECT_LT(host.artboardInstance()->width(), 300.0f);
    EXPECT_EQ(nestedColor(host), 0xFFFF0000u);
    played.machine->advanceAndApply(0.75f);
    EXPECT_GE(host.artboardInstance()->width(), 300.0f);
    EXPECT_EQ(nestedColor(host), 0xFF4AFF00u);
}

} // namespace
