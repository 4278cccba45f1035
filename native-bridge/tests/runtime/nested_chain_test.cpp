// Walks over one long chain of nested objects: each must stay linear in the
// chain's length and must not recurse down it. The chains are long enough
// that a walk going back up the chain from every level (some 10^10 steps)
// or a recursion as deep as the chain would not finish, while a linear one
// takes well under a second.
#include "import_helpers.hpp"
#include "nested_chain_files.hpp"
#include "render_helpers.hpp"

#include "rive/animation/state_machine_instance.hpp"
#include "rive/artboard_instance.hpp"
#include "rive/file.hpp"
#include "rive/math/mat2d.hpp"
#include "rive/renderer/recording_renderer.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

TEST(NestedChain, HitTestsOverNestedListenerTargetsShareTheirAncestorWalks) {
    constexpr int kLevels = 100000;
    auto file = kelvara::test::importBytes(kelvara::test::nestedListenerTargetsFile(kLevels));
    ASSERT_NE(file, nullptr);
    std::unique_ptr<rive::ArtboardInstance> artboard = file->artboardAt(0);
    ASSERT_NE(artboard, nullptr);
    std::unique_ptr<rive::StateMachineInstance> machine = artboard->stateMachineAt(0);
    ASSERT_NE(machine, nullptr);
    machine->advance(0.0f);
    EXPECT_TRUE(machine->hitTest(100.0f, 100.0f));
    EXPECT_FALSE(machine->hitTest(190.0f, 190.0f));
    EXPECT_EQ(machine->pointerDown(100.0f, 100.0f), rive::HitResult::hit);

    // Each level's shape, through all the levels above it.
    const auto& objects = artboard->objects();
    int hits = 0;
    for (int i = 0; i < kLevels; ++i)
        hits += artboard->hitTest(objects[static_cast<size_t>(2 + 5 * i)], 100.0f, 100.0f) ? 1 : 0;
    EXPECT_EQ(hits, kLevels);
}

std::size_t countCalls(const std::vector<std::string>& log, const std::string& call) {
    return static_cast<std::size_t>(
        std::count_if(log.begin(), log.end(), [&](const std::string& line) { return line.rfind(call, 0) == 0; }));
}

TEST(NestedChain, NestedClipsAreEachAppliedOncePerFrame) {
    // The shape of level i is drawn through i + 1 clips: applied again for
    // each drawable that would be levels^2 / 2 clips a frame.
    constexpr int kLevels = 5000;
    auto file = kelvara::test::importBytes(kelvara::test::nestedClipsFile(kLevels));
    ASSERT_NE(file, nullptr);
    std::unique_ptr<rive::ArtboardInstance> artboard = file->artboardAt(0);
    ASSERT_NE(artboard, nullptr);
    artboard->advance(0.0f);
    rive::RecordingRenderer renderer;
    for (int frame = 0; frame < 2; ++frame) {
        renderer.clear();
        artboard->draw(&renderer);
        const std::vector<std::string>& log = renderer.log();
        EXPECT_EQ(countCalls(log, "drawPath"), static_cast<std::size_t>(kLevels));
        EXPECT_EQ(countCalls(log, "clipPath"), static_cast<std::size_t>(kLevels));
        EXPECT_EQ(countCalls(log, "save"), countCalls(log, "restore"));
    }
}

TEST(NestedChain, ShapesWithNothingToPaintDoNotEnterTheirClips) {
    // Shapes without paint under the innermost clip, drawn between squares
    // with no clip: entering the chain for each of them and leaving it for
    // the next square would apply every clip again per shape.
    constexpr int kLevels = 200;
    constexpr int kPairs = 200;
    kelvara::test::RivWriter w;
    kelvara::test::chain_detail::artboard(w);
    for (int i = 0; i < kLevels; ++i) {
        const double node = 1.0 + 6.0 * i;
        w.object("Node").prop("parentId", i == 0 ? 0.0 : node - 6.0);
        w.object("ClippingShape").prop("parentId", node).prop("sourceId", node + 2.0);
        kelvara::test::chain_detail::square(w, node, node + 2.0);
    }
    const double innermost = 1.0 + 6.0 * (kLevels - 1);
    for (int i = 0; i < kPairs; ++i) {
        const double bare = 1.0 + 6.0 * kLevels + 6.0 * i; // a shape and its rectangle, no fill
        w.object("Shape").prop("parentId", innermost);
        w.object("Rectangle").prop("parentId", bare).prop("width", 10.0).prop("height", 10.0);
        kelvara::test::chain_detail::square(w, 0.0, bare + 2.0);
    }
    const std::vector<uint8_t> bytes = w.bytes();
    auto file = kelvara::test::importBytes(bytes);
    ASSERT_NE(file, nullptr);
    std::unique_ptr<rive::ArtboardInstance> artboard = file->artboardAt(0);
    ASSERT_NE(artboard, nullptr);
    artboard->advance(0.0f);
    rive::RecordingRenderer renderer;
    artboard->draw(&renderer);
    const std::vector<std::string>& log = renderer.log();
    EXPECT_EQ(countCalls(log, "drawPath"), static_cast<std::size_t>(kLevels + kPairs));
    EXPECT_LE(countCalls(log, "clipPath"), static_cast<std::size_t>(2 * kLevels));
    EXPECT_EQ(countCalls(log, "save"), countCalls(log, "restore"));
}

TEST(NestedChain, ALongConstraintChainSettlesInOnePass) {
    // Each node follows the one before it: the shape under the last node
    // lands where the first node is, in the first pass and after it moves.
    constexpr int kLinks = 100000;
    auto file = kelvara::test::importBytes(kelvara::test::constraintChainFile(kLinks));
    ASSERT_NE(file, nullptr);
    std::unique_ptr<rive::ArtboardInstance> artboard = file->artboardAt(0);
    ASSERT_NE(artboard, nullptr);
    const rive::Core* shape = artboard->objects()[static_cast<std::size_t>(2 * kLinks + 1)];
    artboard->advance(0.0f);
    rive::Mat2D world;
    ASSERT_TRUE(artboard->worldTransform(shape, world));
    EXPECT_FLOAT_EQ(world[4], 60.0f);
    auto animation = artboard->animationAt(0);
    ASSERT_NE(animation, nullptr);
    animation->advance(1.0f);
    animation->apply(1.0f);
    artboard->advance(0.0f);
    ASSERT_TRUE(artboard->worldTransform(shape, world));
    EXPECT_FLOAT_EQ(world[4], 150.0f);
}

TEST(NestedChain, DeeplyNestedLayoutsPlaceAndDrawTheirContent) {
    constexpr int kLevels = 100000;
    auto file = kelvara::test::importBytes(kelvara::test::nestedLayoutsFile(kLevels));
    ASSERT_NE(file, nullptr);
    std::unique_ptr<rive::ArtboardInstance> artboard = file->artboardAt(0);
    ASSERT_NE(artboard, nullptr);
    artboard->advance(0.0f);
    rive::RecordingRenderer renderer;
    artboard->draw(&renderer);
    // The outermost box first, under the content 100,000 levels below it.
    std::vector<std::string> paths;
    for (const std::string& line : renderer.log()) {
        if (line.rfind("drawPath", 0) == 0)
            paths.push_back(line);
    }
    ASSERT_EQ(paths.size(), 2u);
    EXPECT_NE(paths[0].find("#FFFF0000"), std::string::npos) << paths[0];
    EXPECT_NE(paths[1].find("#FF00FF00"), std::string::npos) << paths[1];
}

} // namespace
