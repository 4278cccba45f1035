// A string set through the bridge reaches what it is bound to before the
// setter returns: a text run's value, and a position through a to-number
// converter.
#include "playback/playback.hpp"
#include "riv_writer.hpp"
#include "handles/rive_file_handle.hpp"
#include "playback/view_model_setters.hpp"
#include "import_helpers.hpp"

#include "rive/artboard_instance.hpp"
#include "rive/core_registry.hpp"
#include "rive/generated/node_base.hpp"
#include "rive/generated/text/text_value_run_base.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace kelvara::bridge;

namespace {

using kelvara::test::RivWriter;

// View model main with string label = "7". Artboard: node [1] whose x is
// label through a to-number converter, text [2] with run [3] showing label;
// a machine with one empty layer.
std::vector<uint8_t> labelFile() {
    RivWriter writer;
    writer.object("Backboard");
    writer.object("DataConverterToNumber");
    writer.object("ViewModel").prop("name", "main");
    writer.object("ViewModelPropertyString").prop("name", "label");
    writer.object("ViewModelInstance").prop("name", "default").prop("viewModelId", 0.0);
    writer.object("ViewModelInstanceString").prop("viewModelPropertyId", 0.0).prop("propertyValue", "7");
    writer.object("Artboard").prop("name", "A").prop("width", 100.0).prop("height", 100.0).prop("viewModelId", 0.0);
    writer.object("Node").prop("parentId", 0.0);
    writer.object("DataBindContext").prop("propertyKey", 13.0).prop("converterId", 0.0).propBytes("sourcePathIds", {0, 0});
    writer.object("Text").prop("parentId", 0.0);
    writer.object("TextValueRun").prop("parentId", 2.0).prop("text", "old");
    writer.object("DataBindContext").prop("propertyKey", 268.0).propBytes("sourcePathIds", {0, 0});
    writer.object("StateMachine").prop("name", "sm");
    writer.object("StateMachineLayer").prop("name", "layer");
    writer.object("EntryState");
    writer.object("AnyState");
    writer.object("ExitState");
    return writer.bytes();
}

TEST(ViewModelStringSetter, ChangesTheBoundTextRunAndConvertedNumberAtOnce) {
    const std::vector<uint8_t> bytes = labelFile();
    auto handle = std::make_unique<RiveFileHandle>();
    handle->file = kelvara::test::importBytes(bytes);
    ASSERT_NE(handle->file, nullptr);
    setStateMachine(handle.get(), 0, 0);
    ASSERT_NE(handle->artboard, nullptr);
    const rive::Core& node = *handle->artboard->resolve(1);
    const rive::Core& run = *handle->artboard->resolve(3);
    EXPECT_EQ(rive::CoreRegistry::getString(run, rive::TextValueRunBase::textPropertyKey), "7");
    EXPECT_EQ(rive::CoreRegistry::getDouble(node, rive::NodeBase::xPropertyKey), 7.0f);

    ASSERT_TRUE(setViewModelString(handle.get(), std::string("label"), std::string("42.5")));
    EXPECT_EQ(rive::CoreRegistry::getString(run, rive::TextValueRunBase::textPropertyKey), "42.5");
    EXPECT_EQ(rive::CoreRegistry::getDouble(node, rive::NodeBase::xPropertyKey), 42.5f);
}

} // namespace
