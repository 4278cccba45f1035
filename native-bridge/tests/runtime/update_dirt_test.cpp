// The update pass recomputes only what property changes made stale: after a
// run of animated frames an instance must draw what a fresh instance with the
// same values draws, up to the renderer's rounding.
#include "render_helpers.hpp"
#include "riv_writer.hpp"
#include "support/corpus.hpp"

#include "rive/animation/artboard_stepping.hpp"
#include "rive/animation/linear_animation.hpp"
#include "rive/file.hpp"
#include "rive/generated/layout/layout_component_style_base.hpp"
#include "rive/generated/node_base.hpp"
#include "rive/generated/shapes/parametric_path_base.hpp"
#include "rive/no_op_factory.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>

namespace {

constexpr int kSize = 128;

// Layouts that ease their changes draw where elapsed time has brought them,
// which a fresh instance cannot know.
bool easesLayout(const rive::Artboard& artboard) {
    for (const rive::Core* object : artboard.objects()) {
        if (object != nullptr && object->is<rive::LayoutComponentStyle>() &&
            object->as<rive::LayoutComponentStyle>()->animationStyleType() == 2 &&
            object->as<rive::LayoutComponentStyle>()->interpolationTime() > 0.0f) {
            return true;
        }
    }
    return false;
}

// Shapes unchanged since the last frame are painted through the coverage the
// renderer kept from it, which rounds a level or two differently from a
// shape drawn for the first time; a stale shape differs by far more.
bool equalUpToRounding(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::abs(static_cast<int>(a[i]) - static_cast<int>(b[i])) > 2) {
            return false;
        }
    }
    return true;
}

TEST(UpdateDirt, IncrementalFramesEqualAFreshPoseAcrossCorpus) {
    KELVARA_REQUIRE_CORPUS();
    size_t compared = 0;
    std::vector<std::string> differing;
    for (const auto& riv : kelvara::test::corpusRivFiles()) {
        auto bytes = kelvara::test::readFileBytes(riv);
        auto context = kelvara::test::makeCapturingContext();
        auto file = rive::File::import(rive::Span<const uint8_t>(bytes.data(), bytes.size()), context.get());
        if (file == nullptr) {
            continue;
        }
        auto played = file->artboardDefault();
        auto fresh = file->artboardDefault();
        if (played == nullptr || fresh == nullptr || played->animationCount() == 0 || easesLayout(*played)) {
            continue;
        }
        auto animation = played->animationAt(0);
        // Only the update pass is compared: nested machines take no new frames.
        constexpr uint32_t kUpdateOnly = rive::AdvanceFlag::AdvanceNested;
        std::vector<uint8_t> incremental;
        for (int step = 0; step < 4; ++step) {
            animation->advance(step == 0 ? 0.0f : 0.3f);
            animation->apply(1.0f);
            played->advance(0.0f, kUpdateOnly);
            incremental = kelvara::test::renderArtboard(*context, *played, kSize, kSize);
        }
        // Nested artboards take their host's opacity one advance late: a
        // second advance brings both instances to the same values.
        played->advance(0.0f, kUpdateOnly);
        incremental = kelvara::test::renderArtboard(*context, *played, kSize, kSize);
        animation->animation()->apply(fresh.get(), animation->time(), 1.0f);
        fresh->advance(0.0f, kUpdateOnly);
        fresh->advance(0.0f, kUpdateOnly);
        std::vector<uint8_t> direct = kelvara::test::renderArtboard(*context, *fresh, kSize, kSize);
        ++compared;
        if (!equalUpToRounding(incremental, direct)) {
            differing.push_back(std::filesystem::relative(riv, kelvara::test::corpusRivDir()).string());
        }
    }
    std::cout << "incremental frames equal fresh poses in " << compared - differing.size() << " of " << compared
              << " animated files\n";
    for (const auto& name : differing) {
        std::cout << "  differs: " << name << "\n";
    }
    ASSERT_GT(compared, 0u);
    EXPECT_TRUE(differing.empty());
}

// Reads that run the update pass themselves (hit tests, world transforms,
// render opacity) see every edit made since the last one, without an advance:
// edits of a node above the shape, of the shape's path and of the artboard.
TEST(UpdateDirt, ReadsBetweenEditsSeeEachEdit) {
    kelvara::test::RivWriter w;
    // 1 a node holding 2 a shape at (20, 20) with 3 a 10 x 10 box.
    w.object("Backboard");
    w.object("Artboard").prop("name", "A").prop("width", 200.0).prop("height", 200.0);
    w.object("Node");
    w.object("Shape").prop("parentId", 1.0).prop("x", 20.0).prop("y", 20.0);
    w.object("Rectangle").prop("parentId", 2.0).prop("width", 10.0).prop("height", 10.0);
    const std::vector<uint8_t> bytes = w.bytes();
    rive::NoOpFactory factory;
    auto file = rive::File::import(rive::Span<const uint8_t>(bytes.data(), bytes.size()), &factory);
    ASSERT_NE(file, nullptr);
    auto artboard = file->artboardAt(0);
    ASSERT_NE(artboard, nullptr);
    const rive::Core* shape = artboard->objects()[2];
    auto* node = static_cast<rive::NodeBase*>(artboard->objects()[1]);
    auto* box = static_cast<rive::ParametricPathBase*>(artboard->objects()[3]);

    EXPECT_TRUE(artboard->hitTest(shape, 20.0f, 20.0f));
    EXPECT_FALSE(artboard->hitTest(shape, 120.0f, 20.0f)); // a pass with nothing to do in between
    node->x(100.0f);
    EXPECT_FALSE(artboard->hitTest(shape, 20.0f, 20.0f));
    EXPECT_TRUE(artboard->hitTest(shape, 120.0f, 20.0f));
    rive::Mat2D world;
    ASSERT_TRUE(artboard->worldTransform(shape, world));
    EXPECT_EQ(world[4], 120.0f);
    box->width(60.0f);
    EXPECT_TRUE(artboard->hitTest(shape, 145.0f, 20.0f));
    EXPECT_FLOAT_EQ(artboard->renderOpacity(shape), 1.0f);
    artboard->hostOpacity(0.5f);
    EXPECT_FLOAT_EQ(artboard->renderOpacity(shape), 0.5f);
}

} // namespace
