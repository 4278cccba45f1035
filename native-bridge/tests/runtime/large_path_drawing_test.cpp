// Paths of very many points are drawn by the CPU renderer through its own
// coverage mask rather than Cairo's scan converter (whose work explodes on
// hostile files); the picture must stay what Cairo draws for the same shape.
#include "rive/renderer.hpp"
#include "rive/renderer/cpu_frame.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

using rive::Vec2D;

constexpr int kSize = 96;
// Far above the point count where the renderer changes its method.
constexpr int kPiecesPerEdge = 4000;

// A five-pointed star in one contour: its centre has winding 2.
std::vector<Vec2D> star() {
    std::vector<Vec2D> points;
    for (int i = 0; i < 5; ++i) {
        const float a = -1.5708f + static_cast<float>(i) * 4.0f * 3.14159265f / 5.0f;
        points.emplace_back(48.0f + 40.0f * std::cos(a), 50.0f + 40.0f * std::sin(a));
    }
    return points;
}

// The same outline, each edge cut into pieces along itself.
rive::RawPath outline(const std::vector<Vec2D>& corners, int pieces, bool close) {
    rive::RawPath raw;
    raw.moveTo(corners[0]);
    const size_t edges = close ? corners.size() : corners.size() - 1;
    for (size_t i = 0; i < edges; ++i) {
        const Vec2D a = corners[i];
        const Vec2D b = corners[(i + 1) % corners.size()];
        for (int j = 1; j <= pieces; ++j) {
            const float t = static_cast<float>(j) / static_cast<float>(pieces);
            raw.lineTo(Vec2D(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t));
        }
    }
    if (close)
        raw.close();
    return raw;
}

struct Case {
    std::string name;
    bool close;
    rive::FillRule rule;
    std::function<void(rive::RenderPaint&)> paint;
    rive::Mat2D transform;
    bool clipped;
};

std::vector<uint8_t> draw(const Case& c, int pieces) {
    auto frame = rive::CpuFrame::make(kSize, kSize);
    frame->clear(0xFF1E1E1E);
    {
        auto renderer = frame->makeRenderer();
        renderer->save();
        renderer->transform(c.transform);
        if (c.clipped) {
            rive::RawPath box;
            box.moveTo(Vec2D(20.0f, 10.0f));
            box.lineTo(Vec2D(70.0f, 10.0f));
            box.lineTo(Vec2D(70.0f, 60.0f));
            box.lineTo(Vec2D(20.0f, 60.0f));
            box.close();
            rive::RenderPath clip(std::move(box), rive::FillRule::nonZero);
            renderer->clipPath(&clip);
        }
        rive::RenderPath path(outline(star(), pieces, c.close), c.rule);
        rive::RenderPaint paint;
        c.paint(paint);
        renderer->drawPath(&path, &paint);
        renderer->restore();
    }
    std::vector<uint8_t> rgba;
    frame->readRgbaTopDown(rgba);
    return rgba;
}

TEST(LargePathDrawing, DrawsWhatCairoDrawsForTheSameShape) {
    const auto solid = [](rive::RenderPaint& p) { p.color(0xFF3080F0); };
    const auto translucent = [](rive::RenderPaint& p) { p.color(0x8030F080); };
    const auto mitred = [](rive::RenderPaint& p) {
        p.style(rive::RenderPaintStyle::stroke);
        p.color(0xFFFFFFFF);
        p.thickness(3.0f);
        p.join(rive::StrokeJoin::miter);
    };
    const auto rounded = [](rive::RenderPaint& p) {
        p.style(rive::RenderPaintStyle::stroke);
        p.color(0xFFF0C030);
        p.thickness(6.0f);
        p.join(rive::StrokeJoin::round);
        p.cap(rive::StrokeCap::round);
    };
    const rive::Mat2D turned(0.8f, 0.3f, -0.3f, 0.8f, 20.0f, -5.0f);
    const Case cases[] = {
        {"non-zero fill", true, rive::FillRule::nonZero, solid, rive::Mat2D(), false},
        {"even-odd fill", true, rive::FillRule::evenOdd, solid, rive::Mat2D(), false},
        {"translucent, turned and scaled", true, rive::FillRule::nonZero, translucent, turned, false},
        {"clipped fill", true, rive::FillRule::evenOdd, solid, rive::Mat2D(), true},
        {"mitred stroke", true, rive::FillRule::nonZero, mitred, rive::Mat2D(), false},
        {"open stroke, round joins and caps", false, rive::FillRule::nonZero, rounded, turned, true},
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> cairo = draw(c, 1);
        const std::vector<uint8_t> large = draw(c, kPiecesPerEdge);
        ASSERT_EQ(cairo.size(), large.size());
        int off = 0;
        int drawn = 0;
        for (size_t i = 0; i < cairo.size(); i += 4) {
            bool differs = false;
            for (int k = 0; k < 4; ++k)
                differs = differs || std::abs(cairo[i + k] - large[i + k]) > 48;
            off += differs ? 1 : 0;
            drawn += cairo[i] != 0x1E || cairo[i + 1] != 0x1E || cairo[i + 2] != 0x1E ? 1 : 0;
        }
        EXPECT_GT(drawn, 200) << c.name;
        // Edges may differ by a sample; nothing else may.
        EXPECT_LE(off, drawn / 50) << c.name;
    }
}

} // namespace
