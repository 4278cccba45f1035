// The macOS CoreGraphics render path, built over the CoreGraphics stand-in.
#include "core_graphics_stand_in_control.hpp"
#include "handles/file_loading.hpp"
#include "render/frame_road.hpp"
#include "vector_frame_sink.hpp"
#include "render/cg/macos_render_path.hpp"
#include "render/rive_context.hpp"
#include "handles/rive_file_handle.hpp"
#include "../runtime/riv_writer.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace kelvara::bridge;

namespace {

using kelvara::test::RivWriter;
namespace cg = core_graphics_stand_in;

// The writer takes numeric properties as doubles; a double holds every 32-bit integer exactly, so
// the colour survives unchanged.
constexpr double kOpaqueRed = 4294901760.0; // 0xFFFF0000
// CoreGraphics' 8-bit value of the single-precision grey 0.12.
constexpr int kGrey = 31;

struct Rgba {
    int r, g, b, a;
};

RiveContext* made(Result<RiveContext*> context) {
    return context.ok() ? context.value() : nullptr;
}

// Expects four bytes per pixel, rows packed with no padding, top row first. At width 100, pixel
// (50, 10) starts at byte (10 * 100 + 50) * 4 = 4200. Nothing checks the bounds, so callers assert
// the frame's size first or pass a point inside it.
Rgba pixelAt(const std::vector<std::uint8_t>& rgba, int width, int x, int y) {
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

// A 100 x 100 artboard; with a red band, the band covers its top half.
std::vector<std::uint8_t> artboardBytes(bool withTopBand) {
    // A parentId is an object's index counted from the artboard at 0: the shape is 1, the
    // rectangle 2, the fill 3 and the colour 4. Inserting an object earlier shifts these numbers.
    // The rectangle is centred on the shape at (50, 25), so its height of 50 spans y 0 to 50.
    RivWriter w;
    w.object("Backboard").object("Artboard").prop("name", "A").prop("width", 100.0).prop("height", 100.0);
    if (withTopBand) {
        w.object("Shape").prop("parentId", 0.0).prop("x", 50.0).prop("y", 25.0);
        w.object("Rectangle").prop("parentId", 1.0).prop("width", 100.0).prop("height", 50.0);
        w.object("Fill").prop("parentId", 1.0);
        w.object("SolidColor").prop("parentId", 3.0).prop("colorValue", kOpaqueRed);
    }
    w.object("LinearAnimation").prop("name", "idle");
    return w.bytes();
}

class RenderPath : public ::testing::Test {
protected:
    void SetUp() override {
        // Taken before the context exists, so the context's colour space counts as baseline + 1
        // throughout the tests.
        baseline = cg::liveObjects();
        context = made(createContext());
        ASSERT_NE(context, nullptr);
    }
    void TearDown() override {
        for (RiveFileHandle* handle : handles)
            destroyFile(handle);
        destroyContext(context);
        cg::failBitmapCreation(false);
        cg::failColorSpaceCreation(false);
        for (const std::filesystem::path& path : files)
            std::filesystem::remove(path);
        EXPECT_EQ(cg::liveObjects(), baseline) << "CoreGraphics objects leaked";
    }

    std::filesystem::path writeFile(const std::vector<std::uint8_t>& bytes) {
        // The count of files so far separates files within one test, and the fixture's address
        // separates fixtures alive together in one process.
        std::filesystem::path path = std::filesystem::temp_directory_path() /
                                     ("platform_render_" + std::to_string(files.size()) + "_" +
                                      std::to_string(reinterpret_cast<std::uintptr_t>(this)) + ".riv");
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the path is handed to a loader.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
        files.push_back(path);
        return path;
    }

    // release() passes ownership from the result to the handles list, which TearDown destroys. A
    // failed load records a test failure and returns null, so callers assert on the handle before
    // using it. An inspector load takes no context.
    RiveFileHandle* load(const std::filesystem::path& path, bool forInspector = false) {
        FileHandleResult loaded = forInspector ? loadFileForInspector(path.string()) : loadFile(context, path.string());
        EXPECT_TRUE(loaded.ok());
        RiveFileHandle* handle = loaded.ok() ? loaded.value().release() : nullptr;
        if (handle != nullptr)
            handles.push_back(handle);
        return handle;
    }

    // A missing frame is recorded as a failure and returned as an empty vector, so tests that
    // index into the result check its size first. Tests that expect no frame call frameBytes
    // directly.
    std::vector<std::uint8_t> render(RiveFileHandle* handle, int width, int height, RiveContext* through = nullptr) {
        auto frame = kelvara::test::frameBytes(through != nullptr ? through : context, handle, width, height);
        EXPECT_TRUE(frame.has_value());
        return frame.value_or(std::vector<std::uint8_t>{});
    }

    int baseline = 0;
    RiveContext* context = nullptr;
    std::vector<RiveFileHandle*> handles;
    std::vector<std::filesystem::path> files;
};

} // namespace

TEST(PixelWords, BecomeRedGreenBlueAlphaInOrder) {
    // Channels are only reordered, not divided by alpha: 0x7F7F0000 must become 7F 00 00 7F, where
    // straight colour would have given FF for red.
    const std::uint32_t words[] = {0x80402010u, 0xFF1E1E1Eu, 0x00000000u, 0x7F7F0000u};
    std::uint8_t out[16] = {};
    pixelWordsToRgba(words, 4, out);
    const std::uint8_t expected[16] = {0x40, 0x20, 0x10, 0x80, 0x1E, 0x1E, 0x1E, 0xFF,
                                       0,    0,    0,    0,    0x7F, 0,    0,    0x7F};
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(out[i], expected[i]) << i;
}

TEST_F(RenderPath, ContextHoldsAColourSpaceUntilDestroyed) {
    EXPECT_NE(context->colorSpace, nullptr);
    EXPECT_EQ(cg::liveObjects(), baseline + 1);
    EXPECT_EQ(contextFactory(context), static_cast<rive::Factory*>(&context->factory));
    // The context's address is also its factory's address, so the factory has to stay at the very
    // start of RiveContext.
    EXPECT_EQ(static_cast<void*>(contextFactory(context)), static_cast<void*>(context));
    // Null must be accepted; TearDown relies on this too when a context could not be made.
    destroyContext(nullptr);
}

TEST_F(RenderPath, ContextWithoutColourSpaceRaisesAndGivesNull) {
    // Stays on until TearDown; the fixture's own context was already made in SetUp.
    cg::failColorSpaceCreation(true);
    const Result<RiveContext*> failed = createContext();
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(failed.failure().kind, FailureKind::runtime);
    EXPECT_EQ(failed.failure().message, "CGColorSpaceCreateDeviceRGB failed");
    EXPECT_EQ(cg::liveObjects(), baseline + 1); // only the fixture's context
}

TEST_F(RenderPath, RefusesBadArgumentsBeforeAnyStep) {
    const std::filesystem::path path = writeFile(artboardBytes(true));
    RiveFileHandle* handle = load(path);
    ASSERT_NE(handle, nullptr);
    RiveFileHandle* inspector = load(path, true);
    ASSERT_NE(inspector, nullptr);
    // Switching to artboard 0 gives this handle an artboard instance, so its refusal below can
    // only come from its being an inspector handle, unlike the plain inspector case.
    RiveFileHandle* inspectorWithArtboard = load(path, true);
    ASSERT_NE(inspectorWithArtboard, nullptr);
    ASSERT_TRUE(switchArtboard(inspectorWithArtboard, 0));

    struct Case {
        const char* what;
        RiveContext* context;
        RiveFileHandle* handle;
        int width;
        int height;
    };
    // Each row spoils one argument and keeps the others valid. The last needs 32768 * 16384 * 4 =
    // 2147483648 bytes, one more than the largest Java int, so the size has to be computed in a
    // wider type.
    const Case cases[] = {
        {"context 0", nullptr, handle, 10, 10},
        {"file 0", context, nullptr, 10, 10},
        {"width 0", context, handle, 0, 10},
        {"height 0", context, handle, 10, 0},
        {"negative width", context, handle, -4, 10},
        {"negative height", context, handle, 10, -4},
        {"no artboard instance", context, inspector, 10, 10},
        {"inspector handle", context, inspectorWithArtboard, 10, 10},
        {"larger than a Java array", context, handle, 32768, 16384},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(kelvara::test::frameBytes(c.context, c.handle, c.width, c.height).has_value()) << c.what;
    }
    // No frame time and no surface show that the refusals came before the animation was stepped or
    // a bitmap was allocated.
    for (RiveFileHandle* h : {handle, inspector, inspectorWithArtboard}) {
        EXPECT_FALSE(h->hasLastFrameTime);
        EXPECT_EQ(h->frameSurface, nullptr);
    }
    EXPECT_EQ(cg::liveObjects(), baseline + 1);
}

TEST_F(RenderPath, EmptyArtboardIsTheOpaqueGreyBackground) {
    RiveFileHandle* handle = load(writeFile(artboardBytes(false)));
    ASSERT_NE(handle, nullptr);
    const std::vector<std::uint8_t> frame = render(handle, 7, 5);
    ASSERT_EQ(frame.size(), 7u * 5u * 4u);
    for (std::size_t i = 0; i < frame.size(); i += 4) {
        ASSERT_EQ(frame[i], kGrey) << i;
        ASSERT_EQ(frame[i + 1], kGrey) << i;
        ASSERT_EQ(frame[i + 2], kGrey) << i;
        ASSERT_EQ(frame[i + 3], 255) << i;
    }
    // The bitmap's own words: alpha in the top byte, then red, green, blue.
    ASSERT_NE(handle->frameSurface, nullptr);
    // 0x1F is 31, the same grey as kGrey.
    EXPECT_EQ(handle->frameSurface->pixels.front(), 0xFF1F1F1Fu);
}

TEST_F(RenderPath, RowsComeTopFirstInRgbaOrder) {
    RiveFileHandle* handle = load(writeFile(artboardBytes(true)));
    ASSERT_NE(handle, nullptr);
    const std::vector<std::uint8_t> frame = render(handle, 100, 100);
    ASSERT_EQ(frame.size(), 100u * 100u * 4u);
    // At 100 x 100 one artboard unit is one pixel, so the band ends at row 50. Rows 45 and 55 sit
    // on either side of it; a frame with its rows reversed or red and blue swapped would fail
    // here.
    for (int y : {0, 10, 45}) {
        const Rgba p = pixelAt(frame, 100, 50, y);
        EXPECT_EQ(p.r, 255) << y;
        EXPECT_EQ(p.g, 0) << y;
        EXPECT_EQ(p.b, 0) << y;
        EXPECT_EQ(p.a, 255) << y;
    }
    for (int y : {55, 90, 99}) {
        const Rgba p = pixelAt(frame, 100, 50, y);
        EXPECT_EQ(p.r, kGrey) << y;
        EXPECT_EQ(p.b, kGrey) << y;
    }
}

TEST_F(RenderPath, BitmapIsKeptAtOneSizeAndRemadeForAnother) {
    RiveFileHandle* handle = load(writeFile(artboardBytes(true)));
    ASSERT_NE(handle, nullptr);
    render(handle, 20, 10);
    ASSERT_NE(handle->frameSurface, nullptr);
    ASSERT_NE(handle->frameSurface->bitmap, nullptr);
    EXPECT_TRUE(handle->hasLastFrameTime);
    // Both the bitmap and its pixel memory are compared, since the bitmap draws into the vector's
    // storage and would point at freed memory if the vector moved on its own.
    const CGContextRef first = handle->frameSurface->bitmap;
    const std::uint32_t* words = handle->frameSurface->pixels.data();
    render(handle, 20, 10);
    EXPECT_EQ(handle->frameSurface->bitmap, first);
    EXPECT_EQ(handle->frameSurface->pixels.data(), words);
    // One colour space from the context and one bitmap; a second frame adds nothing.
    EXPECT_EQ(cg::liveObjects(), baseline + 2);

    const std::vector<std::uint8_t> wider = render(handle, 30, 12);
    EXPECT_EQ(wider.size(), 30u * 12u * 4u);
    EXPECT_EQ(handle->frameSurface->bitmapWidth, 30);
    EXPECT_EQ(handle->frameSurface->bitmapHeight, 12);
    EXPECT_EQ(handle->frameSurface->pixels.size(), 30u * 12u);
    // The old bitmap was released, not leaked.
    EXPECT_EQ(cg::liveObjects(), baseline + 2);
    const std::vector<std::uint8_t> smaller = render(handle, 4, 3);
    EXPECT_EQ(handle->frameSurface->pixels.size(), 12u);
    EXPECT_EQ(smaller.size(), 4u * 3u * 4u);
}

TEST_F(RenderPath, FailedBitmapGivesNullAfterTheStepAndIsMadeAgain) {
    RiveFileHandle* handle = load(writeFile(artboardBytes(false)));
    ASSERT_NE(handle, nullptr);
    cg::failBitmapCreation(true);
    EXPECT_FALSE(kelvara::test::frameBytes(context, handle, 8, 8).has_value());
    // The step is taken before the bitmap is made, so a failed bitmap still leaves the frame time
    // set.
    EXPECT_TRUE(handle->hasLastFrameTime);
    ASSERT_NE(handle->frameSurface, nullptr);
    EXPECT_EQ(handle->frameSurface->bitmap, nullptr);
    // The size is recorded even though creation failed. The retry below uses the same 8 x 8, so
    // matching sizes alone must not count as having a bitmap.
    EXPECT_EQ(handle->frameSurface->bitmapWidth, 8);
    cg::failBitmapCreation(false);
    const std::vector<std::uint8_t> frame = render(handle, 8, 8);
    EXPECT_NE(handle->frameSurface->bitmap, nullptr);
    ASSERT_EQ(frame.size(), 8u * 8u * 4u);
    EXPECT_EQ(frame[0], kGrey);
}

TEST_F(RenderPath, BitmapOutlivesItsContextAndDiesWithItsHandle) {
    RiveFileHandle* handle = load(writeFile(artboardBytes(true)));
    ASSERT_NE(handle, nullptr);
    render(handle, 16, 16);
    ASSERT_NE(handle->frameSurface, nullptr);
    const CGContextRef bitmap = handle->frameSurface->bitmap;
    // The bitmap retains its colour space, so it stays usable after the context that supplied it
    // is gone.
    destroyContext(context);
    context = made(createContext());
    ASSERT_NE(context, nullptr);
    // Another context at the same size draws into the same bitmap.
    const std::vector<std::uint8_t> frame = render(handle, 16, 16);
    EXPECT_EQ(handle->frameSurface->bitmap, bitmap);
    EXPECT_EQ(pixelAt(frame, 16, 8, 2).r, 255);
    destroyFile(handle);
    // The handle is already destroyed; left in the list, TearDown would destroy it twice.
    handles.clear();
    // The bitmap and the first context's colour space are both gone, leaving only the second
    // context's.
    EXPECT_EQ(cg::liveObjects(), baseline + 1);
}
