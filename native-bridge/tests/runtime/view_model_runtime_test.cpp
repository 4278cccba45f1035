// View-model instance runtimes: property lookup by path and kind, nested
// view models, enums by name, triggers, and artboard data contexts.
#include "import_helpers.hpp"
#include "riv_writer.hpp"

#include "rive/viewmodel/data_context.hpp"
#include "rive/viewmodel/viewmodel_instance_value_runtime.hpp"
#include "rive/viewmodel/viewmodel_runtime.hpp"

#include <gtest/gtest.h>

namespace {

using kelvara::test::RivWriter;

// View model "main" (number n, string s, bool b, colour c, enum mood,
// trigger t, view model child) and "child" (number speed); artboard A uses
// main.
std::vector<uint8_t> viewModelFile() {
    RivWriter writer;
    writer.object("Backboard");
    writer.object("DataEnumCustom").prop("name", "Mood");
    writer.object("DataEnumValue").prop("key", "calm").prop("value", "Calm");
    // Enum values are numbered in writing order: calm is index 0 and angry index 1.
    writer.object("DataEnumValue").prop("key", "angry").prop("value", "Angry");
    writer.object("ViewModel").prop("name", "main");
    writer.object("ViewModelPropertyNumber").prop("name", "n");
    writer.object("ViewModelPropertyString").prop("name", "s");
    writer.object("ViewModelPropertyBoolean").prop("name", "b");
    writer.object("ViewModelPropertyColor").prop("name", "c");
    writer.object("ViewModelPropertyEnumCustom").prop("name", "mood").prop("enumId", 0.0);
    writer.object("ViewModelPropertyTrigger").prop("name", "t");
    // The reference is to view model 1, which is written further down, so it can only be resolved
    // once the later records have been read.
    writer.object("ViewModelPropertyViewModel").prop("name", "child").prop("viewModelReferenceId", 1.0);
    writer.object("ViewModelInstance").prop("name", "default").prop("viewModelId", 0.0);
    writer.object("ViewModelInstanceNumber").prop("viewModelPropertyId", 0.0).prop("propertyValue", 4.5);
    writer.object("ViewModelInstanceString").prop("viewModelPropertyId", 1.0).prop("propertyValue", "hi");
    writer.object("ViewModelInstanceBoolean").prop("viewModelPropertyId", 2.0);
    writer.object("ViewModelInstanceColor").prop("viewModelPropertyId", 3.0);
    // No value is written, so the property starts at index 0, which the enum test reads as "calm".
    writer.object("ViewModelInstanceEnum").prop("viewModelPropertyId", 4.0);
    writer.object("ViewModelInstanceTrigger").prop("viewModelPropertyId", 5.0);
    // The value is an index into the instances of the child view model: 0 picks "fast", whose
    // speed is 9.
    writer.object("ViewModelInstanceViewModel").prop("viewModelPropertyId", 6.0).prop("propertyValue", 0.0);
    writer.object("ViewModel").prop("name", "child");
    writer.object("ViewModelPropertyNumber").prop("name", "speed");
    writer.object("ViewModelInstance").prop("name", "fast").prop("viewModelId", 1.0);
    // Property ids start again at 0 in each view model, so this one means speed, not n.
    writer.object("ViewModelInstanceNumber").prop("viewModelPropertyId", 0.0).prop("propertyValue", 9.0);
    writer.object("Artboard").prop("name", "A").prop("viewModelId", 0.0);
    return writer.bytes();
}

class ViewModelRuntimeTest : public testing::Test {
protected:
    // This runs anew for every test, so edits made by one test are not seen by another. A failed
    // assertion here also keeps the test body from running, which is why the tests use the members
    // without checking them again.
    void SetUp() override {
        file = kelvara::test::importBytes(viewModelFile());
        ASSERT_NE(file, nullptr);
        artboard = file->artboardAt(0);
        ASSERT_NE(artboard, nullptr);
        instance = file->createDefaultViewModelInstance(artboard.get());
        ASSERT_NE(instance, nullptr);
        // The file is passed along because resolving a nested view model can need it, as the
        // nested path test shows.
        runtime = rive::make_rcp<rive::ViewModelInstanceRuntime>(instance, file.get());
    }

    // Members are destroyed in reverse order, so the file, declared first, is the last of these
    // references to go, after the artboard and the instance that came from it.
    rive::rcp<rive::File> file;
    std::unique_ptr<rive::ArtboardInstance> artboard;
    rive::rcp<rive::ViewModelInstance> instance;
    rive::rcp<rive::ViewModelInstanceRuntime> runtime;
};

TEST_F(ViewModelRuntimeTest, PropertiesAreFoundOnlyWithTheirOwnKind) {
    ASSERT_NE(runtime->propertyNumber("n"), nullptr);
    EXPECT_FLOAT_EQ(runtime->propertyNumber("n")->value(), 4.5f);
    // A name that exists with another kind gives null, just like a missing name, so callers cannot
    // tell the two apart from the result.
    EXPECT_EQ(runtime->propertyBoolean("n"), nullptr);
    EXPECT_EQ(runtime->propertyNumber("s"), nullptr);
    EXPECT_EQ(runtime->propertyNumber("missing"), nullptr);
    EXPECT_EQ(runtime->propertyNumber(""), nullptr);
    EXPECT_EQ(runtime->propertyString("s")->value(), "hi");

    runtime->propertyBoolean("b")->value(true);
    // The literal does not fit a signed int, so it is cast on the way in and cast back to unsigned
    // when read, which compares the same 32 bits.
    runtime->propertyColor("c")->value(static_cast<int>(0xFF112233));
    runtime->propertyString("s")->value("bye");
    // The values live in the instance: a second runtime sees them.
    rive::ViewModelInstanceRuntime other(instance, file.get());
    EXPECT_TRUE(other.propertyBoolean("b")->value());
    EXPECT_EQ(static_cast<uint32_t>(other.propertyColor("c")->value()), 0xFF112233u);
    EXPECT_EQ(other.propertyString("s")->value(), "bye");
}

TEST_F(ViewModelRuntimeTest, EnumsAreSetByValueNameAndUnknownNamesChangeNothing) {
    rive::ViewModelInstanceEnumRuntime* mood = runtime->propertyEnum("mood");
    ASSERT_NE(mood, nullptr);
    EXPECT_EQ(mood->value(), "calm");
    mood->value("angry");
    EXPECT_EQ(mood->value(), "angry");
    EXPECT_EQ(mood->valueIndex(), 1u);
    // The unknown name is tried while the value is "angry", not the initial "calm", so a fallback
    // to index 0 would be noticed as well as a wrong change.
    mood->value("sleepy");
    EXPECT_EQ(mood->value(), "angry");
}

TEST_F(ViewModelRuntimeTest, TriggersCountTheirFirings) {
    rive::ViewModelInstanceTriggerRuntime* trigger = runtime->propertyTrigger("t");
    ASSERT_NE(trigger, nullptr);
    // The flag is checked before firing too, since a trigger that started out as changed would
    // pass the second check without having fired.
    EXPECT_FALSE(trigger->hasChanged());
    trigger->trigger();
    EXPECT_TRUE(trigger->hasChanged());
    EXPECT_EQ(runtime->propertyTrigger("n"), nullptr);
}

TEST_F(ViewModelRuntimeTest, NestedPathsReachTheInstanceOwnCopyOfTheChild) {
    // The slash separates steps: the first part names a view model property of the instance, the
    // last the number inside it.
    rive::ViewModelInstanceNumberRuntime* speed = runtime->propertyNumber("child/speed");
    ASSERT_NE(speed, nullptr);
    EXPECT_FLOAT_EQ(speed->value(), 9.0f);
    speed->value(3.0f);
    // A second runtime over the same instance reads the 3, so the write went to the child held by
    // the instance and not to something private to the first runtime.
    rive::ViewModelInstanceRuntime again(instance, file.get());
    EXPECT_FLOAT_EQ(again.propertyNumber("child/speed")->value(), 3.0f);
    // The file's own instance is untouched.
    auto fresh = file->createDefaultViewModelInstance(artboard.get());
    auto other = file->createDefaultViewModelInstance(artboard.get());
    // This instance was created after the write of 3 and still reads 9, so the edited child was
    // not the one that new copies start from.
    EXPECT_FLOAT_EQ(rive::ViewModelInstanceRuntime(other, file.get()).propertyNumber("child/speed")->value(), 9.0f);
    EXPECT_EQ(runtime->propertyNumber("child/missing"), nullptr);
    // The path cannot continue through n, because a number has nothing nested inside it.
    EXPECT_EQ(runtime->propertyNumber("n/speed"), nullptr);
    // Without the file a child not yet copied cannot be resolved.
    EXPECT_EQ(rive::ViewModelInstanceRuntime(fresh).propertyNumber("child/speed"), nullptr);
}

TEST_F(ViewModelRuntimeTest, ArtboardDataContextHoldsTheBoundInstance) {
    EXPECT_EQ(artboard->dataContext(), nullptr);
    artboard->bindViewModelInstance(instance);
    ASSERT_NE(artboard->dataContext(), nullptr);
    // The context must hold the same instance that was bound, not a copy; otherwise later edits
    // through the instance would not reach the artboard's data.
    EXPECT_EQ(artboard->dataContext()->viewModelInstance(), instance);
    artboard->clearDataContext();
    EXPECT_EQ(artboard->dataContext(), nullptr);
}

} // namespace
