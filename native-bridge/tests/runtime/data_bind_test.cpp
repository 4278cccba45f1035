// Data binding: values moving between a bound view-model instance and the
// properties of an artboard, converters, and binds that cannot resolve.
#include "import_helpers.hpp"
#include "riv_writer.hpp"

#include "data_bind/data_converter.hpp"
#include "rive/animation/artboard_stepping.hpp"
#include "rive/animation/state_machine_instance.hpp"
#include "rive/artboard_instance.hpp"
#include "rive/core_registry.hpp"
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

// One frame's advance: nested artboards, animation, root update pass.
constexpr uint32_t kFrameAdvance =
    rive::AdvanceFlag::AdvanceNested | rive::AdvanceFlag::Animate | rive::AdvanceFlag::IsRoot;

using kelvara::test::RivWriter;

std::vector<uint8_t> path(std::initializer_list<uint8_t> ids) { return std::vector<uint8_t>(ids); }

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
    writer.object("DataConverterOperationValue").prop("operationType", 2.0).prop("operationValue", 2.0);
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
    writer.object("ViewModelInstanceNumber").prop("viewModelPropertyId", 0.0).prop("propertyValue", 10.0);
    writer.object("ViewModelInstanceColor").prop("viewModelPropertyId", 1.0).prop("propertyValue", double(0xFF112233));
    writer.object("ViewModelInstanceNumber").prop("viewModelPropertyId", 2.0).prop("propertyValue", 7.0);
    writer.object("Artboard").prop("name", "A").prop("width", 100.0).prop("height", 100.0).prop("viewModelId", 0.0);
    writer.object("Shape").prop("name", "s").prop("parentId", 0.0);
    writer.object("DataBindContext").prop("propertyKey", 13.0).prop("converterId", 0.0).propBytes("sourcePathIds", path({0, 0}));
    writer.object("DataBindContext").prop("propertyKey", 14.0).prop("flags", 2.0).propBytes("sourcePathIds", path({0, 2}));
    writer.object("DataBindContext").prop("propertyKey", 15.0).propBytes("sourcePathIds", path({0, 42}));
    writer.object("Rectangle").prop("parentId", 1.0).prop("width", 1.0).prop("height", 1.0);
    writer.object("DataBindContext").prop("propertyKey", 20.0).propBytes("sourcePathIds", path({0, 0}));
    writer.object("DataBindContext").prop("propertyKey", 21.0).prop("converterId", 1.0).propBytes("sourcePathIds", path({0, 0}));
    writer.object("DataBindContext").prop("propertyKey", 31.0).prop("converterId", 9.0).propBytes("sourcePathIds", path({0, 0}));
    writer.object("DataBindContext").prop("propertyKey", 37.0).propBytes("sourcePathIds", path({0, 0}));
    writer.object("SolidColor").prop("parentId", 1.0);
    writer.object("DataBindContext").prop("propertyKey", 37.0).propBytes("sourcePathIds", path({0, 1}));
    writer.object("Artboard").prop("name", "B").prop("width", 10.0).prop("height", 10.0).prop("viewModelId", 0.0);
    writer.object("NestedArtboard").prop("parentId", 0.0).prop("artboardId", 0.0);
    return writer.bytes();
}

class DataBindTest : public testing::Test {
protected:
    void SetUp() override {
        file = kelvara::test::importBytes(bindFile());
        ASSERT_NE(file, nullptr);
        artboard = file->artboardAt(0);
        ASSERT_NE(artboard, nullptr);
        instance = file->createDefaultViewModelInstance(artboard.get());
        ASSERT_NE(instance, nullptr);
        runtime = std::make_unique<rive::ViewModelInstanceRuntime>(instance, file.get());
    }
    float number(uint32_t id, int key) { return rive::CoreRegistry::getDouble(*artboard->resolve(id), key); }

    rive::rcp<rive::File> file;
    std::unique_ptr<rive::ArtboardInstance> artboard;
    rive::rcp<rive::ViewModelInstance> instance;
    std::unique_ptr<rive::ViewModelInstanceRuntime> runtime;
};

TEST_F(DataBindTest, BoundValuesReachTheirTargetsOnTheUpdatePassAndFollowChanges) {
    artboard->bindViewModelInstance(instance);
    artboard->advance(0.0f);
    EXPECT_EQ(number(1, rive::NodeBase::xPropertyKey), 20.0f);          // n * 2
    EXPECT_EQ(number(2, rive::RectangleBase::widthPropertyKey), 10.0f);  // n
    EXPECT_EQ(rive::CoreRegistry::getColor(*artboard->resolve(3), rive::SolidColorBase::colorValuePropertyKey),
              0xFF112233u);
    runtime->propertyNumber("n")->value(3.0f);
    EXPECT_EQ(number(1, rive::NodeBase::xPropertyKey), 20.0f) << "values move on the update pass";
    artboard->advance(0.0f);
    EXPECT_EQ(number(1, rive::NodeBase::xPropertyKey), 6.0f);
    EXPECT_EQ(number(2, rive::RectangleBase::widthPropertyKey), 3.0f);
}

TEST_F(DataBindTest, UnresolvedBindsStayInertAndFormulasNeverYieldNonFiniteValues) {
    artboard->bindViewModelInstance(instance);
    artboard->advance(0.0f);
    // Path [0, 42], converter 9 and key 37 on a rectangle resolve to nothing.
    EXPECT_EQ(number(1, rive::NodeBase::rotationPropertyKey), 0.0f);
    EXPECT_EQ(number(2, 31), 0.0f);
    // n / 0 gives 0, not infinity.
    EXPECT_EQ(number(2, rive::RectangleBase::heightPropertyKey), 0.0f);
}

TEST_F(DataBindTest, TwoWayBindsWriteTargetChangesBackAndSettleInOnePass) {
    artboard->bindViewModelInstance(instance);
    artboard->advance(0.0f);
    // Two-way without source-first: the target's value goes to the source.
    EXPECT_EQ(runtime->propertyNumber("y")->value(), 0.0f);
    rive::CoreRegistry::setDouble(*artboard->resolve(1), rive::NodeBase::yPropertyKey, 42.0f);
    artboard->advance(0.0f);
    EXPECT_EQ(runtime->propertyNumber("y")->value(), 42.0f);
    runtime->propertyNumber("y")->value(5.0f);
    artboard->advance(0.0f);
    EXPECT_EQ(number(1, rive::NodeBase::yPropertyKey), 5.0f);
    EXPECT_FALSE(artboard->applyDataBinds()) << "nothing left to move after one pass";
}

TEST_F(DataBindTest, NestedArtboardsShareTheHostContextOnAFreshBinding) {
    auto host = file->artboardAt(1);
    ASSERT_NE(host, nullptr);
    auto hostInstance = file->createDefaultViewModelInstance(host.get());
    host->bindViewModelInstance(hostInstance);
    rive::ArtboardInstance* nested = host->nestedArtboards().at(0)->artboardInstance();
    ASSERT_NE(nested, nullptr);
    ASSERT_NE(nested->dataContext(), nullptr);
    rive::ViewModelInstanceRuntime(hostInstance, file.get()).propertyNumber("n")->value(4.0f);
    host->advance(0.0f, kFrameAdvance);
    EXPECT_EQ(rive::CoreRegistry::getDouble(*nested->resolve(1), rive::NodeBase::xPropertyKey), 8.0f);
}

// Converters on their own: a table of (converter, input, expected output).
TEST(DataConverters, ConvertValuesAsTheirSettingsSay) {
    auto op = [](uint32_t type, float value) {
        auto c = std::make_shared<rive::DataConverterOperationValue>();
        c->operationType(type);
        c->operationValue(value);
        return std::shared_ptr<rive::Core>(c);
    };
    auto toString = [](uint32_t decimals, uint32_t flags) {
        auto c = std::make_shared<rive::DataConverterToString>();
        c->decimals(decimals);
        c->flags(flags);
        return std::shared_ptr<rive::Core>(c);
    };
    auto rounder = std::make_shared<rive::DataConverterRounder>();
    rounder->decimals(1);
    auto mapper = std::make_shared<rive::DataConverterRangeMapper>();
    mapper->minInput(0.0f);
    mapper->maxInput(10.0f);
    mapper->minOutput(100.0f);
    mapper->maxOutput(200.0f);
    mapper->flags(3); // clamp both ends
    auto pad = std::make_shared<rive::DataConverterStringPad>();
    pad->length(5);
    pad->text("0");
    auto trim = std::make_shared<rive::DataConverterStringTrim>();
    trim->trimType(3);
    using V = rive::DataValue;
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
        {"to string, 2 decimals", toString(2, 0), V::ofNumber(1.5f), V::ofString("1.50")},
        {"to string, trimmed", toString(2, 2), V::ofNumber(1.5f), V::ofString("1.5")},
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
        rive::ConverterScope scope;
        const V out = rive::convertForward(c.converter.get(), c.input, scope);
        EXPECT_TRUE(out == c.expected) << c.name << ": got " << out.asString();
    }
}

} // namespace
