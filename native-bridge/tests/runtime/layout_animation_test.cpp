// Layouts that ease their changes: when a step shows a new layout, how a
// changed duration and a zero-time settle count, and list items added while
// a layout is on its way.
#include "import_helpers.hpp"
#include "riv_writer.hpp"

#include "rive/artboard_component_list.hpp"
#include "rive/artboard_instance.hpp"
#include "rive/file.hpp"
#include "rive/generated/layout/layout_component_style_base.hpp"
#include "rive/generated/viewmodel/viewmodel_instance_number_base.hpp"
#include "rive/math/mat2d.hpp"
#include "rive/viewmodel/viewmodel_instance.hpp"

#include <gtest/gtest.h>

namespace {

using kelvara::test::RivWriter;

// A 500 x 500 artboard centring one 400 x 100 box that eases its changes
// linearly over a second: the box's left edge is (500 - width) / 2.
std::vector<uint8_t> easedBox() {
    RivWriter w;
    w.object("Backboard");
    w.object("Artboard").prop("name", "Eased").prop("width", 500).prop("height", 500).prop("styleId", 1);
    w.object("LayoutComponentStyle").prop("parentId", 0.0).prop("layoutAlignmentType", 4); // 1
    w.object("LayoutComponent").prop("name", "box").prop("parentId", 0.0).prop("width", 400).prop("height", 100)
        .prop("styleId", 3);                                                                // 2
    w.object("LayoutComponentStyle").prop("parentId", 2).prop("animationStyleType", 2).prop("interpolationType", 1)
        .prop("interpolationTime", 1.0);                                                    // 3
    return w.bytes();
}

float leftOf(rive::ArtboardInstance& artboard, const char* name) {
    rive::Mat2D world;
    EXPECT_TRUE(artboard.worldTransform(artboard.find<rive::LayoutComponent>(name), world)) << name;
    return world[4];
}

// The box narrows from 400 to 200 (left 50 to 150). The step that finds the
// new layout and the step that takes it up show the old box; each later
// step shows the time gathered by the steps before it. A zero-time settle
// right after the change counts as no step.
TEST(LayoutAnimation, AStepShowsTheTimeGatheredBeforeIt) {
    for (bool settle : {false, true}) {
        auto file = kelvara::test::importBytes(easedBox());
        ASSERT_NE(file, nullptr);
        auto artboard = file->artboardDefault();
        ASSERT_NE(artboard, nullptr);
        artboard->advance(0.0f);
        EXPECT_FLOAT_EQ(leftOf(*artboard, "box"), 50.0f);
        artboard->find<rive::LayoutComponent>("box")->width(200.0f);
        if (settle) {
            artboard->advance(0.0f);
        }
        struct Step {
            float seconds, left;
        };
        for (const Step& step : {Step{0.25f, 50.0f}, Step{0.25f, 50.0f}, Step{0.5f, 75.0f}, Step{1.0f, 125.0f},
                                 Step{0.25f, 150.0f}}) {
            artboard->advance(step.seconds);
            EXPECT_FLOAT_EQ(leftOf(*artboard, "box"), step.left) << (settle ? "settled " : "") << step.seconds;
        }
    }
}

// A duration changed on the way is read after the step that follows it.
TEST(LayoutAnimation, ANewDurationCountsFromTheNextStep) {
    auto file = kelvara::test::importBytes(easedBox());
    ASSERT_NE(file, nullptr);
    auto artboard = file->artboardDefault();
    ASSERT_NE(artboard, nullptr);
    artboard->advance(0.0f);
    artboard->find<rive::LayoutComponent>("box")->width(200.0f);
    artboard->advance(0.25f); // finds the new box
    artboard->advance(0.25f); // takes it up: 0.25 s gathered
    auto* style = artboard->resolve(3)->as<rive::LayoutComponentStyle>();
    style->interpolationTime(4.0f);
    artboard->advance(0.25f); // still over one second: 0.25 of the way
    EXPECT_FLOAT_EQ(leftOf(*artboard, "box"), 75.0f);
    artboard->advance(0.25f); // 0.5 s of four
    EXPECT_FLOAT_EQ(leftOf(*artboard, "box"), 62.5f);
}

// A wrapping 100-wide row of 40 x 30 items (a list made from a number) that
// eases its changes over a second, under a centring artboard.
std::vector<uint8_t> easedList() {
    RivWriter w;
    w.object("Backboard");
    w.object("DataConverterNumberToList").prop("viewModelId", 0.0);
    w.object("ViewModel").prop("name", "item");
    w.object("ViewModel").prop("name", "main");
    w.object("ViewModelPropertyNumber").prop("name", "count");
    w.object("ViewModelInstance").prop("viewModelId", 1.0);
    w.object("ViewModelInstanceNumber").prop("viewModelPropertyId", 0.0).prop("propertyValue", 2.0);
    w.object("Artboard").prop("name", "host").prop("width", 300).prop("height", 300).prop("viewModelId", 1.0);
    w.object("LayoutComponent").prop("name", "row").prop("parentId", 0.0).prop("width", 100).prop("height", 100)
        .prop("styleId", 2);                                                                 // 1
    w.object("LayoutComponentStyle").prop("parentId", 1).prop("flexWrapValue", 1).prop("animationStyleType", 2)
        .prop("interpolationType", 1).prop("interpolationTime", 1.0);                        // 2
    w.object("ArtboardComponentList").prop("parentId", 1);                                   // 3
    w.object("DataBindContext").prop("propertyKey", 800.0).prop("converterId", 0.0).propBytes("sourcePathIds", {1, 0});
    w.object("Artboard").prop("name", "item").prop("width", 40).prop("height", 30).prop("viewModelId", 0.0);
    return w.bytes();
}

// A third item joins while the row narrows: the items already there go on
// easing from where they were, the new one takes its box at once.
TEST(LayoutAnimation, ListItemsAddedOnTheWayTakeTheirBoxAtOnce) {
    auto file = kelvara::test::importBytes(easedList());
    ASSERT_NE(file, nullptr);
    auto host = file->artboardAt(0);
    ASSERT_NE(host, nullptr);
    auto viewModel = file->createDefaultViewModelInstance(file->artboard(size_t(0)));
    host->bindViewModelInstance(viewModel);
    host->advance(0.0f);
    const rive::ArtboardComponentList& list = *host->componentLists()[0];
    ASSERT_EQ(list.itemCount(), 2u);
    EXPECT_FLOAT_EQ(list.itemTransform(1)[4], 40.0f);
    // Narrowed to 60, the second item wraps to (0, 30) over a second.
    host->find<rive::LayoutComponent>("row")->width(60.0f);
    host->advance(0.5f);
    host->advance(0.5f); // 0.5 s gathered from here on
    viewModel->propertyValue("count")->as<rive::ViewModelInstanceNumber>()->propertyValue(3.0f);
    host->advance(0.0f);
    host->advance(0.5f);
    ASSERT_EQ(list.itemCount(), 3u);
    EXPECT_FLOAT_EQ(list.itemTransform(1)[4], 20.0f);
    EXPECT_FLOAT_EQ(list.itemTransform(1)[5], 15.0f);
    EXPECT_FLOAT_EQ(list.itemTransform(2)[4], 0.0f);
    EXPECT_FLOAT_EQ(list.itemTransform(2)[5], 60.0f);
}

} // namespace
