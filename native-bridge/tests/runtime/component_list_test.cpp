// Component lists: one artboard per item of a bound view-model list, which
// artboard an item gets, item indices, lists made from a number, items kept
// while the list changes, drawing order, and lists that would nest without
// end.
#include "import_helpers.hpp"
#include "riv_writer.hpp"

#include "rive/animation/state_machine_instance.hpp"
#include "rive/artboard_component_list.hpp"
#include "rive/artboard_instance.hpp"
#include "rive/generated/viewmodel/viewmodel_instance_number_base.hpp"
#include "rive/generated/viewmodel/viewmodel_instance_symbol_list_index_base.hpp"
#include "rive/viewmodel/viewmodel_instance.hpp"

#include <gtest/gtest.h>

namespace {

using kelvara::test::RivWriter;

// View models: item [0] (x, index, children: a list of items, order: its
// draw index; a = 10, -1 and b = 20, 2), other [1]
// (no artboard made for it), main [2] (items: b, other, a; count = 3).
// Artboard host [0]: node [1] at (5, 7) holding list [2] bound to items; list
// [3] bound to count through a number-to-list converter; list [4] bound to
// items with a map rule [5] sending item to artboard alt; an empty machine.
// Artboard item [1] (40 x 30, x bound to item.x) holds list [1] bound to its
// own children; its machine sets hits to 1 on a press on its box. Alt [2],
// saved at 100, 50 in the editor.
std::vector<uint8_t> listFile(bool selfNesting) {
    RivWriter writer;
    writer.object("Backboard");
    writer.object("DataConverterNumberToList").prop("viewModelId", 0.0);
    writer.object("ViewModel").prop("name", "item");
    writer.object("ViewModelPropertyNumber").prop("name", "x");
    writer.object("ViewModelPropertySymbolListIndex").prop("name", "index");
    writer.object("ViewModelPropertyList").prop("name", "children");
    writer.object("ViewModelPropertyNumber").prop("name", "order").prop("symbolTypeValue", 16.0);
    writer.object("ViewModelInstance").prop("name", "a").prop("viewModelId", 0.0);
    writer.object("ViewModelInstanceNumber").prop("viewModelPropertyId", 0.0).prop("propertyValue", 10.0);
    writer.object("ViewModelInstanceSymbolListIndex").prop("viewModelPropertyId", 1.0);
    writer.object("ViewModelInstanceNumber").prop("viewModelPropertyId", 3.0).prop("propertyValue", -1.0);
    writer.object("ViewModelInstanceList").prop("viewModelPropertyId", 2.0);
    if (selfNesting) {
        writer.object("ViewModelInstanceListItem").prop("viewModelId", 0.0).prop("viewModelInstanceId", 0.0);
        writer.object("ViewModelInstanceListItem").prop("viewModelId", 0.0).prop("viewModelInstanceId", 0.0);
    }
    writer.object("ViewModelInstance").prop("name", "b").prop("viewModelId", 0.0);
    writer.object("ViewModelInstanceNumber").prop("viewModelPropertyId", 0.0).prop("propertyValue", 20.0);
    writer.object("ViewModelInstanceSymbolListIndex").prop("viewModelPropertyId", 1.0);
    writer.object("ViewModelInstanceNumber").prop("viewModelPropertyId", 3.0).prop("propertyValue", 2.0);
    writer.object("ViewModel").prop("name", "other");
    writer.object("ViewModelInstance").prop("viewModelId", 1.0);
    writer.object("ViewModel").prop("name", "main");
    writer.object("ViewModelPropertyList").prop("name", "items");
    writer.object("ViewModelPropertyNumber").prop("name", "count");
    writer.object("ViewModelInstance").prop("viewModelId", 2.0);
    writer.object("ViewModelInstanceList").prop("viewModelPropertyId", 0.0);
    writer.object("ViewModelInstanceListItem").prop("viewModelId", 0.0).prop("viewModelInstanceId", 1.0);
    writer.object("ViewModelInstanceListItem").prop("viewModelId", 1.0).prop("viewModelInstanceId", 0.0);
    writer.object("ViewModelInstanceListItem").prop("viewModelId", 0.0).prop("viewModelInstanceId", 0.0);
    writer.object("ViewModelInstanceNumber").prop("viewModelPropertyId", 1.0).prop("propertyValue", 3.0);

    writer.object("Artboard").prop("name", "host").prop("width", 300.0).prop("height", 300.0).prop("viewModelId", 2.0);
    writer.object("Node").prop("parentId", 0.0).prop("x", 5.0).prop("y", 7.0);
    writer.object("ArtboardComponentList").prop("parentId", 1.0);
    writer.object("DataBindContext").prop("propertyKey", 800.0).propBytes("sourcePathIds", {2, 0});
    writer.object("ArtboardComponentList").prop("parentId", 0.0);
    writer.object("DataBindContext").prop("propertyKey", 800.0).prop("converterId", 0.0).propBytes("sourcePathIds", {2, 1});
    writer.object("ArtboardComponentList").prop("parentId", 0.0);
    writer.object("DataBindContext").prop("propertyKey", 800.0).propBytes("sourcePathIds", {2, 0});
    writer.object("ArtboardListMapRule").prop("parentId", 4.0).prop("viewModelId", 0.0).prop("artboardId", 2.0);
    writer.object("StateMachine").prop("name", "host");

    writer.object("Artboard").prop("name", "item").prop("width", 40.0).prop("height", 30.0).prop("viewModelId", 0.0);
    writer.object("DataBindContext").prop("propertyKey", 13.0).propBytes("sourcePathIds", {0, 0});
    writer.object("ArtboardComponentList").prop("parentId", 0.0);
    writer.object("DataBindContext").prop("propertyKey", 800.0).propBytes("sourcePathIds", {0, 2});
    writer.object("StateMachine").prop("name", "item");
    writer.object("StateMachineNumber").prop("name", "hits");
    writer.object("StateMachineListenerSingle").prop("targetId", 0.0).prop("listenerTypeValue", 2.0);
    writer.object("ListenerNumberChange").prop("inputId", 0.0).prop("value", 1.0);
    writer.object("Artboard").prop("name", "alt").prop("x", 100.0).prop("y", 50.0).prop("width", 11.0).prop("height", 12.0).prop("viewModelId", 0.0);
    return writer.bytes();
}

struct BoundHost : kelvara::test::BoundHost {
    rive::ArtboardComponentList* list(size_t index) const { return host->componentLists()[index]; }
};

BoundHost bindHost(bool selfNesting) { return {kelvara::test::bindFirstArtboard(listFile(selfNesting))}; }

uint32_t indexOf(const rive::ArtboardComponentList& list, size_t item) {
    for (const rive::ViewModelInstanceValue* value : list.items()[item].viewModel->propertyValues()) {
        if (value->is<rive::ViewModelInstanceSymbolListIndex>()) {
            return value->as<rive::ViewModelInstanceSymbolListIndex>()->propertyValue();
        }
    }
    return 999;
}

TEST(ComponentList, EachItemGetsItsArtboardBoundToItsOwnInstance) {
    const BoundHost bound = bindHost(false);
    ASSERT_NE(bound.host, nullptr);
    ASSERT_EQ(bound.host->componentLists().size(), 3u);
    const rive::ArtboardComponentList& list = *bound.list(0);
    ASSERT_EQ(list.itemCount(), 3u);
    // The view model without an artboard leaves its item empty.
    EXPECT_EQ(list.itemArtboard(1), nullptr);
    ASSERT_NE(list.itemArtboard(0), nullptr);
    ASSERT_NE(list.itemArtboard(2), nullptr);
    EXPECT_EQ(list.itemArtboard(0)->name(), "item");
    // Bound to its own instance (b, then a), placed at its artboard's x
    // inside the list's space.
    EXPECT_FLOAT_EQ(list.itemArtboard(0)->x(), 20.0f);
    EXPECT_FLOAT_EQ(list.itemArtboard(2)->x(), 10.0f);
    EXPECT_FLOAT_EQ(list.itemTransform(0)[4], 25.0f);
    EXPECT_FLOAT_EQ(list.itemTransform(0)[5], 7.0f);
    EXPECT_EQ(indexOf(list, 0), 0u);
    EXPECT_EQ(indexOf(list, 2), 2u);
    // A map rule picks another artboard for the same view model; where that
    // artboard sat in the editor does not move its item.
    ASSERT_NE(bound.list(2)->itemArtboard(0), nullptr);
    EXPECT_EQ(bound.list(2)->itemArtboard(0)->name(), "alt");
    EXPECT_FLOAT_EQ(bound.list(2)->itemTransform(0)[4], 0.0f);
    EXPECT_FLOAT_EQ(bound.list(2)->itemTransform(0)[5], 0.0f);
}

TEST(ComponentList, ANumberMadeIntoAListFollowsTheNumberWithinALimit) {
    const BoundHost bound = bindHost(false);
    ASSERT_NE(bound.host, nullptr);
    rive::ArtboardComponentList& list = *bound.list(1);
    ASSERT_EQ(list.itemCount(), 3u);
    EXPECT_EQ(indexOf(list, 1), 1u);
    auto* count = bound.viewModel->propertyValue("count")->as<rive::ViewModelInstanceNumber>();
    for (const auto& [value, items] : std::vector<std::pair<float, size_t>>{{5.0f, 5u}, {-2.0f, 0u}, {NAN, 0u},
                                                                           {1e9f, 4096u}, {2.5f, 2u}}) {
        count->propertyValue(value);
        bound.host->advance(0.016f);
        EXPECT_EQ(list.itemCount(), items) << value;
    }
}

TEST(ComponentList, ItemsKeepTheirInstancesWhileTheListChangesUnderTheSameContext) {
    BoundHost bound = bindHost(false);
    ASSERT_NE(bound.host, nullptr);
    rive::ArtboardComponentList& list = *bound.list(1);
    ASSERT_EQ(list.itemCount(), 3u);
    std::vector<const rive::ArtboardInstance*> before;
    for (size_t i = 0; i < list.itemCount(); ++i) {
        before.push_back(list.itemArtboard(i));
    }
    // Growing keeps the items there were (their machines play on) and adds
    // new ones; shrinking keeps those that remain.
    auto* count = bound.viewModel->propertyValue("count")->as<rive::ViewModelInstanceNumber>();
    count->propertyValue(5.0f);
    bound.host->advance(0.016f);
    ASSERT_EQ(list.itemCount(), 5u);
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(list.itemArtboard(i), before[i]) << i;
    }
    EXPECT_EQ(indexOf(list, 4), 4u);
    count->propertyValue(2.0f);
    bound.host->advance(0.016f);
    ASSERT_EQ(list.itemCount(), 2u);
    EXPECT_EQ(list.itemArtboard(0), before[0]);
    EXPECT_EQ(list.itemArtboard(1), before[1]);
    // Another bound instance is another list: its items are new.
    const rive::ArtboardInstance* kept = list.itemArtboard(0);
    auto other = bound.file->createDefaultViewModelInstance(bound.file->artboard(size_t(0)));
    bound.host->bindViewModelInstance(other);
    bound.host->advance(0.016f);
    ASSERT_EQ(list.itemCount(), 3u);
    EXPECT_NE(list.itemArtboard(0), kept);
}

TEST(ComponentList, ItemsDrawInTheOrderOfTheirDrawIndex) {
    const BoundHost bound = bindHost(false);
    ASSERT_NE(bound.host, nullptr);
    rive::ArtboardComponentList& list = *bound.list(0);
    ASSERT_EQ(list.itemCount(), 3u);
    // Items b, other (no draw index: 0), a; lowest first, list order among
    // equals, and the order follows the values as they change.
    auto order = [&](size_t item) {
        return list.items()[item].viewModel->propertyValue("order")->as<rive::ViewModelInstanceNumber>();
    };
    struct Case {
        float first, last;
        std::vector<size_t> drawn;
    };
    for (const Case& c : {Case{2.0f, -1.0f, {2, 1, 0}}, Case{0.0f, 0.0f, {0, 1, 2}}, Case{1.0f, NAN, {1, 2, 0}},
                          Case{-3.0f, 4.0f, {0, 1, 2}}}) {
        order(0)->propertyValue(c.first);
        order(2)->propertyValue(c.last);
        EXPECT_EQ(list.drawOrder(), c.drawn) << c.first << ", " << c.last;
    }
}

TEST(ComponentList, PointerEventsReachEveryItemUnderThePointInItsOwnSpace) {
    const BoundHost bound = bindHost(false);
    ASSERT_NE(bound.host, nullptr);
    auto machine = bound.host->stateMachineAt(0);
    ASSERT_NE(machine, nullptr);
    machine->advanceAndApply(0.0f);
    const rive::ArtboardComponentList& list = *bound.list(0);
    ASSERT_NE(list.itemMachine(0), nullptr);
    ASSERT_NE(list.itemMachine(2), nullptr);
    auto hits = [&](size_t item) { return list.itemMachine(item)->getNumber("hits"); };
    // Item 0 spans x 25..65, item 2 x 15..55 (the node at 5, 7 plus x).
    struct Case {
        float x;
        float first, last;
    };
    for (const Case& c : {Case{60.0f, 1.0f, 0.0f}, Case{20.0f, 0.0f, 1.0f}, Case{40.0f, 1.0f, 1.0f},
                          Case{80.0f, 0.0f, 0.0f}}) {
        SCOPED_TRACE(c.x);
        hits(0)->value(0.0f);
        hits(2)->value(0.0f);
        machine->pointerDown(c.x, 20.0f);
        EXPECT_EQ(hits(0)->value(), c.first);
        EXPECT_EQ(hits(2)->value(), c.last);
    }
}

TEST(ComponentList, AViewModelListingItselfNestsOnlySoDeep) {
    const BoundHost bound = bindHost(true);
    ASSERT_NE(bound.host, nullptr);
    // Each item's artboard lists the item's two children, which list theirs:
    // the nesting stops instead of recursing without end.
    size_t depth = 0;
    const rive::Artboard* at = bound.host.get();
    while (at != nullptr && !at->componentLists().empty() && at->componentLists()[0]->itemCount() > 0) {
        const rive::ArtboardComponentList& list = *at->componentLists()[0];
        at = list.itemArtboard(list.itemCount() - 1);
        ++depth;
        ASSERT_LT(depth, 64u);
    }
    EXPECT_GT(depth, 1u);
    bound.host->advance(0.016f);
}

} // namespace
