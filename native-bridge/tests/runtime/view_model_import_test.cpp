// View models: definitions, instances and an artboard's default instance.
#include "import_helpers.hpp"
#include "riv_writer.hpp"

#include "rive/rive.hpp"
#include "rive/generated/viewmodel/viewmodel_instance_boolean_base.hpp"
#include "rive/generated/viewmodel/viewmodel_instance_number_base.hpp"
#include "rive/generated/viewmodel/viewmodel_instance_string_base.hpp"

#include <gtest/gtest.h>

namespace {

using kelvara::test::importBytes;
using kelvara::test::RivWriter;

// View model 0, "vm", has two properties and two instances; view model 1, "empty", has one
// property and no instance. Artboards A, B and C use the first, the second and none, which gives
// the tests one artboard for each way a default instance can come out. Ids are positions in
// writing order, so moving a record changes what the others refer to.
std::vector<uint8_t> viewModelFile() {
    RivWriter writer;
    writer.object("Backboard");
    writer.object("ViewModel").prop("name", "vm");
    writer.object("ViewModelPropertyNumber").prop("name", "n");
    writer.object("ViewModelPropertyString").prop("name", "s");
    writer.object("ViewModelInstance").prop("name", "first").prop("viewModelId", 0.0);
    // values are matched by property id, not by position
    writer.object("ViewModelInstanceString").prop("viewModelPropertyId", 1.0).prop("propertyValue", "hello");
    writer.object("ViewModelInstanceNumber").prop("viewModelPropertyId", 0.0).prop("propertyValue", 4.5);
    // This instance holds no values of its own; it is there so that the instance count and the
    // order of names can be checked.
    writer.object("ViewModelInstance").prop("name", "second").prop("viewModelId", 0.0);
    // No instance record follows for this view model, so a default instance for artboard B has to
    // be built from the definition alone.
    writer.object("ViewModel").prop("name", "empty");
    writer.object("ViewModelPropertyBoolean").prop("name", "b");
    writer.object("Artboard").prop("name", "A").prop("viewModelId", 0.0);
    writer.object("Artboard").prop("name", "B").prop("viewModelId", 1.0);
    writer.object("Artboard").prop("name", "C");
    return writer.bytes();
}

TEST(ViewModelImport, DefinitionsAndInstances) {
    rive::rcp<rive::File> file = importBytes(viewModelFile());
    ASSERT_TRUE(file);
    ASSERT_EQ(file->viewModelCount(), 2u);
    const rive::ViewModel* vm = file->viewModel("vm");
    ASSERT_NE(vm, nullptr);
    ASSERT_EQ(vm->instanceCount(), 2u);
    EXPECT_EQ(vm->instance(0)->name(), "first");
    // The instance must point back to the very definition object that the file returns by name,
    // hence the pointer comparison.
    EXPECT_EQ(vm->instance(0)->viewModel(), vm);
    const rive::ViewModelRuntime* runtime = file->defaultArtboardViewModel(file->artboard("A"));
    ASSERT_NE(runtime, nullptr);
    EXPECT_EQ(runtime->name(), "vm");
    const std::vector<rive::PropertyData> properties = runtime->properties();
    ASSERT_EQ(properties.size(), 2u);
    // Properties come in the order of their definition, n then s, although the first instance
    // writes its values the other way round.
    EXPECT_EQ(properties[0].name, "n");
    EXPECT_EQ(properties[0].type, rive::DataType::number);
    EXPECT_EQ(properties[1].type, rive::DataType::string);
    EXPECT_EQ(runtime->instanceNames(), (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(file->defaultArtboardViewModel(file->artboard("C")), nullptr);
}

TEST(ViewModelImport, DefaultInstanceIsACopyOfInstanceZeroOrBlank) {
    rive::rcp<rive::File> file = importBytes(viewModelFile());
    ASSERT_TRUE(file);
    rive::rcp<rive::ViewModelInstance> copy = file->createDefaultViewModelInstance(file->artboard("A"));
    ASSERT_TRUE(copy);
    const rive::ViewModelInstance* original = file->viewModel("vm")->instance(0);
    EXPECT_NE(copy.get(), original);
    EXPECT_EQ(copy->name(), "first");
    rive::ViewModelInstanceValue* text = copy->propertyValue("s");
    ASSERT_NE(text, nullptr);
    // The copy needs value objects of its own. If it shared them with the original, the write
    // below would show up in the file's instance too.
    EXPECT_NE(text, original->propertyValue("s"));
    EXPECT_EQ(text->as<rive::ViewModelInstanceString>()->propertyValue(), "hello");
    EXPECT_FLOAT_EQ(copy->propertyValue("n")->as<rive::ViewModelInstanceNumber>()->propertyValue(), 4.5f);
    // Changing the copy leaves the file's instance alone.
    text->as<rive::ViewModelInstanceString>()->propertyValue("changed");
    EXPECT_EQ(original->propertyValue("s")->as<rive::ViewModelInstanceString>()->propertyValue(), "hello");

    rive::rcp<rive::ViewModelInstance> blank = file->createDefaultViewModelInstance(file->artboard("B"));
    ASSERT_TRUE(blank);
    // The blank instance still gets one value per defined property, here the single boolean b, so
    // lookups by name work on it as well.
    ASSERT_EQ(blank->propertyValues().size(), 1u);
    EXPECT_TRUE(blank->propertyValue("b")->is<rive::ViewModelInstanceBoolean>());

    // An artboard without a view model yields a null pointer, not an empty instance.
    EXPECT_FALSE(file->createDefaultViewModelInstance(file->artboard("C")));

    // This runtime is made without the file, which is enough for the name and the property count.
    rive::ViewModelInstanceRuntime runtime(copy);
    EXPECT_EQ(runtime.name(), "first");
    EXPECT_EQ(runtime.propertyCount(), 2u);
}

} // namespace
