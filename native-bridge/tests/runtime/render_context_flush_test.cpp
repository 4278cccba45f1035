// A flush runs the caller's own work exactly once on the calling thread, on
// every road a flush can take; a CPU frame reaches its target after it.
#include "rive/gpu/render_context.hpp"
#include "rive/renderer.hpp"
#include "rive/renderer/cpu_frame.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

namespace {

using namespace rive;

// Records, when a CPU frame is presented, how often the caller's work had
// run, and the frame's pixels; optionally draws frames itself instead.
class RecordingImpl : public gpu::RenderContextImpl {
public:
    // The flag picks the road: it comes back from drawsFrames, where the context can ask whether
    // the backend draws frames itself.
    explicit RecordingImpl(bool drawsItself) : m_drawsItself(drawsItself) {}
    rcp<RenderImage> decodeImage(Span<const uint8_t>) override { return nullptr; }
    // Reading the counter here, at the moment of presentation, is what makes the order of work and
    // presentation visible to the test. The pixels are copied out so they can be checked once the
    // flush has returned.
    void present(CpuFrame& frame, gpu::RenderTarget*) override {
        runsBeforePresent = *runs;
        frame.readRgbaTopDown(pixels);
    }
    bool drawsFrames() const override { return m_drawsItself; }
    bool beginDrawnFrame(int, int, gpu::LoadAction, uint32_t) override { return true; }
    bool flushDrawnFrame(gpu::RenderTarget*) override { return true; }

    // Must point at a live counter before a CPU frame is flushed, since present reads through it
    // without a check.
    const int* runs = nullptr;
    // Starts at -1 so that a frame never presented can be told from one presented before the work
    // ran, which would leave 0.
    int runsBeforePresent = -1;
    std::vector<uint8_t> pixels;

private:
    bool m_drawsItself;
};

TEST(RenderContextFlush, RunsTheCallersWorkOnceOnItsThreadOnEveryRoad) {
    struct Case {
        const char* name;
        bool drawsItself;
        bool begun;
        int width;
        int height;
    };
    // The two CPU sizes stand for the two ways of drawing; the checks are the same for both, as
    // the caller must not notice which one was taken.
    const Case cases[] = {
        {"CPU frame drawn in bands", false, true, 1920, 1080},
        {"CPU frame drawn in place", false, true, 64, 48},
        {"frame drawn by the backend", true, true, 64, 48},
        {"no frame begun", false, false, 64, 48},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto impl = std::make_unique<RecordingImpl>(c.drawsItself);
        // Taken before the pointer is moved into the context. The move hands over ownership but
        // leaves the object where it is, so the reference holds for as long as the context lives.
        RecordingImpl& recording = *impl;
        gpu::RenderContext context(std::move(impl));
        int runs = 0;
        recording.runs = &runs;
        if (c.begun) {
            gpu::RenderContext::FrameDescriptor frame;
            frame.renderTargetWidth = c.width;
            frame.renderTargetHeight = c.height;
            frame.clearColor = 0xFF1E1E1E;
            context.beginFrame(frame);
            // A null renderer just leaves the square out; the flush and its checks go on.
            if (auto renderer = context.makeFrameRenderer()) {
                RawPath square;
                square.moveTo(Vec2D(0, 0));
                square.lineTo(Vec2D(16, 0));
                square.lineTo(Vec2D(16, 16));
                square.lineTo(Vec2D(0, 16));
                square.close();
                auto path = make_rcp<RenderPath>(std::move(square), FillRule::nonZero);
                auto paint = make_rcp<RenderPaint>();
                paint->color(0xFFFF0000);
                renderer->drawPath(path.get(), paint.get());
            }
        }
        gpu::RenderContext::FlushResources resources;
        const auto caller = std::this_thread::get_id();
        resources.whileDrawing = [&] {
            // A plain int is enough because the work is expected on the calling thread, which the
            // next line checks.
            ++runs;
            EXPECT_EQ(std::this_thread::get_id(), caller);
        };
        const bool flushed = context.flush(resources);
        // Without a begun frame the flush reports false, yet the caller's work must still have run
        // once.
        EXPECT_EQ(flushed, c.begun);
        EXPECT_EQ(runs, 1);
        if (c.begun && !c.drawsItself) {
            // A CPU frame reaches its target after the work, and whole: the
            // square and the clear colour beside it.
            EXPECT_EQ(recording.runsBeforePresent, 1);
            // Stops the test on a short buffer, which the offsets below would read past.
            ASSERT_EQ(recording.pixels.size(), static_cast<size_t>(c.width) * c.height * 4);
            // The pixels probed are (8, 8), in the middle of the 16 x 16 square, and (40, 8), to
            // its right. At a width of 64 their offsets are (8 * 64 + 8) * 4 = 2080 and (8 * 64 +
            // 40) * 4 = 2208.
            const size_t inside = (8 * static_cast<size_t>(c.width) + 8) * 4;
            const size_t outside = (8 * static_cast<size_t>(c.width) + 40) * 4;
            EXPECT_EQ(std::vector<uint8_t>(recording.pixels.begin() + inside, recording.pixels.begin() + inside + 4),
                      (std::vector<uint8_t>{255, 0, 0, 255}));
            // The clear colour's 0x1E is 30 in each channel; its bytes come back in RGBA order
            // although it was set as ARGB.
            EXPECT_EQ(std::vector<uint8_t>(recording.pixels.begin() + outside, recording.pixels.begin() + outside + 4),
                      (std::vector<uint8_t>{30, 30, 30, 255}));
        }
    }
}

} // namespace
