// The sample file that setup.sh renders when it is given none: the project
// writes it itself with its test writer, and this test keeps the committed
// copy equal to that recipe. KELVARA_WRITE_SAMPLE=1 rewrites the copy.
#include "riv_writer.hpp"

#include "rive/animation/linear_animation_instance.hpp"
#include "rive/artboard.hpp"
#include "rive/artboard_instance.hpp"
#include "rive/file.hpp"
#include "rive/no_op_factory.hpp"
#include "rive/generated/node_base.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

using kelvara::test::RivWriter;

const std::filesystem::path kSamplePath = std::filesystem::path(KELVARA_SAMPLES_DIR) / "sample.riv";

constexpr double kBallStart = 185.0;  // the ball's centre at t = 0, falling
constexpr double kBallGround = 260.0; // where it touches the ground (radius 40, ground at 300)
constexpr double kBallTop = 110.0;    // the top of its bounce

// A bouncing ball, 400 x 400: a red ball with a shine and speed streaks over
// its shadow on green ground, a sun in a blue sky (the first drawable of the
// list is drawn on top). The animation "bounce" (one second, looping) drops
// the ball to the ground, throws it up and lets it fall again, its shadow
// growing as it nears the ground and the streaks showing while it falls; its
// first frame shows the ball falling.
std::vector<uint8_t> sampleBytes() {
    RivWriter w;
    const auto shape = [&w](const char* name, double parent, double x, double y) {
        w.object("Shape").prop("name", name).prop("parentId", parent).prop("x", x).prop("y", y);
    };
    w.object("Backboard");
    w.object("Artboard").prop("name", "Bouncing ball").prop("width", 400.0).prop("height", 400.0); // 0
    w.object("Fill");                                                                                 // 1
    w.object("SolidColor").prop("parentId", 1.0).prop("colorValue", 0xFF8ECAE6u);                  // 2 sky
    w.object("Node").prop("name", "ball").prop("x", 200.0).prop("y", kBallStart);                    // 3
    shape("shine", 3.0, -14.0, -14.0);                                                                // 4
    w.object("Ellipse").prop("parentId", 4.0).prop("width", 22.0).prop("height", 14.0);              // 5
    w.object("Fill").prop("parentId", 4.0);                                                          // 6
    w.object("SolidColor").prop("parentId", 6.0).prop("colorValue", 0xC0FFFFFFu);                  // 7
    shape("body", 3.0, 0.0, 0.0);                                                                     // 8
    w.object("Ellipse").prop("parentId", 8.0).prop("width", 80.0).prop("height", 80.0);             // 9
    w.object("Fill").prop("parentId", 8.0);                                                          // 10
    w.object("SolidColor").prop("parentId", 10.0).prop("colorValue", 0xFFE63946u);                 // 11
    shape("streaks", 3.0, 0.0, -72.0);                                                                // 12
    for (const double x : {-22.0, 0.0, 22.0})                                                         // 13 to 15
        w.object("Rectangle").prop("parentId", 12.0).prop("x", x).prop("width", 4.0).prop("height", 36.0);
    w.object("Fill").prop("parentId", 12.0);                                                         // 16
    w.object("SolidColor").prop("parentId", 16.0).prop("colorValue", 0xB0FFFFFFu);                 // 17
    shape("shadow", 0.0, 200.0, 302.0);                                                               // 18
    w.object("Ellipse").prop("parentId", 18.0).prop("width", 96.0).prop("height", 18.0);             // 19
    w.object("Fill").prop("parentId", 18.0);                                                         // 20
    w.object("SolidColor").prop("parentId", 20.0).prop("colorValue", 0x50000000u);                 // 21
    shape("sun", 0.0, 330.0, 70.0);                                                                   // 22
    w.object("Ellipse").prop("parentId", 22.0).prop("width", 60.0).prop("height", 60.0);             // 23
    w.object("Fill").prop("parentId", 22.0);                                                         // 24
    w.object("SolidColor").prop("parentId", 24.0).prop("colorValue", 0xFFFFD166u);                 // 25
    shape("ground", 0.0, 200.0, 350.0);                                                               // 26
    w.object("Rectangle").prop("parentId", 26.0).prop("width", 400.0).prop("height", 100.0);         // 27
    w.object("Fill").prop("parentId", 26.0);                                                         // 28
    w.object("SolidColor").prop("parentId", 28.0).prop("colorValue", 0xFF2A9D8Fu);                 // 29

    w.object("LinearAnimation").prop("name", "bounce").prop("fps", 60.0).prop("duration", 60.0).prop("loopValue", 1.0);
    // interpolation 1 is linear, 0 holds the value until the next key.
    const auto keys = [&w](const char* property, double interpolation,
                           const std::vector<std::pair<double, double>>& frames) {
        w.object("KeyedProperty").prop("propertyKey", static_cast<double>(RivWriter::propertyKey("Shape", property)));
        for (const auto& [frame, value] : frames)
            w.object("KeyFrameDouble").prop("frame", frame).prop("value", value).prop("interpolationType", interpolation);
    };
    w.object("KeyedObject").prop("objectId", 3.0);
    keys("y", 1.0, {{0.0, kBallStart}, {15.0, kBallGround}, {45.0, kBallTop}, {60.0, kBallStart}});
    w.object("KeyedObject").prop("objectId", 12.0);
    keys("opacity", 0.0, {{0.0, 1.0}, {15.0, 0.0}, {45.0, 1.0}});
    w.object("KeyedObject").prop("objectId", 18.0);
    for (const char* scale : {"scaleX", "scaleY"})
        keys(scale, 1.0, {{0.0, 0.75}, {15.0, 1.0}, {45.0, 0.5}, {60.0, 0.75}});
    return w.bytes();
}

} // namespace

TEST(SampleFile, CommittedCopyIsTheRecipeAndImports) {
    const std::vector<uint8_t> expected = sampleBytes();
    const char* write = std::getenv("KELVARA_WRITE_SAMPLE");
    if (write != nullptr && std::string(write) == "1") {
        std::ofstream(kSamplePath, std::ios::binary)
            .write(reinterpret_cast<const char*>(expected.data()), static_cast<std::streamsize>(expected.size()));
    }
    std::ifstream in(kSamplePath, std::ios::binary);
    ASSERT_TRUE(in) << kSamplePath << " is missing; KELVARA_WRITE_SAMPLE=1 writes it";
    const std::vector<uint8_t> committed{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(committed, expected) << kSamplePath << " differs from its recipe; KELVARA_WRITE_SAMPLE=1 rewrites it";

    rive::NoOpFactory factory;
    const auto file = rive::File::import(rive::Span<const uint8_t>(committed.data(), committed.size()), &factory);
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(file->artboardCount(), 1u);
    EXPECT_EQ(file->artboard()->name(), "Bouncing ball");
    EXPECT_EQ(file->artboard()->objects().size(), 30u);

    // The animation plays: a quarter of the way through the ball is on the
    // ground, three quarters through at the top of its bounce.
    auto artboard = file->artboardDefault();
    ASSERT_NE(artboard, nullptr);
    auto bounce = artboard->animationAt(0);
    ASSERT_NE(bounce, nullptr);
    EXPECT_EQ(bounce->name(), "bounce");
    const auto* ball = artboard->find<rive::Node>("ball");
    ASSERT_NE(ball, nullptr);
    for (const auto& [seconds, y] : {std::pair{0.0f, kBallStart}, {0.25f, kBallGround}, {0.5f, kBallStart}, {0.75f, kBallTop}}) {
        bounce->time(seconds);
        bounce->apply(1.0f);
        EXPECT_NEAR(ball->y(), y, 1e-3) << "at " << seconds << " s";
    }
}
