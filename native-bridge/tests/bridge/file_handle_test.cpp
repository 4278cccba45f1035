// File handles made by the loads: the active artboard and animation a render
// load starts with, the loaders each load keeps, and the artboard switch with
// its runtime reset. Corpus files are read where they lie.
#include "handles/file_loading.hpp"
#include "handles/rive_file_handle.hpp"

#include "support/corpus.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

using namespace kelvara::bridge;

namespace {

// Decodes nothing: enough to import files without a GL context.
class HeadlessImpl : public rive::gpu::RenderContextImpl {
public:
    rive::rcp<rive::RenderImage> decodeImage(rive::Span<const std::uint8_t>) override { return nullptr; }
};

// Holds the render context that the render loads are given and owns the handle under test, so the
// tests can work with plain pointers.
class FileHandleTest : public testing::Test {
protected:
    void SetUp() override {
        context.renderContext = std::make_unique<rive::gpu::RenderContext>(std::make_unique<HeadlessImpl>());
    }

    std::string corpusPath(const std::string& relative) {
        return (kelvara::test::corpusRivDir() / relative).string();
    }

    // Takes the handle over so that it is destroyed with the test.
    RiveFileHandle* keep(FileHandleResult loaded) {
        // A failed load is recorded with its message and gives a null pointer. Success with no
        // handle gives null as well, so callers check the pointer before using it.
        EXPECT_TRUE(loaded.ok()) << loaded.failure().message;
        // Storing the new handle destroys the one kept before. A pointer from an earlier call is
        // invalid from here on.
        owned = loaded.ok() ? std::move(loaded.value()) : nullptr;
        return owned.get();
    }

    // Members are destroyed in reverse order, so the handle goes before the context it was loaded
    // with. Swapping the two declarations would turn that round.
    RiveContext context;
    std::unique_ptr<RiveFileHandle> owned;
};

} // namespace

TEST_F(FileHandleTest, RenderLoadStartsOnTheDefaultArtboardWithItsFirstAnimation) {
    KELVARA_REQUIRE_CORPUS();
    RiveFileHandle* handle = keep(loadFile(&context, corpusPath("unit/advance_blend_mode.riv")));
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(handle->artboardIndex, 0);
    ASSERT_NE(handle->artboard, nullptr);
    // The handle holds an instance, not the file's own artboard, so the comparison goes through
    // source().
    EXPECT_EQ(handle->artboard->source(), handle->file->artboard());
    ASSERT_NE(handle->animation, nullptr);
    EXPECT_EQ(handle->animation->animation(), handle->file->artboard()->animation(0));
    EXPECT_EQ(handle->stateMachine, nullptr);
    // An index of -1 goes with a null state machine; the load starts an animation only.
    EXPECT_EQ(handle->stateMachineIndex, -1);
    EXPECT_EQ(handle->inspectorLoader, nullptr);
    EXPECT_EQ(handle->renderLoader, nullptr);
    EXPECT_TRUE(handle->retiredArtboards.empty());
    EXPECT_EQ(handle->speed, 1.0f);
    EXPECT_FALSE(handle->paused);
}

// A null animation is a regular state of a loaded handle, so code that advances or draws has to
// allow for it.
TEST_F(FileHandleTest, AnArtboardWithoutAnimationsStartsWithNone) {
    KELVARA_REQUIRE_CORPUS();
    RiveFileHandle* handle = keep(loadFile(&context, corpusPath("unit/artboardclipping.riv")));
    ASSERT_NE(handle, nullptr);
    ASSERT_NE(handle->artboard, nullptr);
    EXPECT_EQ(handle->animation, nullptr);
}

TEST_F(FileHandleTest, OnlyHandedOverAssetsMakeARenderLoader) {
    KELVARA_REQUIRE_CORPUS();
    AssetBytesByKey bytes;
    // One call stores the bytes under two keys, one of them the bare file name, which is why the
    // loader below holds two entries for one asset. The three zero bytes are no font, and the load
    // still succeeds.
    storeAssetBytes(bytes, "fonts/Inter.ttf", {0, 0, 0});

    RiveFileHandle* handle = keep(loadFileWithAssets(&context, corpusPath("unit/hosted_font_file.riv"), bytes));
    ASSERT_NE(handle, nullptr);
    ASSERT_NE(handle->renderLoader, nullptr);
    EXPECT_EQ(handle->renderLoader->bytesByKey.size(), 2u);
    EXPECT_EQ(handle->renderLoader->bytesByKey.count("Inter.ttf"), 1u);

    // The first handle is destroyed by this call. An empty map makes no loader at all, rather than
    // one with nothing in it.
    handle = keep(loadFileWithAssets(&context, corpusPath("unit/hosted_font_file.riv"), AssetBytesByKey()));
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(handle->renderLoader, nullptr);
}

// The failures the host sees as exceptions: what is missing (no context, no
// path) is no handle and no failure; a file that cannot be read is not found,
// one that does not import a runtime failure.
TEST_F(FileHandleTest, LoadsFailAsTheHostIsTold) {
    // Nothing to load counts as success with a null handle, so ok() alone does not mean there is a
    // handle.
    const auto none = [](const FileHandleResult& loaded) { return loaded.ok() && loaded.value() == nullptr; };
    const auto failed = [](const FileHandleResult& loaded, FailureKind kind, const std::string& message) {
        // The failure is read only once ok() is known to be false.
        return !loaded.ok() && loaded.failure().kind == kind && loaded.failure().message == message;
    };
    const std::string missing = "/nonexistent/file.riv";
    // The path does not exist either, yet no failure comes back: the missing context is decided
    // before the file is looked at.
    EXPECT_TRUE(none(loadFile(nullptr, missing)));
    EXPECT_TRUE(none(loadFileWithAssets(nullptr, missing, {})));
    EXPECT_TRUE(none(loadFile(&context, std::nullopt)));
    EXPECT_TRUE(none(loadFileForInspector(std::nullopt)));
    // The message of a missing file is the path itself, with no further words.
    EXPECT_TRUE(failed(loadFile(&context, missing), FailureKind::fileNotFound, missing));
    EXPECT_TRUE(failed(loadFileForInspector(missing), FailureKind::fileNotFound, missing));
    // The build file of these tests can be read but is no Rive file, so the load gets past reading
    // and fails in the import.
    const std::string notRiv = (std::filesystem::path(KELVARA_BRIDGE_TEST_DIR) / "CMakeLists.txt").string();
    EXPECT_TRUE(failed(loadFile(&context, notRiv), FailureKind::runtime, "File::import failed"));
    EXPECT_TRUE(failed(loadFileForInspector(notRiv), FailureKind::runtime, "File::import failed"));
}

// An inspector load needs no context and makes no instance. The artboard stays null with index -1
// until switchArtboard is called.
TEST_F(FileHandleTest, InspectorHandleKeepsTheRecordedBytesAndNoInstance) {
    KELVARA_REQUIRE_CORPUS();
    RiveFileHandle* handle = keep(loadFileForInspector(corpusPath("unit/advance_blend_mode.riv")));
    ASSERT_NE(handle, nullptr);
    EXPECT_NE(handle->inspectorLoader, nullptr);
    EXPECT_EQ(handle->renderLoader, nullptr);
    EXPECT_EQ(handle->artboard, nullptr);
    EXPECT_EQ(handle->artboardIndex, -1);
    EXPECT_EQ(handle->animation, nullptr);
}

TEST_F(FileHandleTest, SwitchingArtboardsResetsTheRuntimeAndRetiresTheOldInstance) {
    KELVARA_REQUIRE_CORPUS();
    RiveFileHandle* handle = keep(loadFileForInspector(corpusPath("unit/advance_blend_mode.riv")));
    ASSERT_NE(handle, nullptr);
    const auto count = static_cast<int>(handle->file->artboardCount());
    // The test switches to the indices 1 and 2, so the file must have at least three artboards.
    ASSERT_GE(count, 3);

    // A null handle, a negative index and the first index past the end are refused, and a refused
    // call leaves the handle as it was.
    EXPECT_FALSE(switchArtboard(nullptr, 0));
    EXPECT_FALSE(switchArtboard(handle, -1));
    EXPECT_FALSE(switchArtboard(handle, count));
    EXPECT_EQ(handle->artboard, nullptr);
    EXPECT_EQ(handle->artboardIndex, -1);

    ASSERT_TRUE(switchArtboard(handle, 1));
    ASSERT_NE(handle->artboard, nullptr);
    EXPECT_EQ(handle->artboard->source(), handle->file->artboard(1));
    EXPECT_EQ(handle->artboardIndex, 1);
    // Nothing was active before the first switch, so there is nothing to retire.
    EXPECT_TRUE(handle->retiredArtboards.empty());

    // Playback state that a switch to another artboard must drop.
    handle->animation = handle->artboard->animationAt(0);
    handle->stateMachine = handle->artboard->stateMachineAt(0);
    handle->stateMachineIndex = 0;
    handle->hasLastFrameTime = true;
    handle->hasPointerEpoch = true;
    handle->speed = 2.0f;
    handle->paused = true;
    ASSERT_NE(handle->animation, nullptr);
    ASSERT_NE(handle->stateMachine, nullptr);

    // The active index keeps everything as it is.
    const rive::ArtboardInstance* first = handle->artboard.get();
    EXPECT_TRUE(switchArtboard(handle, 1));
    EXPECT_EQ(handle->artboard.get(), first);
    EXPECT_NE(handle->animation, nullptr);
    EXPECT_NE(handle->stateMachine, nullptr);

    ASSERT_TRUE(switchArtboard(handle, 2));
    EXPECT_EQ(handle->artboardIndex, 2);
    EXPECT_EQ(handle->artboard->source(), handle->file->artboard(2));
    ASSERT_EQ(handle->retiredArtboards.size(), 1u);
    // The same address shows that the old instance was moved into the list and is still alive, not
    // copied or destroyed.
    EXPECT_EQ(handle->retiredArtboards[0].get(), first);
    EXPECT_EQ(handle->animation, nullptr);
    EXPECT_EQ(handle->stateMachine, nullptr);
    EXPECT_EQ(handle->stateMachineIndex, -1);
    EXPECT_FALSE(handle->hasLastFrameTime);
    EXPECT_FALSE(handle->hasPointerEpoch);
    // Speed and pause belong to the handle, not to the runtime.
    EXPECT_EQ(handle->speed, 2.0f);
    EXPECT_TRUE(handle->paused);

    // Going back to artboard 1 makes a new instance instead of reusing the retired one: the list
    // now holds the first instance and that of artboard 2.
    ASSERT_TRUE(switchArtboard(handle, 1));
    EXPECT_EQ(handle->retiredArtboards.size(), 2u);
}

TEST_F(FileHandleTest, ReleasingTheRuntimeKeepsTheArtboard) {
    KELVARA_REQUIRE_CORPUS();
    // A null handle is accepted and ignored.
    releaseActiveRuntime(nullptr);
    RiveFileHandle* handle = keep(loadFile(&context, corpusPath("unit/advance_blend_mode.riv")));
    ASSERT_NE(handle, nullptr);
    // The render load leaves the state machine unset, so one is put in by hand to give the release
    // something to drop.
    handle->stateMachine = handle->artboard->stateMachineAt(0);
    handle->stateMachineIndex = 0;
    handle->hasLastFrameTime = true;
    releaseActiveRuntime(handle);
    EXPECT_EQ(handle->animation, nullptr);
    EXPECT_EQ(handle->stateMachine, nullptr);
    EXPECT_EQ(handle->stateMachineIndex, -1);
    EXPECT_FALSE(handle->hasLastFrameTime);
    // Unlike a switch, a release drops only the playback state; the artboard instance and its
    // index stay in use.
    EXPECT_NE(handle->artboard, nullptr);
    EXPECT_EQ(handle->artboardIndex, 0);
}
