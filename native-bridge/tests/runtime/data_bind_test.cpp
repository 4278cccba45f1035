// Data binding: values moving between a bound view-model instance and the
// properties of an artboard, converters, and binds that cannot resolve.
#include "import_helpers.hpp"
#include "riv_writer.hpp"

#include "data_bind/data_converter.hpp"
#include "rive/animation/artboard_stepping.hpp"
#include "rive/animation/state_machine_instance.hpp"
#include "rive/artboard_instance.hpp"
#include "rive/core_registry.hpp"
#include "rive/data_bind/bind_manifest.hpp"
#include "rive/file.hpp"
#include "rive/generated/data_bind/converters/data_converter_boolean_negate_base.hpp"
#include "rive/generated/data_bind/converters/data_converter_operation_value_base.hpp"
#include "rive/generated/data_bind/converters/data_converter_range_mapper_base.hpp"
#include "rive/generated/data_bind/converters/data_converter_rounder_base.hpp"
#include "rive/generated/data_bind/converters/data_converter_string_pad_base.hpp"
#include "rive/generated/data_bind/converters/data_converter_string_remove_zeros_base.hpp"
#include "rive/generated/data_bind/converters/data_converter_string_trim_base.hpp"
#include "rive/generated/data_bind/converters/data_converter_to_string_base.hpp"
#include "rive/generated/node_base.hpp"
#include "rive/nested_artboard.hpp"
#include "rive/generated/shapes/paint/solid_color_base.hpp"
#include "rive/generated/shapes/rectangle_base.hpp"
#include "rive/viewmodel/viewmodel_instance.hpp"
#include "rive/viewmodel/viewmodel_instance_value_runtime.hpp"
#include "rive/viewmodel/viewmodel_runtime.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// One frame's advance: nested artboards and animation, as a new frame.
constexpr uint32_t kFrameAdvance =
    rive::AdvanceFlag::AdvanceNested | rive::AdvanceFlag::Animate | rive::AdvanceFlag::NewFrame;

using kelvara::test::RivWriter;

// Ids go in one byte each, so an id must stay below 256. In the index-based binds a path starts
// with a view model index and goes on with a property index: {0, 2} is view model 0, property 2.
std::vector<uint8_t> path(std::initializer_list<uint8_t> ids) { return std::vector<uint8_t>(ids); }

// The result of resolve is dereferenced unchecked, so the id must name an object of this artboard.
// It serves the tests that have no fixture; inside DataBindTest the member of the same name hides
// it.
float number(const rive::Artboard& artboard, uint32_t id, int key) {
    return rive::CoreRegistry::getDouble(*artboard.resolve(id), key);
}

// View model main: n (number), c (colour), y (number), flag (bool), child
// (view model child: speed). Converters: 0 multiply by 2, 1 a formula n / 0,
// 2 negate. Artboard A (object ids in brackets): shape [1] with x bound to
// n * 2, y two-way with y, and a bind with a missing path; rectangle [2] with
// width = n, height = formula, a bind naming converter 9 and one naming a
// property rectangles lack; colour [3] = c. Artboard B hosts A as nested
// artboard [1] bound to main.child... and A's nested copy reads speed.
std::vector<uint8_t> bindFile() {
    RivWriter writer;
    writer.object("Backboard");
    // Converters are numbered in file order and binds name them by that index. Operation type 2
    // multiplies, so converter 0 turns n = 10 into 20.
    writer.object("DataConverterOperationValue").prop("operationType", 2.0).prop("operationValue", 2.0);
    // The tokens that follow belong to this formula and are read in order: input, divide, 0. They
    // take no converter index of their own, which is why the negate after them is converter 2.
    writer.object("DataConverterFormula");
    writer.object("FormulaTokenInput");
    writer.object("FormulaTokenOperation").prop("operationType", 3.0);
    writer.object("FormulaTokenValue").prop("operationValue", 0.0);
    writer.object("DataConverterBooleanNegate");
    writer.object("ViewModel").prop("name", "main");
    writer.object("ViewModelPropertyNumber").prop("name", "n");
    writer.object("ViewModelPropertyColor").prop("name", "c");
    writer.object("ViewModelPropertyNumber").prop("name", "y");
    writer.object("ViewModelPropertyBoolean").prop("name", "flag");
    writer.object("ViewModelInstance").prop("name", "default").prop("viewModelId", 0.0);
    // Instance values name their property by its index in the view model, so the order of the
    // property objects above must not change without these ids. The flag property, index 3, gets
    // no value here.
    writer.object("ViewModelInstanceNumber").prop("viewModelPropertyId", 0.0).prop("propertyValue", 10.0);
    // The colour passes through a double without loss: 0xFF112233 is 4279312947, far below 2^53.
    writer.object("ViewModelInstanceColor").prop("viewModelPropertyId", 1.0).prop("propertyValue", double(0xFF112233));
    writer.object("ViewModelInstanceNumber").prop("viewModelPropertyId", 2.0).prop("propertyValue", 7.0);
    writer.object("Artboard").prop("name", "A").prop("width", 100.0).prop("height", 100.0).prop("viewModelId", 0.0);
    writer.object("Shape").prop("name", "s").prop("parentId", 0.0);
    // A bind applies to the object written just before it and takes no object id, so the rectangle
    // after these three binds is still object 2. With no flags the value goes from source to
    // target.
    writer.object("DataBindContext").prop("propertyKey", 13.0).prop("converterId", 0.0).propBytes("sourcePathIds", path({0, 0}));
    // Flag value 2 makes the bind two-way. The shape's y is left at 0 while the source starts at
    // 7, so the first pass shows which side wins.
    writer.object("DataBindContext").prop("propertyKey", 14.0).prop("flags", 2.0).propBytes("sourcePathIds", path({0, 2}));
    // The view model has properties 0 to 3, so property 42 leads nowhere and the rotation, key 15,
    // keeps its 0.
    writer.object("DataBindContext").prop("propertyKey", 15.0).propBytes("sourcePathIds", path({0, 42}));
    // The stored sizes of 1 differ from what the binds deliver, 10 for the width and 0 for the
    // height, so a bind that did not run would show in the tests.
    writer.object("Rectangle").prop("parentId", 1.0).prop("width", 1.0).prop("height", 1.0);
    writer.object("DataBindContext").prop("propertyKey", 20.0).propBytes("sourcePathIds", path({0, 0}));
    writer.object("DataBindContext").prop("propertyKey", 21.0).prop("converterId", 1.0).propBytes("sourcePathIds", path({0, 0}));
    // Converters 0 to 2 exist, so index 9 names none. The whole bind has to stay inert rather than
    // pass n through unconverted, which would put 10 into property 31.
    writer.object("DataBindContext").prop("propertyKey", 31.0).prop("converterId", 9.0).propBytes("sourcePathIds", path({0, 0}));
    // Key 37 is the colour of a solid colour and means nothing on a rectangle. The bind must stand
    // before the next object, or it would attach to the solid colour, where the key is valid.
    writer.object("DataBindContext").prop("propertyKey", 37.0).propBytes("sourcePathIds", path({0, 0}));
    writer.object("SolidColor").prop("parentId", 1.0);
    writer.object("DataBindContext").prop("propertyKey", 37.0).propBytes("sourcePathIds", path({0, 1}));
    writer.object("Artboard").prop("name", "B").prop("width", 10.0).prop("height", 10.0).prop("viewModelId", 0.0);
    // The artboard id is an index in file order, so 0 hosts a copy of A. The host has the same
    // view model index, 0, that the copy's source paths start with.
    writer.object("NestedArtboard").prop("parentId", 0.0).prop("artboardId", 0.0);
    return writer.bytes();
}

// Gives each test its own file, artboard A and default instance, not yet bound to each other. The
// tests bind them themselves, so they can decide what happens before the first pass.
class DataBindTest : public testing::Test {
protected:
    // A fatal failure here makes the test framework skip the test body, so the tests use these
    // members without checking them again.
    void SetUp() override {
        file = kelvara::test::importBytes(bindFile());
        ASSERT_NE(file, nullptr);
        artboard = file->artboardAt(0);
        ASSERT_NE(artboard, nullptr);
        instance = file->createDefaultViewModelInstance(artboard.get());
        ASSERT_NE(instance, nullptr);
        // The runtime wraps the same instance that the tests bind, so a value set through it by
        // name is one the artboard's binds can see.
        runtime = std::make_unique<rive::ViewModelInstanceRuntime>(instance, file.get());
    }
    float number(uint32_t id, int key) { return rive::CoreRegistry::getDouble(*artboard->resolve(id), key); }

    // Members are destroyed in reverse order: the runtime, which was given a plain pointer to the
    // file, goes before the file. Keep the file declared first.
    rive::rcp<rive::File> file;
    std::unique_ptr<rive::ArtboardInstance> artboard;
    rive::rcp<rive::ViewModelInstance> instance;
    std::unique_ptr<rive::ViewModelInstanceRuntime> runtime;
};

// The first pass carries the file's values over, then a changed n is followed. An advance of 0
// seconds is enough to run the update pass.
TEST_F(DataBindTest, BoundValuesReachTheirTargetsOnTheUpdatePassAndFollowChanges) {
    artboard->bindViewModelInstance(instance);
    artboard->advance(0.0f);
    EXPECT_EQ(number(1, rive::NodeBase::xPropertyKey), 20.0f);          // n * 2
    EXPECT_EQ(number(2, rive::RectangleBase::widthPropertyKey), 10.0f);  // n
    EXPECT_EQ(rive::CoreRegistry::getColor(*artboard->resolve(3), rive::SolidColorBase::colorValuePropertyKey),
              0xFF112233u);
    // Setting the source touches the instance alone. The shape keeps its old 20 until the next
    // advance, which then gives 3 * 2 = 6.
    runtime->propertyNumber("n")->value(3.0f);
    EXPECT_EQ(number(1, rive::NodeBase::xPropertyKey), 20.0f) << "values move on the update pass";
    artboard->advance(0.0f);
    EXPECT_EQ(number(1, rive::NodeBase::xPropertyKey), 6.0f);
    EXPECT_EQ(number(2, rive::RectangleBase::widthPropertyKey), 3.0f);
}

// The inert binds sit beside working ones on the same objects, so this also shows that one
// unresolved bind does not stop the pass. The height went from its stored 1 to 0, which proves
// that the formula bind did run.
TEST_F(DataBindTest, UnresolvedBindsStayInertAndFormulasNeverWriteNonFiniteValues) {
    artboard->bindViewModelInstance(instance);
    artboard->advance(0.0f);
    // Path [0, 42], converter 9 and key 37 on a rectangle resolve to nothing.
    EXPECT_EQ(number(1, rive::NodeBase::rotationPropertyKey), 0.0f);
    // The key is written as a number, the same one the bind with converter 9 uses. Passing n
    // through unconverted would give 10 here.
    EXPECT_EQ(number(2, 31), 0.0f);
    // n / 0 gives 0, not infinity.
    EXPECT_EQ(number(2, rive::RectangleBase::heightPropertyKey), 0.0f);
}

TEST_F(DataBindTest, TwoWayBindsWriteTargetChangesBackAndSettleInOnePass) {
    artboard->bindViewModelInstance(instance);
    artboard->advance(0.0f);
    // Two-way without source-first: the target's value goes to the source.
    EXPECT_EQ(runtime->propertyNumber("y")->value(), 0.0f);
    // This changes the target side after the values have settled at 0. The next pass sees that the
    // target moved and carries 42 to the source.
    rive::CoreRegistry::setDouble(*artboard->resolve(1), rive::NodeBase::yPropertyKey, 42.0f);
    artboard->advance(0.0f);
    EXPECT_EQ(runtime->propertyNumber("y")->value(), 42.0f);
    // Now the source side changes instead, and the same bind carries 5 the other way. Which side
    // moved since the last pass decides the direction.
    runtime->propertyNumber("y")->value(5.0f);
    artboard->advance(0.0f);
    EXPECT_EQ(number(1, rive::NodeBase::yPropertyKey), 5.0f);
    // The return value says whether a bind still had something to move. A two-way bind that took
    // its own write for a new change would return true here and send the value back and forth.
    EXPECT_FALSE(artboard->applyDataBinds()) << "nothing left to move after one pass";
}

// The nested copy is never bound directly: binding the host must hand it the data context, and its
// own binds then resolve against the host's instance.
TEST_F(DataBindTest, NestedArtboardsShareTheHostContextOnAFreshBinding) {
    auto host = file->artboardAt(1);
    ASSERT_NE(host, nullptr);
    auto hostInstance = file->createDefaultViewModelInstance(host.get());
    host->bindViewModelInstance(hostInstance);
    rive::ArtboardInstance* nested = host->nestedArtboards().at(0)->artboardInstance();
    ASSERT_NE(nested, nullptr);
    // Checked before any advance, because the context has to arrive with the binding itself and
    // not with the first pass.
    ASSERT_NE(nested->dataContext(), nullptr);
    // The wrapper is a temporary and is gone after this statement, but the value stays, since it
    // is written into hostInstance.
    rive::ViewModelInstanceRuntime(hostInstance, file.get()).propertyNumber("n")->value(4.0f);
    // The flags ask for nested artboards to be advanced too, so the copy's own binds run: n = 4
    // through the multiply by 2 gives x = 8.
    host->advance(0.0f, kFrameAdvance);
    EXPECT_EQ(rive::CoreRegistry::getDouble(*nested->resolve(1), rive::NodeBase::xPropertyKey), 8.0f);
}

// View model m: w, h, x (numbers). A 200 x 100 artboard centres a 40 x 20
// layout box [1] whose computed width and height go to w and h; a node [3]
// at x = 5 in that box sends its computed world x to x, and a bind that
// would write w into the box's computed width is ignored.
std::vector<uint8_t> computedValuesFile() {
    RivWriter w;
    w.object("Backboard");
    w.object("ViewModel").prop("name", "m");
    // The order gives the property indexes used in the paths below: w is 0, h is 1 and x is 2.
    for (const char* name : {"w", "h", "x"}) {
        w.object("ViewModelPropertyNumber").prop("name", name);
    }
    w.object("ViewModelInstance").prop("name", "default").prop("viewModelId", 0.0);
    // No value is given for any of the three, so the numbers the test reads later must have come
    // from the binds.
    for (double id : {0.0, 1.0, 2.0}) {
        w.object("ViewModelInstanceNumber").prop("viewModelPropertyId", id);
    }
    // Style ids are object ids within the artboard, and both styles are written after the objects
    // that name them. The order is artboard 0, box 1, artboard style 2, node 3, box style 4;
    // inserting an object shifts them.
    w.object("Artboard").prop("name", "A").prop("width", 200).prop("height", 100).prop("styleId", 2).prop("viewModelId", 0.0);
    w.object("LayoutComponent").prop("name", "box").prop("parentId", 0.0).prop("width", 40).prop("height", 20).prop("styleId", 4);
    // Flag value 1 turns the bind round: the target's property is read and the source is written.
    // Key 810 is the computed width and 811 the computed height.
    w.object("DataBindContext").prop("propertyKey", 810.0).prop("flags", 1.0).propBytes("sourcePathIds", path({0, 0}));
    w.object("DataBindContext").prop("propertyKey", 811.0).prop("flags", 1.0).propBytes("sourcePathIds", path({0, 1}));
    // The alignment centres the box in the artboard: (200 - 40) / 2 puts its left edge at 80,
    // which the node's world x builds on.
    w.object("LayoutComponentStyle").prop("parentId", 0.0).prop("layoutAlignmentType", 4);
    w.object("Node").prop("parentId", 1.0).prop("x", 5.0);
    w.object("DataBindContext").prop("propertyKey", 808.0).prop("flags", 1.0).propBytes("sourcePathIds", path({0, 2}));
    // Without flags this bind runs from x to the computed width of the node, the object just
    // before it. A computed property is a result of layout and takes no value from outside.
    w.object("DataBindContext").prop("propertyKey", 810.0).propBytes("sourcePathIds", path({0, 2}));
    w.object("LayoutComponentStyle").prop("parentId", 1.0);
    return w.bytes();
}

TEST(DataBindComputedValues, BindsReadLaidOutSizesAndWorldPlacesButNeverWriteThem) {
    auto file = kelvara::test::importBytes(computedValuesFile());
    ASSERT_NE(file, nullptr);
    auto artboard = file->artboardAt(0);
    ASSERT_NE(artboard, nullptr);
    auto instance = file->createDefaultViewModelInstance(artboard.get());
    ASSERT_NE(instance, nullptr);
    // The runtime is made before the binding and still sees the results, because it and the
    // artboard share one instance.
    rive::ViewModelInstanceRuntime values(instance, file.get());
    for (const char* name : {"w", "h", "x"}) {
        ASSERT_NE(values.propertyNumber(name), nullptr) << name;
    }
    artboard->bindViewModelInstance(instance);
    // Binds run before the layout of a pass: the second pass reads the first's.
    artboard->advance(0.0f);
    artboard->advance(0.0f);
    EXPECT_FLOAT_EQ(values.propertyNumber("w")->value(), 40.0f);
    EXPECT_FLOAT_EQ(values.propertyNumber("h")->value(), 20.0f);
    EXPECT_FLOAT_EQ(values.propertyNumber("x")->value(), 85.0f); // centred box at 80, node 5 in it
    // Starting from -1 tells a 0 that was really written from a variable left untouched.
    float stored = -1.0f;
    EXPECT_TRUE(artboard->computedValue(artboard->resolve(3), rive::NodeBase::computedWidthPropertyKey, stored));
    EXPECT_EQ(stored, 0.0f) << "a plain node has no size";
    // This reads the property through the registry instead of computing it, so a value stored by
    // the bind would show here even if computedValue ignored it.
    EXPECT_EQ(rive::CoreRegistry::getDouble(*artboard->resolve(3), rive::NodeBase::computedWidthPropertyKey), 0.0f)
        << "the bind writing into a computed value is ignored";
}

// A host artboard places a nested artboard at (5, 7) under a node at (10, 20)
// scaled by 2; the nested artboard has a node [1] at (3, 4).
std::vector<uint8_t> nestedRootFile() {
    RivWriter w;
    w.object("Backboard");
    w.object("Artboard").prop("name", "host").prop("width", 200).prop("height", 100);
    w.object("Node").prop("parentId", 0.0).prop("x", 10.0).prop("y", 20.0).prop("scaleX", 2.0).prop("scaleY", 2.0);
    // The hosted artboard is index 1 and comes later in the file, so the reference can be resolved
    // only once all artboards are read. Its parent is the scaled node, so its place (5, 7) is
    // scaled as well.
    w.object("NestedArtboard").prop("parentId", 1.0).prop("x", 5.0).prop("y", 7.0).prop("artboardId", 1.0);
    w.object("Artboard").prop("name", "inner").prop("width", 50).prop("height", 40);
    w.object("Node").prop("parentId", 0.0).prop("x", 3.0).prop("y", 4.0);
    return w.bytes();
}

// Three places are compared: through the host, within the nested artboard, and in an artboard
// without a host. They differ only if the host's transform is applied where it belongs.
TEST(DataBindComputedValues, RootPlacesOfNestedNodesGoThroughTheirHosts) {
    auto file = kelvara::test::importBytes(nestedRootFile());
    ASSERT_NE(file, nullptr);
    auto host = file->artboardAt(0);
    ASSERT_NE(host, nullptr);
    // The advance on the host comes before the places are read, so that they reflect an updated
    // artboard and not the state right after import.
    host->advance(0.0f);
    rive::ArtboardInstance* nested = host->nestedArtboards().at(0)->artboardInstance();
    ASSERT_NE(nested, nullptr);
    const rive::Core* node = nested->resolve(1);
    float x = 0.0f;
    float y = 0.0f;
    // The inner offset has to be scaled together with the nested artboard's own. Scaling just the
    // latter would give 10 + 2 * 5 + 3 = 23 instead of 26.
    ASSERT_TRUE(nested->computedValue(node, rive::NodeBase::computedRootXPropertyKey, x));
    ASSERT_TRUE(nested->computedValue(node, rive::NodeBase::computedRootYPropertyKey, y));
    EXPECT_FLOAT_EQ(x, 26.0f); // 10 + 2 * (5 + 3)
    EXPECT_FLOAT_EQ(y, 42.0f); // 20 + 2 * (7 + 4)
    // The same variable is filled again, here with the place inside the nested artboard, where
    // neither the host's offset nor its scale counts.
    ASSERT_TRUE(nested->computedValue(node, rive::NodeBase::computedWorldYPropertyKey, y));
    EXPECT_FLOAT_EQ(y, 4.0f) << "world values stay in the node's own artboard";
    ASSERT_TRUE(host->computedValue(host->resolve(1), rive::NodeBase::computedRootYPropertyKey, y));
    EXPECT_FLOAT_EQ(y, 20.0f) << "a top-level artboard is its own root";
}

// A manifest naming path 0 "child" / "c" and path 1 "missing"; view model
// main holds child (view model child: c, a colour). The solid colour [2] is
// bound by name to path 0, the rectangle's width by name to path 1.
std::vector<uint8_t> nameBasedFile() {
    RivWriter w;
    w.object("ManifestAsset");
    // Names: 0 "child", 1 "c", 2 "missing"; paths: 0 = [0, 1], 1 = [2].
    const std::vector<uint8_t> names = {3, 0, 5, 'c', 'h', 'i', 'l', 'd', 1, 1, 'c', 2, 7, 'm', 'i', 's', 's', 'i', 'n', 'g'};
    // Layout of the bytes: a count, then for each path its id, its length and its name ids. So 0,
    // 2, 0, 1 is path 0 with two names, and 1, 1, 2 is path 1 with one. Names are stored alike,
    // with characters instead of ids.
    const std::vector<uint8_t> paths = {2, 0, 2, 0, 1, 1, 1, 2};
    // A section is a kind, its length in bytes and its contents; kind 0 holds names and kind 1
    // paths. The lengths, 20 and 8, are taken from the vectors, so names and paths can be edited
    // without counting, as long as they stay small enough for one byte.
    std::vector<uint8_t> manifest = {0, static_cast<uint8_t>(names.size())};
    manifest.insert(manifest.end(), names.begin(), names.end());
    manifest.push_back(1);
    manifest.push_back(static_cast<uint8_t>(paths.size()));
    manifest.insert(manifest.end(), paths.begin(), paths.end());
    w.object("FileAssetContents").propBytes("bytes", manifest);
    w.object("Backboard");
    // Written first, child is view model 0 and main is 1, which is what the reference, the
    // instances and the artboard below rely on.
    w.object("ViewModel").prop("name", "child");
    w.object("ViewModelPropertyColor").prop("name", "c");
    w.object("ViewModelInstance").prop("name", "default").prop("viewModelId", 0.0);
    w.object("ViewModelInstanceColor").prop("viewModelPropertyId", 0.0).prop("propertyValue", double(0xFF00FF00));
    w.object("ViewModel").prop("name", "main");
    w.object("ViewModelPropertyViewModel").prop("name", "child").prop("viewModelReferenceId", 0.0);
    w.object("ViewModelInstance").prop("name", "default").prop("viewModelId", 1.0);
    w.object("ViewModelInstanceViewModel").prop("viewModelPropertyId", 0.0).prop("propertyValue", 0.0);
    w.object("Artboard").prop("name", "A").prop("width", 10.0).prop("height", 10.0).prop("viewModelId", 1.0);
    // Objects are numbered shape 1, rectangle 2, solid colour 3, since the binds between them take
    // no id. The test resolves them by these numbers.
    w.object("Shape").prop("parentId", 0.0);
    w.object("Rectangle").prop("parentId", 1.0).prop("width", 4.0).prop("height", 4.0);
    // Flag value 16 changes the meaning of the path bytes: the single id picks a path of the
    // manifest, and that path's names are then looked up one view model after the other. Path 1
    // names a property that main does not have.
    w.object("DataBindContext").prop("propertyKey", 20.0).prop("flags", 16.0).propBytes("sourcePathIds", path({1}));
    // Black is the stored colour, so the green of the child instance can have arrived only through
    // the bind.
    w.object("SolidColor").prop("parentId", 1.0).prop("colorValue", double(0xFF000000));
    w.object("DataBindContext").prop("propertyKey", 37.0).prop("flags", 16.0).propBytes("sourcePathIds", path({0}));
    return w.bytes();
}

// Checks the manifest as it was read first, then its effect on the artboard. If the colour is
// wrong, the first part tells whether reading or binding is at fault.
TEST(DataBindNames, NameBasedPathsFollowTheManifestsPropertyNames) {
    auto file = kelvara::test::importBytes(nameBasedFile());
    ASSERT_NE(file, nullptr);
    const rive::BindManifest& manifest = file->dataBindTable().manifest;
    EXPECT_EQ(manifest.pathNames(0), (std::vector<std::string>{"child", "c"}));
    // An id the manifest does not hold gives an empty list of names, not an error.
    EXPECT_TRUE(manifest.pathNames(7).empty());
    auto artboard = file->artboardAt(0);
    ASSERT_NE(artboard, nullptr);
    artboard->bindViewModelInstance(file->createDefaultViewModelInstance(artboard.get()));
    artboard->advance(0.0f);
    EXPECT_EQ(rive::CoreRegistry::getColor(*artboard->resolve(3), rive::SolidColorBase::colorValuePropertyKey),
              0xFF00FF00u);
    // The rectangle keeps its stored width of 4 instead of being reset to 0.
    EXPECT_EQ(number(*artboard, 2, rive::RectangleBase::widthPropertyKey), 4.0f) << "a missing name binds nothing";
}

// Damaged manifests keep what was read before the damage.
TEST(DataBindNames, DamagedManifestsKeepTheirWholeSections) {
    // The counts are how many names and paths should survive. The name is printed on failure,
    // because all cases run through the same two checks.
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        size_t names;
        size_t paths;
    };
    // A section counts only as a whole. In the second case 0, 3, 1, 0, 0 is a complete section
    // with one empty name, while the next claims 9 bytes and has 1. In the fifth, one name uses 3
    // of 4 bytes, and the byte left over discards that name too. An unknown kind is stepped over
    // by its length, so the section after it is still read.
    const Case cases[] = {
        {"empty", {}, 0, 0},
        {"names, then a path section cut short", {0, 3, 1, 0, 0, 1, 9, 1}, 1, 0},
        {"unknown section skipped", {7, 2, 1, 2, 0, 3, 1, 4, 0}, 1, 0},
        {"section longer than the bytes", {0, 200, 1}, 0, 0},
        {"names not filling their section", {0, 4, 1, 0, 0, 9}, 0, 0},
        {"huge path length", {1, 4, 1, 0, 0xFF, 0x7F}, 0, 0},
    };
    for (const Case& c : cases) {
        const rive::BindManifest manifest = rive::readBindManifest(c.bytes);
        EXPECT_EQ(manifest.names.size(), c.names) << c.name;
        EXPECT_EQ(manifest.paths.size(), c.paths) << c.name;
    }
}

// Converters on their own: a table of (converter, input, expected output).
TEST(DataConverters, ConvertValuesAsTheirSettingsSay) {
    // Types run from 0 to 4: add, subtract, multiply, divide, modulo. The result is returned as
    // the base type so that the table can hold converters of every kind.
    auto op = [](uint32_t type, float value) {
        auto c = std::make_shared<rive::DataConverterOperationValue>();
        c->operationType(type);
        c->operationValue(value);
        return std::shared_ptr<rive::Core>(c);
    };
    // The decimals matter only if flag bit 0 is set: 1.5 with 2 decimals gives "1.50" with flags 1
    // but "1.500000" with flags 0.
    auto toString = [](uint32_t decimals, uint32_t flags) {
        auto c = std::make_shared<rive::DataConverterToString>();
        c->decimals(decimals);
        c->flags(flags);
        return std::shared_ptr<rive::Core>(c);
    };
    auto rounder = std::make_shared<rive::DataConverterRounder>();
    rounder->decimals(1);
    // Maps 0 to 10 onto 100 to 200, so 5 gives 100 + 0.5 * 100 = 150. Unclamped, 20 would give
    // 300; the clamp holds it at 200.
    auto mapper = std::make_shared<rive::DataConverterRangeMapper>();
    mapper->minInput(0.0f);
    mapper->maxInput(10.0f);
    mapper->minOutput(100.0f);
    mapper->maxOutput(200.0f);
    mapper->flags(3); // clamp both ends
    // The length is that of the finished string: "42" gets three zeros to reach 5 characters. No
    // pad type is set, and the padding then goes to the start.
    auto pad = std::make_shared<rive::DataConverterStringPad>();
    pad->length(5);
    pad->text("0");
    // Trim type 3 removes spaces at both ends.
    auto trim = std::make_shared<rive::DataConverterStringTrim>();
    trim->trimType(3);
    using V = rive::DataValue;
    // Some expected strings come from how floats are stored and printed: 48.6 has no exact float
    // and prints as 48.599998, and 2.5 lies midway and rounds to the even 2. NaN is compared as
    // text, since a NaN number would not equal itself.
    struct Case {
        const char* name;
        std::shared_ptr<rive::Core> converter;
        V input;
        V expected;
    } cases[] = {
        {"add", op(0, 2.0f), V::ofNumber(3.0f), V::ofNumber(5.0f)},
        {"subtract", op(1, 2.0f), V::ofNumber(3.0f), V::ofNumber(1.0f)},
        {"multiply", op(2, 2.0f), V::ofNumber(3.0f), V::ofNumber(6.0f)},
        {"divide", op(3, 2.0f), V::ofNumber(3.0f), V::ofNumber(1.5f)},
        {"divide by zero", op(3, 0.0f), V::ofNumber(3.0f), V::ofNumber(0.0f)},
        {"modulo", op(4, 2.0f), V::ofNumber(5.0f), V::ofNumber(1.0f)},
        {"negate", std::make_shared<rive::DataConverterBooleanNegate>(), V::ofBoolean(true), V::ofBoolean(false)},
        // Flag bit 0 rounds to the decimals, else six are printed; bit 1
        // trims trailing zeros.
        {"to string, 2 decimals", toString(2, 1), V::ofNumber(1.5f), V::ofString("1.50")},
        {"to string, 2 decimals trimmed", toString(2, 3), V::ofNumber(1.5f), V::ofString("1.5")},
        {"to string, six decimals", toString(2, 0), V::ofNumber(1.5f), V::ofString("1.500000")},
        {"to string, six decimals trimmed", toString(0, 2), V::ofNumber(48.6f), V::ofString("48.599998")},
        {"to string, rounded to none", toString(0, 1), V::ofNumber(2.5f), V::ofString("2")},
        {"to string of NaN", toString(0, 2), V::ofNumber(std::nanf("")), V::ofString("-nan")},
        {"to string of a bool", toString(0, 0), V::ofBoolean(true), V::ofString("true")},
        {"rounder", rounder, V::ofNumber(1.26f), V::ofNumber(1.3f)},
        {"range mapper", mapper, V::ofNumber(5.0f), V::ofNumber(150.0f)},
        {"range mapper clamped", mapper, V::ofNumber(20.0f), V::ofNumber(200.0f)},
        {"pad start", pad, V::ofString("42"), V::ofString("00042")},
        {"trim both", trim, V::ofString("  hi "), V::ofString("hi")},
        {"remove zeros", std::make_shared<rive::DataConverterStringRemoveZeros>(), V::ofString("2.500"),
         V::ofString("2.5")},
        {"unknown converter passes through", nullptr, V::ofNumber(7.0f), V::ofNumber(7.0f)},
    };
    for (const Case& c : cases) {
        // A fresh scope for each case keeps one conversion from affecting the next. It has no
        // file, as none of these converters refers to another by index.
        rive::ConverterScope scope;
        const V out = rive::convertForward(c.converter.get(), c.input, scope);
        EXPECT_TRUE(out == c.expected) << c.name << ": got " << out.asString();
    }
}

// A formula outside its functions' domain gives NaN: a to-string after it
// shows it, anything else downstream gets 0.
TEST(DataConverters, FormulasOutsideTheirDomainShowAsNan) {
    RivWriter w;
    w.object("Backboard");
    w.object("DataConverterFormula"); // 0: asin(input)
    // The function token also opens the parenthesis that the close token below ends, so the input
    // between them is its argument.
    w.object("FormulaTokenFunction").prop("functionType", 13.0);
    w.object("FormulaTokenInput");
    w.object("FormulaTokenParenthesisClose");
    w.object("DataConverterToString").prop("flags", 2.0); // 1
    // The group runs its items in the order written and names them by converter index, so the
    // formula and the to-string must stay at 0 and 1.
    w.object("DataConverterGroup");                       // 2: formula, then to-string
    w.object("DataConverterGroupItem").prop("converterId", 0.0);
    w.object("DataConverterGroupItem").prop("converterId", 1.0);
    w.object("Artboard").prop("name", "A").prop("width", 10.0).prop("height", 10.0);
    auto file = kelvara::test::importBytes(w.bytes());
    ASSERT_NE(file, nullptr);
    rive::ConverterScope scope;
    // The group's items are mere indexes, and the file is where they are looked up.
    scope.file = file.get();
    using V = rive::DataValue;
    // asin is defined from -1 to 1, so 3.86 gives NaN, which has to reach the second item of the
    // group unchanged to be shown.
    EXPECT_TRUE(rive::convertForward(file->dataConverter(2), V::ofNumber(3.86f), scope) == V::ofString("-nan"));
    // Within the domain the same chain gives asin(0.5) = 0.5235988, printed with six decimals;
    // there is no trailing zero to trim.
    EXPECT_TRUE(rive::convertForward(file->dataConverter(2), V::ofNumber(0.5f), scope) == V::ofString("0.523599"));
    // With the formula alone the NaN becomes 0 at the end of the conversion. Doing that inside the
    // formula would break the group above, which would then show a zero.
    EXPECT_TRUE(rive::convertForward(file->dataConverter(0), V::ofNumber(3.86f), scope) == V::ofNumber(0.0f));
}

} // namespace
