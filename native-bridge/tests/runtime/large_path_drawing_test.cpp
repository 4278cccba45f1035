// Paths of very many points are drawn and clipped by the CPU renderer
// through its own coverage masks rather than Cairo's scan converter and clip
// (whose work explodes on hostile files); the picture must stay what Cairo
// draws for the same shape.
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

// Side of the square frame in pixels. The star spans x 10 to 86 and y 10 to about 82, so
// untransformed it lies wholly inside.
constexpr int kSize = 96;
// Far above the point count where the renderer changes its method.
constexpr int kPiecesPerEdge = 4000;

// A five-pointed star in one contour: its centre has winding 2.
std::vector<Vec2D> star() {
    // Each step turns 144 degrees, so consecutive corners skip a neighbour: the first is (48, 10),
    // the second about (71.5, 82.4). Five steps make two full turns round the centre, which is why
    // non-zero fills the middle and even-odd leaves it empty.
    std::vector<Vec2D> points;
    for (int i = 0; i < 5; ++i) {
        const float a = -1.5708f + static_cast<float>(i) * 4.0f * 3.14159265f / 5.0f;
        points.emplace_back(48.0f + 40.0f * std::cos(a), 50.0f + 40.0f * std::sin(a));
    }
    return points;
}

// The same outline, each edge cut into pieces along itself.
rive::RawPath outline(const std::vector<Vec2D>& corners, int pieces, bool close) {
    // Needs at least one corner. Closed, the modulo leads the last edge back to corner 0; open,
    // that edge is left out. The star at 4000 pieces is thus 20000 line segments closed and 16000
    // open, with the same shape as at one piece.
    rive::RawPath raw;
    raw.moveTo(corners[0]);
    const size_t edges = close ? corners.size() : corners.size() - 1;
    for (size_t i = 0; i < edges; ++i) {
        const Vec2D a = corners[i];
        const Vec2D b = corners[(i + 1) % corners.size()];
        for (int j = 1; j <= pieces; ++j) {
            // The casts matter: integer division would give 0 for every piece but the last. Since
            // j starts at 1 and ends at `pieces`, t runs up to 1 and each edge ends on its corner
            // without repeating its start.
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
    // Sets up a paint rather than holding one, so both draws of a case begin with a fresh
    // RenderPaint.
    std::function<void(rive::RenderPaint&)> paint;
    rive::Mat2D transform;
    bool clipped;
};

// How many pixels two frames differ in beyond edge shading, and how many the
// first one draws on (not the clear colour).
struct Comparison {
    int off = 0;
    int drawn = 0;
};

// Takes RGBA bytes. A pixel counts once in `off` if any channel, alpha included, is more than 48
// levels apart. `drawn` looks at the first picture only and tests against 0x1E, so it relies on
// both draw functions clearing to 0xFF1E1E1E. The loop stops at the shorter buffer, so callers
// check that the sizes are equal first.
Comparison compare(const std::vector<uint8_t>& cairo, const std::vector<uint8_t>& large) {
    Comparison result;
    for (size_t i = 0; i < cairo.size() && i < large.size(); i += 4) {
        bool differs = false;
        for (int k = 0; k < 4; ++k)
            differs = differs || std::abs(cairo[i + k] - large[i + k]) > 48;
        result.off += differs ? 1 : 0;
        result.drawn += cairo[i] != 0x1E || cairo[i + 1] != 0x1E || cairo[i + 2] != 0x1E ? 1 : 0;
    }
    return result;
}

// Draws one case on a new frame, with the star cut into `pieces` per edge. The clip box has four
// corners whatever `pieces` is, so between two calls only the star's point count changes. The
// inner scope ends the renderer before the pixels are read.
std::vector<uint8_t> draw(const Case& c, int pieces) {
    auto frame = rive::CpuFrame::make(kSize, kSize);
    frame->clear(0xFF1E1E1E);
    {
        auto renderer = frame->makeRenderer();
        renderer->save();
        // Set before the clip, so the box is turned and scaled together with the star.
        renderer->transform(c.transform);
        if (c.clipped) {
            rive::RawPath box;
            box.moveTo(Vec2D(20.0f, 10.0f));
            box.lineTo(Vec2D(70.0f, 10.0f));
            box.lineTo(Vec2D(70.0f, 60.0f));
            box.lineTo(Vec2D(20.0f, 60.0f));
            box.close();
            // This path ends with the block, yet the clip has to hold for the star drawn after it.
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
    // Half alpha exposes coverage laid down twice, as could happen where the star overlaps itself:
    // green 240 over 30 gives about 135 once but 188 twice, more than the 48 levels compare()
    // forgives.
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
    // Scales by about 0.85 and turns by about 21 degrees; the offset brings the star's centre to
    // about (43, 49), so the whole star stays in the frame.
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
        // One piece per edge keeps the star at a handful of points, which makes this the Cairo
        // reference for the large version below.
        const std::vector<uint8_t> cairo = draw(c, 1);
        const std::vector<uint8_t> large = draw(c, kPiecesPerEdge);
        ASSERT_EQ(cairo.size(), large.size());
        const Comparison result = compare(cairo, large);
        // Two blank frames would agree perfectly, so the reference must have drawn something. The
        // bound below is then 2% of the drawn pixels: 1500 drawn allow 30 off.
        EXPECT_GT(result.drawn, 200) << c.name;
        // Edges may differ by a sample; nothing else may.
        EXPECT_LE(result.off, result.drawn / 50) << c.name;
    }
}

// A scene drawn with its outlines cut into `pieces` along each edge.
struct ClipCase {
    std::string name;
    // Called once with 1 and once with kPiecesPerEdge. A scene passes `pieces` only to the
    // outlines that should become large and keeps the others at 1.
    std::function<void(rive::Renderer&, int pieces)> draw;
    int minDrawn; // pixels off the clear colour
};

// Has no save and restore of its own: a scene may leave clips and transforms set, because each
// call has its own frame and renderer.
std::vector<uint8_t> drawScene(const ClipCase& c, int pieces) {
    auto frame = rive::CpuFrame::make(kSize, kSize);
    frame->clear(0xFF1E1E1E);
    {
        auto renderer = frame->makeRenderer();
        c.draw(*renderer, pieces);
    }
    std::vector<uint8_t> rgba;
    frame->readRgbaTopDown(rgba);
    return rgba;
}

// The corner order matters to open outlines: without closing, outline() gives the top, right and
// bottom edges and omits the left one.
std::vector<Vec2D> box(float left, float top, float right, float bottom) {
    return {Vec2D(left, top), Vec2D(right, top), Vec2D(right, bottom), Vec2D(left, bottom)};
}

void fill(rive::Renderer& renderer, const rive::RawPath& outline, rive::ColorInt color,
          rive::BlendMode mode = rive::BlendMode::srcOver) {
    rive::RenderPath path(outline, rive::FillRule::nonZero);
    rive::RenderPaint paint;
    paint.color(color);
    paint.blendMode(mode);
    renderer.drawPath(&path, &paint);
}

// Narrows the clip in force until the caller restores. The path is gone on return, while the clip
// goes on shaping later fills.
void clip(rive::Renderer& renderer, const rive::RawPath& outline, rive::FillRule rule = rive::FillRule::nonZero) {
    rive::RenderPath path(outline, rule);
    renderer.clipPath(&path);
}

TEST(LargePathDrawing, ClipsWhatCairoClipsForTheSameShape) {
    // Covers the full frame, so what a fill with it leaves visible is the shape of the clip
    // itself.
    const rive::RawPath whole = outline(box(0, 0, kSize, kSize), 1, true);
    const rive::RawPath lower = outline(box(0, 50, kSize, kSize), 1, true);
    const ClipCase cases[] = {
        {"fill through a star",
         [&](rive::Renderer& r, int pieces) {
             clip(r, outline(star(), pieces, true));
             fill(r, whole, 0xFF3080F0);
         },
         1500},
        {"translucent fill through an even-odd star, turned",
         [&](rive::Renderer& r, int pieces) {
             r.transform(rive::Mat2D(0.8f, 0.3f, -0.3f, 0.8f, 20.0f, -5.0f));
             clip(r, outline(star(), pieces, true), rive::FillRule::evenOdd);
             fill(r, whole, 0x8030F080);
         },
         1000},
        {"star inside a box clip, then a box clip inside both",
         [&](rive::Renderer& r, int pieces) {
             // Only the star grows with `pieces`, so a large clip has to combine with a small one
             // set before it and another set after it.
             clip(r, outline(box(10, 30, 80, 90), 1, true));
             clip(r, outline(star(), pieces, true));
             clip(r, outline({Vec2D(0, 0), Vec2D(96, 20), Vec2D(40, 96)}, 1, true));
             fill(r, whole, 0xFFF0C030);
         },
         800},
        {"two large clips, each drawable clipped again, blend modes and strokes",
         [&](rive::Renderer& r, int pieces) {
             // Grey under the lower part gives the multiply fill a backdrop other than the clear
             // colour.
             fill(r, lower, 0xFF808080);
             for (int i = 0; i < 3; ++i) {
                 r.save();
                 // Both large clips are built anew from equal outlines for each drawable, and the
                 // restore at the end of the round drops them again.
                 clip(r, outline(star(), pieces, true));
                 clip(r, outline(box(5, 20, 90, 70), pieces, true));
                 const float x = 20.0f * static_cast<float>(i);
                 if (i == 1) {
                     rive::RenderPath path(outline(box(x, 0, x + 40, 96), 1, false), rive::FillRule::nonZero);
                     rive::RenderPaint paint;
                     paint.style(rive::RenderPaintStyle::stroke);
                     paint.thickness(6.0f);
                     paint.color(0xFFFFFFFF);
                     r.drawPath(&path, &paint);
                 } else {
                     fill(r, outline(box(x, 0, x + 40, 96), 1, true), 0xFFF03030,
                          i == 0 ? rive::BlendMode::srcOver : rive::BlendMode::multiply);
                 }
                 r.restore();
             }
             // Drawn after the clips were restored: unclipped.
             fill(r, outline(box(80, 80, 96, 96), 1, true), 0xFF30F030);
         },
         1500},
        {"a large path through a large clip",
         [&](rive::Renderer& r, int pieces) {
             clip(r, outline(box(10, 10, 60, 96), pieces, true));
             fill(r, outline(star(), pieces, true), 0xFF3080F0);
         },
         800},
        {"a clip that covers nothing draws nothing until restored",
         [&](rive::Renderer& r, int pieces) {
             r.save();
             // Moves the star to x 510 to 586, beyond the 96-pixel frame, so the clip is empty.
             // The opposite shift below brings the fill back over the frame but leaves the clip
             // where it was set.
             r.transform(rive::Mat2D(1, 0, 0, 1, 500, 0));
             clip(r, outline(star(), pieces, true));
             r.transform(rive::Mat2D(1, 0, 0, 1, -500, 0));
             fill(r, whole, 0xFF3080F0);
             r.restore();
             // Covers 96 x 46 = 4416 pixels, enough to pass the minimum of 4000 once the empty
             // clip is gone.
             fill(r, lower, 0xFF808080);
         },
         4000},
    };
    for (const ClipCase& c : cases) {
        const std::vector<uint8_t> cairo = drawScene(c, 1);
        const std::vector<uint8_t> large = drawScene(c, kPiecesPerEdge);
        ASSERT_EQ(cairo.size(), large.size());
        const Comparison result = compare(cairo, large);
        EXPECT_GT(result.drawn, c.minDrawn) << c.name;
        EXPECT_LE(result.off, result.drawn / 50) << c.name;
    }
}

// One path object clipping one drawable after another, its geometry changed
// in between: the second clip must not be the first one again.
TEST(LargePathDrawing, AClipPathChangedBetweenDrawablesClipsByItsNewGeometry) {
    auto frame = rive::CpuFrame::make(kSize, kSize);
    frame->clear(0xFF1E1E1E);
    {
        auto renderer = frame->makeRenderer();
        // Both geometries of this path have the same number of points, so neither the object nor
        // its point count tells them apart.
        rive::RenderPath shared(outline(box(0, 0, 48, 48), kPiecesPerEdge, true), rive::FillRule::nonZero);
        const rive::RawPath whole = outline(box(0, 0, kSize, kSize), 1, true);
        renderer->save();
        renderer->clipPath(&shared);
        fill(*renderer, whole, 0xFFFF0000);
        renderer->restore();
        // Changed while the same renderer lives on. If the first clip were applied again, blue
        // would cover the red at (20, 20) and (70, 70) would keep the clear colour.
        shared.setRawPath(outline(box(48, 48, 96, 96), kPiecesPerEdge, true));
        renderer->save();
        renderer->clipPath(&shared);
        fill(*renderer, whole, 0xFF0000FF);
        renderer->restore();
    }
    std::vector<uint8_t> rgba;
    frame->readRgbaTopDown(rgba);
    const auto at = [&](int x, int y) {
        // Rows run from the top, four bytes a pixel: (20, 20) starts at byte (20 * 96 + 20) * 4 =
        // 7760.
        const size_t i = (static_cast<size_t>(y) * kSize + x) * 4;
        return std::vector<int>{rgba[i], rgba[i + 1], rgba[i + 2]};
    };
    EXPECT_EQ(at(20, 20), (std::vector<int>{255, 0, 0}));
    EXPECT_EQ(at(70, 70), (std::vector<int>{0, 0, 255}));
    // Lies in neither box, so it must still show the clear colour, 0x1E = 30.
    EXPECT_EQ(at(70, 20), (std::vector<int>{30, 30, 30}));
}

} // namespace
