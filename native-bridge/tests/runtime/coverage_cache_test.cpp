// The CPU frame keeps the coverage of shapes drawn the same way two frames
// in a row and paints them through it: the pictures must be the ones drawn
// afresh, shapes that change must never show an older coverage, and the
// kept masks must go once their shapes are no longer drawn.
#include "renderer/cairo/coverage_cache.hpp"
#include "rive/renderer.hpp"
#include "rive/renderer/cpu_frame.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

namespace {

using namespace rive;

rcp<RenderPath> polygon(const std::vector<Vec2D>& points, FillRule rule = FillRule::nonZero) {
    RawPath raw;
    raw.moveTo(points[0]);
    for (size_t i = 1; i < points.size(); ++i)
        raw.lineTo(points[i]);
    raw.close();
    return make_rcp<RenderPath>(std::move(raw), rule);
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

rcp<RenderPaint> paint(ColorInt color, RenderPaintStyle style = RenderPaintStyle::fill, float thickness = 1.0f) {
    auto p = make_rcp<RenderPaint>();
    p->color(color);
    p->style(style);
    p->thickness(thickness);
    return p;
}

// Shapes that stay, one whose path is rebuilt in place every frame, one
// moved by its matrix every frame, all under a clip, in a frame scaled up
// from 100 x 100.
struct Scene {
    rcp<RenderPath> clip = make_rcp<RenderPath>(circle(50, 50, 46), FillRule::nonZero);
    rcp<RenderPath> still = polygon({{8, 12}, {92, 20}, {70, 88}, {14, 70}}, FillRule::evenOdd);
    rcp<RenderPath> outline = make_rcp<RenderPath>(circle(50, 50, 30), FillRule::nonZero);
    rcp<RenderPath> rebuilt = make_rcp<RenderPath>(RawPath(), FillRule::nonZero);
    rcp<RenderPath> moved = polygon({{0, 0}, {20, 0}, {20, 14}, {0, 14}});
    rcp<RenderPaint> fill = paint(0xC0E0A030);
    rcp<RenderPaint> stroke = paint(0xFF30A0E0, RenderPaintStyle::stroke, 3.5f);
    rcp<RenderPaint> bright = paint(0xFFF0F0F0);

    void draw(Renderer& r, int step, float scale) {
        const float shift = 7.3f * static_cast<float>(step);
        rebuilt->setRawPath(circle(20 + shift, 60, 9));
        r.save();
        r.scale(scale, scale);
        r.clipPath(clip.get());
        r.drawPath(still.get(), fill.get());
        r.drawPath(outline.get(), stroke.get());
        r.drawPath(rebuilt.get(), bright.get());
        r.save();
        r.translate(10 + shift, 30);
        r.drawPath(moved.get(), bright.get());
        r.restore();
        r.restore();
    }
};

std::vector<uint8_t> drawStep(CpuFrame& frame, Scene& scene, int step) {
    frame.clear(0xFF1E1E1E);
    {
        auto renderer = frame.makeRenderer();
        scene.draw(*renderer, step, static_cast<float>(frame.height()) / 100.0f);
    }
    frame.finishDrawing();
    std::vector<uint8_t> pixels;
    frame.readRgbaTopDown(pixels);
    return pixels;
}

int largestDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    int largest = a.size() == b.size() ? 0 : 255;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        largest = std::max(largest, std::abs(static_cast<int>(a[i]) - static_cast<int>(b[i])));
    return largest;
}

TEST(CoverageCache, FramesThroughKeptCoverageEqualFramesDrawnAfresh) {
    // One frame size drawn in one pass, one drawn in bands on several threads.
    for (const auto& [width, height] : {std::pair{300, 200}, std::pair{1280, 720}}) {
        SCOPED_TRACE(width);
        auto kept = CpuFrame::make(width, height, CpuFrame::Threads::automatic);
        ASSERT_NE(kept, nullptr);
        Scene scene;
        for (int step = 0; step < 4; ++step) {
            SCOPED_TRACE(step);
            const auto throughCache = drawStep(*kept, scene, step);
            auto fresh = CpuFrame::make(width, height);
            const auto afresh = drawStep(*fresh, scene, step);
            // Painting through a mask rounds once more than filling does.
            EXPECT_LE(largestDifference(throughCache, afresh), 2);
        }
    }
}

CoverageKey keyOf(uint64_t geometry) {
    CoverageKey key;
    key.geometry = geometry;
    key.matrix[0] = key.matrix[3] = 1.0;
    return key;
}

// A cache whose box and mask makers count their calls.
struct CountingMaker {
    PixelBox box;
    int boxes = 0;
    int builds = 0;
    std::function<PixelBox()> makeBox = [this] {
        ++boxes;
        return box;
    };
    std::function<CairoSurface(const PixelBox&)> build = [this](const PixelBox& b) {
        ++builds;
        return CairoSurface(cairo_image_surface_create(CAIRO_FORMAT_A8, b.width, b.height));
    };
};

TEST(CoverageCache, KeepsAMaskFromTheSecondFrameAndDropsItAfterAFrameWithout) {
    CoverageCache cache;
    CountingMaker maker{{10, 10, 64, 32}};
    auto find = [&](uint64_t id) { return cache.find(keyOf(id), maker.makeBox, maker.build); };
    // First frame: perhaps animated, drawn directly, its box not even worked out.
    EXPECT_EQ(find(1), nullptr);
    EXPECT_EQ(maker.boxes, 0);
    cache.endFrame();
    // Second frame: made once, however often drawn; hits make no box.
    const auto mask = find(1);
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(find(1), mask);
    EXPECT_EQ(maker.builds, 1);
    EXPECT_EQ(maker.boxes, 1);
    EXPECT_EQ(mask->box.width, 64);
    EXPECT_EQ(cache.bytes(), size_t{64 * 32});
    // Ending a frame twice, as a frame read back after its flush does, is
    // not a frame without the draw.
    cache.endFrame();
    cache.endFrame();
    EXPECT_EQ(find(1), mask);
    cache.endFrame();
    // A frame without it: the mask goes.
    EXPECT_EQ(find(2), nullptr);
    cache.endFrame();
    EXPECT_EQ(cache.bytes(), 0u);
    EXPECT_EQ(cache.size(), 0u);
    // Back again, it starts over.
    EXPECT_EQ(find(1), nullptr);
    EXPECT_EQ(maker.builds, 1);
    EXPECT_EQ(maker.boxes, 1);
}

TEST(CoverageCache, KeysWithEqualClipsMatchWhicheverListHoldsThem) {
    CoverageCache cache;
    CountingMaker maker{{0, 0, 8, 8}};
    const auto clip = polygon({{0, 0}, {4, 0}, {4, 4}});
    auto keyUnder = [&](std::vector<ClipRecord> clips) {
        CoverageKey key = keyOf(1);
        key.clips = std::make_shared<const std::vector<ClipRecord>>(std::move(clips));
        return key;
    };
    const ClipRecord record{clip, 7, {1, 0, 0, 1, 0, 0}, FillRule::nonZero};
    ClipRecord moved = record;
    moved.matrix[4] = 0.5;
    // No clips: null or an empty list alike.
    EXPECT_EQ(keyOf(1), keyUnder({}));
    EXPECT_EQ(keyUnder({record}), keyUnder({record}));
    EXPECT_FALSE(keyUnder({record}) == keyUnder({moved}));
    EXPECT_FALSE(keyUnder({record}) == keyOf(1));
    // A frame's key finds the mask made under an earlier frame's list.
    cache.find(keyUnder({record}), maker.makeBox, maker.build);
    cache.endFrame();
    EXPECT_NE(cache.find(keyUnder({record}), maker.makeBox, maker.build), nullptr);
    EXPECT_EQ(cache.find(keyUnder({moved}), maker.makeBox, maker.build), nullptr);
}

TEST(CoverageCache, StaysUnderItsBudget) {
    CoverageCache cache;
    // Over a quarter of the budget each: three fit, the fourth is drawn directly.
    const int side = static_cast<int>(std::sqrt(static_cast<double>(CoverageCache::kByteBudget) / 3.5));
    CountingMaker maker{{0, 0, side, side}};
    for (uint64_t id = 1; id <= 4; ++id)
        cache.find(keyOf(id), maker.makeBox, maker.build);
    cache.endFrame();
    int kept = 0;
    for (uint64_t id = 1; id <= 4; ++id)
        kept += cache.find(keyOf(id), maker.makeBox, maker.build) != nullptr;
    EXPECT_EQ(kept, 3);
    EXPECT_EQ(maker.builds, 3);
    EXPECT_LE(cache.bytes(), CoverageCache::kByteBudget);
}

} // namespace
