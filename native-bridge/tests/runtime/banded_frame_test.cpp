// Large CPU frames are drawn in bands of rows on several threads: the
// picture must be the one a single pass draws (seams, clips, images, meshes
// and blend modes included), up to Cairo's rounding.
#include "render_helpers.hpp"
#include "support/corpus.hpp"

#include "rive/file.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

std::vector<uint8_t> drawOnce(rive::ArtboardInstance& artboard, rive::CpuFrame::Threads threads) {
    constexpr int kWidth = 1920;
    constexpr int kHeight = 1080;
    auto frame = rive::CpuFrame::make(kWidth, kHeight, threads);
    EXPECT_NE(frame, nullptr);
    if (frame == nullptr) {
        return {};
    }
    frame->clear(0xFF1E1E1E);
    {
        std::unique_ptr<rive::Renderer> renderer = frame->makeRenderer();
        renderer->save();
        renderer->transform(rive::computeAlignment(rive::Fit::contain, rive::Alignment::center,
                                                   rive::AABB(0.0f, 0.0f, kWidth, kHeight), artboard.bounds()));
        artboard.draw(renderer.get());
        renderer->restore();
    }
    frame->finishDrawing();
    EXPECT_FALSE(frame->failed());
    std::vector<uint8_t> pixels;
    frame->readRgbaTopDown(pixels);
    return pixels;
}

TEST(BandedFrame, EqualsTheSingleThreadedFrame) {
    KELVARA_REQUIRE_CORPUS();
    // Gradients and clips, image meshes, skinned images, blend modes, text.
    for (const char* relative : {"artwork/Santa_Claus.riv", "artwork/tape.riv", "unit/zombie_skins.riv",
                                 "unit/jellyfish_test.riv", "artwork/new_file.riv", "unit/hunter_x_demo.riv"}) {
        SCOPED_TRACE(relative);
        const auto path = kelvara::test::corpusRivDir() / relative;
        if (!std::filesystem::exists(path)) {
            continue;
        }
        auto context = kelvara::test::makeCapturingContext();
        auto bytes = kelvara::test::readFileBytes(path);
        auto file = rive::File::import(rive::Span<const uint8_t>(bytes.data(), bytes.size()), context.get());
        ASSERT_NE(file, nullptr);
        auto artboard = file->artboardDefault();
        ASSERT_NE(artboard, nullptr);
        kelvara::test::poseAtStart(*artboard);
        const auto banded = drawOnce(*artboard, rive::CpuFrame::Threads::automatic);
        const auto single = drawOnce(*artboard, rive::CpuFrame::Threads::singleThread);
        ASSERT_EQ(banded.size(), single.size());
        // Cairo steps edges from the top of the area it composites, so a
        // band starting mid-shape may round an edge pixel's coverage or a
        // gradient by a few levels; nothing more may differ.
        size_t differing = 0;
        int largest = 0;
        for (size_t i = 0; i < banded.size(); i += 4) {
            int pixel = 0;
            for (size_t c = 0; c < 4; ++c) {
                pixel = std::max(pixel, std::abs(static_cast<int>(banded[i + c]) - static_cast<int>(single[i + c])));
            }
            differing += pixel != 0;
            largest = std::max(largest, pixel);
        }
        EXPECT_LE(largest, 24);
        EXPECT_LT(differing, banded.size() / 4 / 200);
    }
}

// A square at x, drawn into the frame and read back as RGBA.
std::vector<uint8_t> drawSquareAt(rive::CpuFrame& frame, float x) {
    frame.clear(0xFF1E1E1E);
    {
        rive::RawPath square;
        square.moveTo(rive::Vec2D(x, 100));
        square.lineTo(rive::Vec2D(x + 200, 100));
        square.lineTo(rive::Vec2D(x + 200, 300));
        square.lineTo(rive::Vec2D(x, 300));
        square.close();
        auto path = rive::make_rcp<rive::RenderPath>(std::move(square), rive::FillRule::nonZero);
        auto paint = rive::make_rcp<rive::RenderPaint>();
        paint->color(0xFF2080F0);
        frame.makeRenderer()->drawPath(path.get(), paint.get());
    }
    frame.finishDrawing();
    std::vector<uint8_t> pixels;
    frame.readRgbaTopDown(pixels);
    return pixels;
}

TEST(BandedFrame, ReadsEachFrameAsDrawnOnceFramesAreConvertedWhileDrawn) {
    // After the first read the bands convert their rows themselves: every
    // later read must show its own frame, never an earlier one's rows.
    auto kept = rive::CpuFrame::make(1280, 720, rive::CpuFrame::Threads::automatic);
    ASSERT_NE(kept, nullptr);
    for (float x : {10.0f, 400.0f, 900.0f, 400.0f}) {
        SCOPED_TRACE(x);
        const auto drawn = drawSquareAt(*kept, x);
        auto fresh = rive::CpuFrame::make(1280, 720);
        EXPECT_EQ(drawn, drawSquareAt(*fresh, x));
        std::vector<uint8_t> again;
        kept->readRgbaTopDown(again);
        EXPECT_EQ(again, drawn);
    }
    // A clear with nothing drawn after it reads as the clear colour.
    kept->clear(0xFF000000);
    std::vector<uint8_t> cleared;
    kept->readRgbaTopDown(cleared);
    ASSERT_EQ(cleared.size(), size_t{1280} * 720 * 4);
    EXPECT_EQ(std::vector<uint8_t>(cleared.begin() + 4 * (200 * 1280 + 500), cleared.begin() + 4 * (200 * 1280 + 501)),
              (std::vector<uint8_t>{0, 0, 0, 255}));
}

} // namespace
