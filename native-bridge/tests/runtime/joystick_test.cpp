// Joysticks scrub their animations by position, keyframes bound to the view
// model play its values, and colour channels bound one by one land in the
// colour that is drawn.
#include "import_helpers.hpp"
#include "riv_writer.hpp"

#include "rive/artboard_instance.hpp"
#include "rive/core_registry.hpp"
#include "rive/generated/node_base.hpp"
#include "rive/generated/shapes/paint/solid_color_base.hpp"
#include "rive/viewmodel/viewmodel_instance.hpp"
#include "rive/viewmodel/viewmodel_instance_value_runtime.hpp"
#include "rive/viewmodel/viewmodel_runtime.hpp"

#include <gtest/gtest.h>

#include <optional>

namespace {

using kelvara::test::RivWriter;

// Builds one file in which a joystick, an animation with a bound keyframe and a bound colour
// channel depend on each other, then checks the values that reach the artboard's objects. These
// fields are what varies between cases. A test imports the file, makes an instance, binds the view
// model if wanted, and advances by zero seconds before reading, because that step carries the
// values through.
struct Stick {
    float x = 0.0f;
    uint32_t flags = 0;
    std::optional<float> handleX; // a handle node at this x drives the joystick
};

// View model n = 40 (red = 200). Artboard: node [1] whose x an animation keys
// 0 -> 100 over one second, the second keyframe bound to n; a joystick [2]
// playing that animation on its x axis, box 0..100 around posX 50; optional
// handle node [3]; a shape with a solid colour whose red channel is bound to
// red.
std::vector<uint8_t> stickFile(const Stick& stick) {
    RivWriter writer;
    writer.object("Backboard");
    writer.object("ViewModel").prop("name", "main");
    writer.object("ViewModelPropertyNumber").prop("name", "n");
    writer.object("ViewModelPropertyNumber").prop("name", "red");
    writer.object("ViewModelInstance").prop("name", "default").prop("viewModelId", 0.0);
    writer.object("ViewModelInstanceNumber").prop("viewModelPropertyId", 0.0).prop("propertyValue", 40.0);
    writer.object("ViewModelInstanceNumber").prop("viewModelPropertyId", 1.0).prop("propertyValue", 200.0);
    writer.object("Artboard").prop("name", "A").prop("width", 100.0).prop("height", 100.0).prop("viewModelId", 0.0);
    writer.object("Node").prop("parentId", 0.0);
    writer.object("Joystick")
        .prop("parentId", 0.0)
        .prop("x", stick.x)
        .prop("xId", 0.0)
        .prop("joystickFlags", stick.flags)
        .prop("posX", 50.0)
        .prop("width", 100.0)
        .prop("handleSourceId", stick.handleX ? 3.0 : 4294967295.0); // none: -1
    // The id the shape will get. Ids follow written order, so a handle node takes 3 and moves the
    // shape to 4.
    uint32_t next = 3;
    // The handle has to be written right after the joystick, whose handleSourceId already names it
    // as 3.
    if (stick.handleX) {
        writer.object("Node").prop("parentId", 0.0).prop("x", *stick.handleX);
        next = 4;
    }
    writer.object("Shape").prop("parentId", 0.0);
    writer.object("SolidColor").prop("parentId", static_cast<double>(next)).prop("colorValue", double(0xFF000000));
    // A data bind applies to the object written just before it, here the colour. The path names
    // view model 0 and its property 1, red.
    writer.object("DataBindContext").prop("propertyKey", 118.0).propBytes("sourcePathIds", {0, 1});
    // The first animation of the artboard, which is what the joystick's xId of 0 refers to.
    writer.object("LinearAnimation").prop("name", "x").prop("fps", 60.0).prop("duration", 60.0);
    writer.object("KeyedObject").prop("objectId", 1.0);
    writer.object("KeyedProperty").prop("propertyKey", static_cast<double>(rive::NodeBase::xPropertyKey));
    writer.object("KeyFrameDouble").prop("frame", 0.0).prop("interpolationType", 1.0).prop("value", 0.0);
    // The stored 100 does not show in the results: the bind that follows replaces it, with 40 when
    // bound and 0 when not.
    writer.object("KeyFrameDouble").prop("frame", 60.0).prop("interpolationType", 1.0).prop("value", 100.0);
    // Must stay directly after the second keyframe, or it would bind something else. Path 0, 0
    // leads to n.
    writer.object("DataBindContext").prop("propertyKey", 70.0).propBytes("sourcePathIds", {0, 0});
    return writer.bytes();
}

// The stick is taken by value, so setting the handle leaves the caller's stick alone.
std::vector<uint8_t> withHandle(Stick stick, float x) {
    stick.handleX = x;
    return stickFile(stick);
}

// Object 1 is the node that the animation moves, so its x shows where the joystick has put the
// animation.
float nodeX(rive::ArtboardInstance& artboard) {
    return rive::CoreRegistry::getDouble(*artboard.resolve(1), rive::NodeBase::xPropertyKey);
}

TEST(Joysticks, PlayTheirAnimationAtTheirPositionWithBoundKeyframes) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        bool bound;
        float expected;
    };
    // A position from -1 to 1 maps to 0 to 1 second, and the bound animation runs from 0 to 40.
    // Position 0 is half a second and gives 20; 0.5 inverted is -0.5, a quarter of a second, and
    // gives 10. A handle at 75 gives (75 - 50) / 50 = 0.5, so 0.75 seconds and 30.
    const Case cases[] = {
        // Unbound, the bound end keyframe plays 0: the whole animation is 0.
        {"centre, unbound", stickFile({0.0f, 0, std::nullopt}), false, 0.0f},
        {"centre, bound", stickFile({0.0f, 0, std::nullopt}), true, 20.0f},
        {"end, bound", stickFile({1.0f, 0, std::nullopt}), true, 40.0f},
        {"half, inverted", stickFile({0.5f, 1, std::nullopt}), true, 10.0f},
        {"beyond the range clamps", stickFile({7.0f, 0, std::nullopt}), true, 40.0f},
        // Handle at 75 in the box 0..100: position 0.5.
        {"handle", withHandle({0.0f, 0, std::nullopt}, 75.0f), true, 30.0f},
        {"handle outside the box", withHandle({0.0f, 0, std::nullopt}, -30.0f), true, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto file = kelvara::test::importBytes(c.bytes);
        ASSERT_NE(file, nullptr);
        auto artboard = file->artboardAt(0);
        ASSERT_NE(artboard, nullptr);
        if (c.bound) {
            // Bound before the first advance, so that the keyframe has its value when the joystick
            // plays the animation.
            artboard->bindViewModelInstance(file->createDefaultViewModelInstance(artboard.get()));
        }
        artboard->advance(0.0f);
        EXPECT_NEAR(nodeX(*artboard), c.expected, 1e-3f);
    }
}

TEST(Joysticks, BoundKeyframesFollowTheViewModel) {
    auto file = kelvara::test::importBytes(stickFile({1.0f, 0, std::nullopt}));
    ASSERT_NE(file, nullptr);
    auto artboard = file->artboardAt(0);
    auto instance = file->createDefaultViewModelInstance(artboard.get());
    artboard->bindViewModelInstance(instance);
    artboard->advance(0.0f);
    rive::ViewModelInstanceRuntime(instance, file.get()).propertyNumber("n")->value(-12.0f);
    // The new value reaches the node on an advance, even one of zero seconds. With the stick at
    // the end, the node's x is exactly n.
    artboard->advance(0.0f);
    EXPECT_EQ(nodeX(*artboard), -12.0f);
}

TEST(ColorChannelBinds, WriteTheChannelOfTheDrawnColour) {
    auto file = kelvara::test::importBytes(stickFile({0.0f, 0, std::nullopt}));
    ASSERT_NE(file, nullptr);
    auto artboard = file->artboardAt(0);
    auto instance = file->createDefaultViewModelInstance(artboard.get());
    artboard->bindViewModelInstance(instance);
    artboard->advance(0.0f);
    // Without a handle the shape is object 3 and the colour object 4.
    const rive::Core& color = *artboard->resolve(4);
    // 200 is 0xC8 and lands in the red byte; the opaque alpha and the other channels of the stored
    // black stay as they were.
    EXPECT_EQ(rive::CoreRegistry::getColor(color, rive::SolidColorBase::colorValuePropertyKey), 0xFFC80000u);
    rive::ViewModelInstanceRuntime(instance, file.get()).propertyNumber("red")->value(300.0f);
    artboard->advance(0.0f);
    EXPECT_EQ(rive::CoreRegistry::getColor(color, rive::SolidColorBase::colorValuePropertyKey), 0xFFFF0000u)
        << "channels clamp to 255";
}

} // namespace
