// A CPU frame cleared like the last one redraws only the rows where draws
// changed, and nothing when none did: every frame must be, byte for byte,
// the one a whole redraw gives, whatever changed between two frames.
#include "render_helpers.hpp"

#include "rive/renderer.hpp"
#include "rive/renderer/cpu_frame.hpp"

#include <gtest/gtest.h>

#include <png.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace rive;

RawPath polygonPath(const std::vector<Vec2D>& points) {
    RawPath raw;
    raw.moveTo(points[0]);
    for (size_t i = 1; i < points.size(); ++i)
        raw.lineTo(points[i]);
    raw.close();
    return raw;
}

RawPath circle(float cx, float cy, float r) {
    constexpr float k = 0.5522847f;
    RawPath raw;
    raw.moveTo(Vec2D(cx + r, cy));
    raw.cubicTo(Vec2D(cx + r, cy + r * k), Vec2D(cx + r * k, cy + r), Vec2D(cx, cy + r));
    raw.cubicTo(Vec2D(cx - r * k, cy + r), Vec2D(cx - r, cy + r * k), Vec2D(cx - r, cy));
    raw.cubicTo(Vec2D(cx - r, cy - r * k), Vec2D(cx - r * k, cy - r), Vec2D(cx, cy - r));
    raw.cubicTo(Vec2D(cx + r * k, cy - r), Vec2D(cx + r, cy - r * k), Vec2D(cx + r, cy));
    raw.close();
    return raw;
}

rcp<RenderImage> checkerImage(uint8_t tone) {
    std::vector<uint8_t> pixels(16 * 16 * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        const size_t x = (i / 4) % 16, y = (i / 4) / 16;
        const uint8_t value = ((x / 4 + y / 4) % 2) != 0 ? tone : static_cast<uint8_t>(255 - tone);
        pixels[i] = value;
        pixels[i + 1] = static_cast<uint8_t>(value / 2);
        pixels[i + 2] = 90;
        pixels[i + 3] = 255;
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = 16;
    image.height = 16;
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr);
    std::vector<uint8_t> png(size);
    png_image_write_to_memory(&image, png.data(), &size, 0, pixels.data(), 0, nullptr);
    return decodeCpuImage(Span<const uint8_t>(png.data(), png.size()));
}

// What one frame draws: a background, a gradient under a clip, a stroke, a
// shape that may move, an image, in a 240 x 180 frame.
struct Shot {
    ColorInt clear = 0xFF1E1E1E;
    Vec2D moving{40, 120};
    ColorInt movingColor = 0xFFE0A030;
    float clipRadius = 60;
    bool extraDraw = false;
    bool drawAnything = true;
    int image = 0;
    float opacity = 1.0f;
    // Paths rebuilt with the outline they had, as some files do every frame.
    bool rebuild = false;
    bool background = true;
};

struct Scene {
    rcp<RenderPath> background = make_rcp<RenderPath>(polygonPath({{0, 0}, {240, 0}, {240, 180}, {0, 180}}),
                                                      FillRule::nonZero);
    rcp<RenderPath> clip = make_rcp<RenderPath>(RawPath(), FillRule::nonZero);
    rcp<RenderPath> band = make_rcp<RenderPath>(polygonPath({{10, 20}, {230, 30}, {220, 150}, {20, 140}}),
                                                FillRule::evenOdd);
    rcp<RenderPath> ring = make_rcp<RenderPath>(circle(120, 90, 50), FillRule::nonZero);
    rcp<RenderPath> moving = make_rcp<RenderPath>(circle(0, 0, 14), FillRule::nonZero);
    rcp<RenderPaint> backgroundPaint = make_rcp<RenderPaint>();
    rcp<RenderPaint> gradient = make_rcp<RenderPaint>();
    rcp<RenderPaint> stroke = make_rcp<RenderPaint>();
    rcp<RenderPaint> movingPaint = make_rcp<RenderPaint>();
    rcp<RenderImage> images[2] = {checkerImage(40), checkerImage(200)};
    float lastClipRadius = -1;

    Scene() {
        backgroundPaint->color(0xFF203040);
        const ColorInt colors[] = {0xFFFF0000, 0x8000FF00, 0xFF0000FF};
        const float stops[] = {0.0f, 0.4f, 1.0f};
        gradient->shader(make_rcp<RenderShader>(RenderShader::Kind::linear, Vec2D(10, 20), Vec2D(230, 150), colors,
                                                stops, 3));
        stroke->style(RenderPaintStyle::stroke);
        stroke->thickness(5.5f);
        stroke->color(0xFFF0F0F0);
        stroke->blendMode(BlendMode::overlay);
    }

    void draw(Renderer& r, const Shot& shot) {
        if (!shot.drawAnything)
            return;
        // As the runtime does: a path is rebuilt only when its shape changes.
        if (shot.clipRadius != lastClipRadius || shot.rebuild) {
            clip->setRawPath(circle(120, 90, shot.clipRadius));
            lastClipRadius = shot.clipRadius;
        }
        if (shot.rebuild)
            ring->setRawPath(circle(120, 90, 50));
        movingPaint->color(shot.movingColor);
        r.save();
        if (shot.background)
            r.drawPath(background.get(), backgroundPaint.get());
        r.save();
        r.clipPath(clip.get());
        r.drawPath(band.get(), gradient.get());
        r.restore();
        r.drawPath(ring.get(), stroke.get());
        r.save();
        r.transform(Mat2D(2.0f, 0.0f, 0.0f, 2.0f, 160.0f, 20.0f));
        r.modulateOpacity(shot.opacity);
        r.drawImage(images[shot.image].get(), ImageSampler{}, BlendMode::srcOver, 1.0f);
        r.restore();
        if (shot.extraDraw)
            r.drawPath(ring.get(), movingPaint.get());
        r.save();
        r.translate(shot.moving.x, shot.moving.y);
        r.drawPath(moving.get(), movingPaint.get());
        r.restore();
        r.restore();
    }
};

std::vector<uint8_t> drawShot(CpuFrame& frame, Scene& scene, const Shot& shot) {
    frame.clear(shot.clear);
    {
        auto renderer = frame.makeRenderer();
        scene.draw(*renderer, shot);
    }
    frame.finishDrawing();
    EXPECT_FALSE(frame.failed());
    std::vector<uint8_t> pixels(static_cast<size_t>(frame.width()) * frame.height() * 4);
    frame.readRgba(pixels.data());
    return pixels;
}

TEST(KeptFrame, EveryFrameEqualsTheWholeRedraw) {
    std::vector<std::pair<std::string, Shot>> shots;
    Shot shot;
    shots.push_back({"first", shot});
    shots.push_back({"unchanged", shot});
    shots.push_back({"unchanged again", shot});
    shot.moving = {60, 150};
    shots.push_back({"moved low", shot});
    shot.moving = {200, 16};
    shots.push_back({"moved high", shot});
    shots.push_back({"still", shot});
    shots.push_back({"still again", shot});
    shots.push_back({"still once more", shot});
    // Rows are redrawn whole down to the bottom of every draw they reach:
    // without the background, a change above the other shapes stays there.
    shot.background = false;
    shot.moving = {200, -10};
    shots.push_back({"no background", shot});
    shots.push_back({"no background, once more", shot});
    shots.push_back({"no background still", shot});
    shot.moving = {206, -10};
    shots.push_back({"nudged near the top", shot});
    shot.background = true;
    shot.rebuild = true;
    shots.push_back({"rebuilt the same", shot});
    shot.rebuild = false;
    shots.push_back({"after the rebuild", shot});
    shots.push_back({"after the rebuild again", shot});
    shot.movingColor = 0x80FFFFFF;
    shots.push_back({"colour", shot});
    shot.clipRadius = 40;
    shots.push_back({"clip", shot});
    shot.image = 1;
    shots.push_back({"other image", shot});
    shot.opacity = 0.5f;
    shots.push_back({"opacity", shot});
    shot.extraDraw = true;
    shots.push_back({"one draw more", shot});
    shots.push_back({"the same", shot});
    shot.drawAnything = false;
    shots.push_back({"nothing drawn", shot});
    shot.clear = 0xFF000000;
    shots.push_back({"clear colour", shot});
    shot = Shot{};
    shots.push_back({"back to the first", shot});
    shots.push_back({"and again", shot});

    auto kept = CpuFrame::make(240, 180);
    auto whole = CpuFrame::make(240, 180);
    ASSERT_NE(kept, nullptr);
    ASSERT_NE(whole, nullptr);
    whole->alwaysRedraw(true);
    // A scene each: paths rebuilt for one frame get ids the other never saw.
    Scene scene;
    Scene same;
    std::vector<uint8_t> previous;
    for (const auto& [name, step] : shots) {
        SCOPED_TRACE(name);
        const auto drawn = drawShot(*kept, scene, step);
        const auto expected = drawShot(*whole, same, step);
        ASSERT_EQ(drawn, expected);
        // The scene must change what it says it changes.
        if (name != "unchanged" && name != "unchanged again" && name != "still" && name != "still again" &&
            name != "still once more" && name != "no background still" &&
            name != "no background, once more" && name != "rebuilt the same" && name != "after the rebuild" &&
            name != "after the rebuild again" &&
            name != "the same" && name != "and again" && name != "first") {
            EXPECT_NE(drawn, previous);
        }
        previous = drawn;
        // What was kept: nothing drawn for a frame like the last two, only
        // the rows down to a change near the top.
        if (name == "unchanged again" || name == "still once more" || name == "no background still" ||
            name == "after the rebuild again") {
            EXPECT_EQ(kept->rowsDrawn(), 0);
        }
        if (name == "nudged near the top") {
            EXPECT_GT(kept->rowsDrawn(), 0);
            EXPECT_LT(kept->rowsDrawn(), 10);
        }
    }
}

TEST(KeptFrame, SizeChangesAndRemadeContextsDrawWhole) {
    // The context makes a new frame for a new size; a new context starts
    // with nothing kept, even for the same draws.
    Scene scene;
    auto context = kelvara::test::makeCapturingContext();
    auto whole = kelvara::test::makeCapturingContext();
    whole->cpuFrameAlwaysRedraw(true);
    const auto frame = [&scene](rive::gpu::RenderContext& on, int width, int height, const Shot& shot) {
        rive::gpu::RenderContext::FrameDescriptor descriptor;
        descriptor.renderTargetWidth = width;
        descriptor.renderTargetHeight = height;
        descriptor.clearColor = shot.clear;
        on.beginFrame(descriptor);
        {
            auto renderer = on.makeFrameRenderer();
            scene.draw(*renderer, shot);
        }
        rive::gpu::RenderContext::FlushResources flush;
        EXPECT_TRUE(on.flush(flush));
        std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
        on.finishedFrame()->readRgba(pixels.data());
        return pixels;
    };
    Shot shot;
    for (const auto& [width, height] : {std::pair{240, 180}, std::pair{200, 200}, std::pair{240, 180}}) {
        SCOPED_TRACE(width);
        for (int step = 0; step < 3; ++step) {
            SCOPED_TRACE(step);
            shot.moving.x += 11.0f;
            EXPECT_EQ(frame(*context, width, height, shot), frame(*whole, width, height, shot));
        }
    }
    // Coverage kept by the context rounds a level apart from fresh drawing:
    // a fresh context is held to a fresh context.
    context = kelvara::test::makeCapturingContext();
    whole = kelvara::test::makeCapturingContext();
    whole->cpuFrameAlwaysRedraw(true);
    EXPECT_EQ(frame(*context, 240, 180, shot), frame(*whole, 240, 180, shot));
    // No frame is kept past a failed or missing one: a frame too large to
    // make gives no frame at all.
    rive::gpu::RenderContext::FrameDescriptor huge;
    huge.renderTargetWidth = 1 << 16;
    huge.renderTargetHeight = 1 << 16;
    context->beginFrame(huge);
    EXPECT_EQ(context->makeFrameRenderer(), nullptr);
    EXPECT_FALSE(context->flush({}));
    EXPECT_EQ(context->finishedFrame(), nullptr);
    whole->beginFrame(huge);
    EXPECT_FALSE(whole->flush({}));
    EXPECT_EQ(frame(*context, 240, 180, shot), frame(*whole, 240, 180, shot));
}

} // namespace
