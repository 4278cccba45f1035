// The GL renderer against the CPU renderer on small scenes that each stress
// one part of drawing (fill rules, strokes, gradients, clips, blend modes,
// images), and the two ways of blending against each other.
#include "gl_frame_capture.hpp"
#include "headless_egl.h"
#include "layout/n_slice_image_mesh.hpp"
#include "render/gl/gl_proc_lookup.hpp"
#include "rive/gl/gl_loader.hpp"
#include "rive/gpu/render_context_gl_impl.hpp"
#include "rive/gpu/texture_render_target_gl.hpp"
#include "rive/renderer.hpp"
#include "rive/renderer/cpu_frame.hpp"
#include "rive/renderer/rive_renderer.hpp"

#include <gtest/gtest.h>
#include <png.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace kelvara::bridge;

namespace {

using Options = rive::gpu::RenderContextGLImpl::ContextOptions;
using FrameRenderer = rive::gpu::RenderContextGLImpl::FrameRenderer;
using Scene = std::function<void(rive::Renderer&, rive::Factory&)>;

// The scenes place their shapes in this 96 by 96 square, and the limits on differing pixels are
// fractions of its 9216 pixels.
constexpr int kSize = 96;

// Gives each test its own headless GL context and freshly loaded entry points. The render contexts
// made in a test are locals of it or of draw, so they are gone before TearDown closes EGL.
class GlRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* failure = headlessEglOpen(&m_egl);
        ASSERT_EQ(failure, nullptr) << failure;
        // Set before the loader is checked: TearDown also runs after a fatal failure in SetUp, and
        // must then close what was opened and nothing else.
        m_open = true;
        ASSERT_EQ(rive::gl::gladLoadCustomLoader(gl_get_proc), 1);
    }
    void TearDown() override {
        if (m_open)
            headlessEglClose(&m_egl);
    }

    // The scene drawn through a context of the options, as top-down RGBA.
    static std::vector<uint8_t> draw(const Options& options, const Scene& scene) {
        // A new context for each drawing keeps caches and leftover state of one renderer out of
        // the next picture.
        auto context = rive::gpu::RenderContextGLImpl::MakeContext(options);
        // A fatal ASSERT needs a function returning void, so the failure is recorded here and the
        // empty result returned below.
        EXPECT_NE(context, nullptr);
        if (context == nullptr)
            return {};
        // The context is also passed to the scene as its factory, so images are decoded by the
        // same context that draws them.
        return kelvara::test::drawToTexture(*context, kSize, kSize,
                                            [&](rive::Renderer& renderer) { scene(renderer, *context); });
    }

    static Options withRenderer(FrameRenderer renderer, bool advancedBlend = true) {
        Options options;
        options.frameRenderer = renderer;
        // The option is a switch for turning blending equations off, hence the negation.
        options.disableAdvancedBlend = !advancedBlend;
        return options;
    }

    HeadlessEgl m_egl{};
    bool m_open = false;
};

// Pixels whose channels differ by more than tolerance.
int differingPixels(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int tolerance) {
    int differing = 0;
    // Stops at the shorter buffer, so an empty one yields 0 differences. A caller has to compare
    // sizes or demand some difference to notice a failed draw.
    for (size_t i = 0; i + 3 < a.size() && i + 3 < b.size(); i += 4) {
        for (int c = 0; c < 4; ++c) {
            // Bytes are promoted to int before the subtraction, so a negative difference does not
            // wrap around.
            if (std::abs(a[i + c] - b[i + c]) > tolerance) {
                ++differing;
                break;
            }
        }
    }
    return differing;
}

// Needs at least one point, since the first is read unchecked. Strokes pass close as false to keep
// their two ends, where the caps are drawn.
rive::rcp<rive::RenderPath> polygon(std::vector<rive::Vec2D> points, rive::FillRule rule, bool close = true) {
    rive::RawPath raw;
    raw.moveTo(points[0]);
    for (size_t i = 1; i < points.size(); ++i)
        raw.lineTo(points[i]);
    if (close)
        raw.close();
    return rive::rcp<rive::RenderPath>(new rive::RenderPath(std::move(raw), rule));
}

rive::rcp<rive::RenderPath> circle(float cx, float cy, float r) {
    // The usual arm length for a quarter circle as a cubic, 4/3 * (sqrt(2) - 1), as a share of the
    // radius. Four such curves start at the right and run through the bottom, left and top.
    constexpr float k = 0.5522847f;
    rive::RawPath raw;
    using rive::Vec2D;
    raw.moveTo(Vec2D(cx + r, cy));
    raw.cubicTo(Vec2D(cx + r, cy + r * k), Vec2D(cx + r * k, cy + r), Vec2D(cx, cy + r));
    raw.cubicTo(Vec2D(cx - r * k, cy + r), Vec2D(cx - r, cy + r * k), Vec2D(cx - r, cy));
    raw.cubicTo(Vec2D(cx - r, cy - r * k), Vec2D(cx - r * k, cy - r), Vec2D(cx, cy - r));
    raw.cubicTo(Vec2D(cx + r * k, cy - r), Vec2D(cx + r, cy - r * k), Vec2D(cx + r, cy));
    raw.close();
    return rive::rcp<rive::RenderPath>(new rive::RenderPath(std::move(raw), rive::FillRule::nonZero));
}

// The colour is packed as alpha, red, green, blue from the high byte down, so 0xC0E0A040 is about
// three quarters opaque.
rive::rcp<rive::RenderPaint> fill(rive::ColorInt color, rive::BlendMode mode = rive::BlendMode::srcOver) {
    rive::rcp<rive::RenderPaint> paint(new rive::RenderPaint());
    paint->color(color);
    paint->blendMode(mode);
    return paint;
}

rive::rcp<rive::RenderPaint> stroke(rive::ColorInt color, float width, rive::StrokeCap cap, rive::StrokeJoin join) {
    rive::rcp<rive::RenderPaint> paint(new rive::RenderPaint());
    paint->style(rive::RenderPaintStyle::stroke);
    paint->color(color);
    paint->thickness(width);
    paint->cap(cap);
    paint->join(join);
    return paint;
}

// A five-pointed star drawn in one stroke: its centre has winding 2.
std::vector<rive::Vec2D> star() {
    std::vector<rive::Vec2D> points;
    for (int i = 0; i < 5; ++i) {
        // Starts at the top and turns 144 degrees a step, two fifths of a circle, so each line
        // skips a corner. The first point is (48, 10) and the second about (71.5, 82.4).
        const float a = -1.5708f + i * 2.0f * 2.0f * 3.14159265f / 5.0f;
        points.emplace_back(48.0f + 40.0f * std::cos(a), 50.0f + 40.0f * std::sin(a));
    }
    return points;
}

// Builds the test image in memory, so the image scenes go through the real PNG decoding without
// needing a file on disk.
std::vector<uint8_t> checkerPng() {
    std::vector<uint8_t> rgba(16 * 16 * 4);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            uint8_t* p = &rgba[(y * 16 + x) * 4];
            // Squares of 4 by 4 pixels: x = 3, y = 0 is on, x = 4, y = 0 is off and x = 4, y = 4
            // is on again.
            const bool on = ((x / 4) + (y / 4)) % 2 == 0;
            p[0] = on ? 240 : 20;
            // Rises from 0 at the left to 240 at the right, so a mirrored or shifted image differs
            // even where the squares happen to agree.
            p[1] = static_cast<uint8_t>(x * 16);
            p[2] = on ? 30 : 200;
            // The last four rows are half transparent, which brings the image's own alpha into the
            // comparison.
            p[3] = y < 12 ? 255 : 128;
        }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = 16;
    image.height = 16;
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // With no buffer, libpng only reports the size needed. The second call then takes that size as
    // the capacity of the buffer it fills.
    png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr);
    std::vector<uint8_t> out(size);
    png_image_write_to_memory(&image, out.data(), &size, 0, rgba.data(), 0, nullptr);
    return out;
}

struct SceneCase {
    const char* name;
    Scene scene;
};

// The scenes are built once and shared by the tests. Their order matters: the blend test takes the
// blend modes by index 7, so a scene added before that one means changing the index.
const std::vector<SceneCase>& scenes() {
    using namespace rive;
    static const std::vector<SceneCase> cases = {
        {"non-zero fill keeps the star's centre",
         [](Renderer& r, Factory&) { r.drawPath(polygon(star(), FillRule::nonZero).get(), fill(0xFFE0A030).get()); }},
        {"even-odd fill leaves the star's centre open",
         [](Renderer& r, Factory&) { r.drawPath(polygon(star(), FillRule::evenOdd).get(), fill(0xFF30A0E0).get()); }},
        {"curves, transform and opacity",
         [](Renderer& r, Factory&) {
             // The last transform applies first: the circle is stretched to half axes of 42 and
             // 21, then turned, then moved to the middle of the frame.
             r.translate(48, 48);
             r.rotate(0.4f);
             r.scale(1.4f, 0.7f);
             r.modulateOpacity(0.6f);
             r.drawPath(circle(0, 0, 30).get(), fill(0xFF20C060).get());
         }},
        {"strokes with caps and joins",
         [](Renderer& r, Factory&) {
             const std::vector<Vec2D> zigzag = {{10, 80}, {30, 20}, {50, 80}, {70, 30}, {86, 60}};
             r.drawPath(polygon(zigzag, FillRule::nonZero, false).get(),
                        stroke(0xFFFF4040, 9, StrokeCap::round, StrokeJoin::round).get());
             // Nothing restores this shift, so it also moves the triangle below, whose corner (15,
             // 10) lands at (15, 4).
             r.translate(0, -6);
             r.drawPath(polygon(zigzag, FillRule::nonZero, false).get(),
                        stroke(0xC040FF40, 5, StrokeCap::square, StrokeJoin::miter).get());
             r.drawPath(polygon({{15, 10}, {80, 12}, {60, 40}}, FillRule::nonZero).get(),
                        stroke(0xFF4040FF, 4, StrokeCap::butt, StrokeJoin::bevel).get());
         }},
        {"a translucent stroke crossing itself is drawn once",
         [](Renderer& r, Factory&) {
             // The first and third segments cross at (48, 48). Over the clear colour's 30, one
             // layer of this white gives about 143 and two would give about 199, so painting the
             // crossing twice shows.
             r.drawPath(polygon({{10, 10}, {86, 86}, {86, 10}, {10, 86}}, FillRule::nonZero, false).get(),
                        stroke(0x80FFFFFF, 12, StrokeCap::butt, StrokeJoin::miter).get());
         }},
        {"linear and radial gradients",
         [](Renderer& r, Factory&) {
             // The middle colour is half transparent and its stop is off centre, so both the
             // blending of alpha and the placing of stops are compared. On the linear ramp that
             // stop falls at x = 10 + 0.4 * 76 = 40.4.
             const ColorInt colors[] = {0xFFFF0000, 0x8000FF00, 0xFF0000FF};
             const float stops[] = {0.0f, 0.4f, 1.0f};
             auto paint = fill(0xFF000000);
             paint->shader(rcp<RenderShader>(
                 new RenderShader(RenderShader::Kind::linear, {10, 0}, {86, 0}, colors, stops, 3)));
             // Reaches from 4 to 92 while the ramp runs from 10 to 86, so the colours beyond both
             // ends are compared as well.
             r.drawPath(polygon({{4, 4}, {92, 4}, {92, 44}, {4, 44}}, FillRule::nonZero).get(), paint.get());
             auto radial = fill(0xFF000000);
             radial->shader(rcp<RenderShader>(
                 new RenderShader(RenderShader::Kind::radial, {48, 70}, {48, 92}, colors, stops, 3)));
             r.drawPath(circle(48, 70, 24).get(), radial.get());
         }},
        {"nested clips intersect and restore",
         [](Renderer& r, Factory&) {
             r.save();
             r.clipPath(circle(40, 48, 34).get());
             r.save();
             // Narrows the circle to what lies right of x = 30, so the fill of the whole frame
             // below shows in that part alone.
             r.clipPath(polygon({{30, 0}, {96, 0}, {96, 96}, {30, 96}}, FillRule::nonZero).get());
             r.drawPath(polygon({{0, 0}, {96, 0}, {96, 96}, {0, 96}}, FillRule::nonZero).get(),
                        fill(0xFFFFD000).get());
             r.restore();
             // Only the circle clips now, so this band must appear left of x = 30 again.
             r.drawPath(polygon({{0, 60}, {96, 60}, {96, 70}, {0, 70}}, FillRule::nonZero).get(),
                        fill(0xFF00D0FF).get());
             r.restore();
             // The circle ends at y = 82, so this strip from 88 down is visible only if the last
             // restore really lifted the clip.
             r.drawPath(polygon({{0, 88}, {96, 88}, {96, 96}, {0, 96}}, FillRule::nonZero).get(),
                        fill(0xFFFF00FF).get());
         }},
        {"blend modes over colour",
         [](Renderer& r, Factory&) {
             // Covers the upper half alone, so each bar from 20 to 80 blends with this blue above
             // y = 48 and with the clear colour below it.
             r.drawPath(polygon({{0, 0}, {96, 0}, {96, 48}, {0, 48}}, FillRule::nonZero).get(),
                        fill(0xFF3080C0).get());
             // The first six modes work on each channel by itself, while hue and luminosity mix
             // the channels.
             const BlendMode modes[] = {BlendMode::multiply, BlendMode::screen,    BlendMode::overlay,
                                        BlendMode::colorDodge, BlendMode::softLight, BlendMode::difference,
                                        BlendMode::hue,        BlendMode::luminosity};
             for (int i = 0; i < 8; ++i) {
                 // Bars 10 wide with a gap of 1; the eighth runs from 81 to 91 and stays inside
                 // the frame.
                 const float x = 4.0f + i * 11.0f;
                 r.drawPath(polygon({{x, 20}, {x + 10, 20}, {x + 10, 80}, {x, 80}}, FillRule::nonZero).get(),
                            fill(0xC0E0A040, modes[i]).get());
             }
         }},
        // Coverage, not samples: each draw adds its share of an edge pixel,
        // so four draws across the clip's edge cover it nearly fully.
        {"one stroke drawn four times across a clip's edge",
         [](Renderer& r, Factory&) {
             // The clip runs along the middle of the stroke, which spans radii 38.5 to 41.5, so
             // its outer half is cut off.
             r.clipPath(circle(48, 48, 40).get());
             for (int i = 0; i < 4; ++i)
                 r.drawPath(circle(48, 48, 40).get(), stroke(0xFFFFFFFF, 3, StrokeCap::butt, StrokeJoin::round).get());
         }},
        // Bands a fifth of a pixel high between the rows of a pixel's four
        // samples: only finer coverage sees them.
        {"slivers under a pixel high",
         [](Renderer& r, Factory&) {
             for (int i = 0; i < 8; ++i) {
                 // The first band lies from 6.4 to 6.6. Its white adds a fifth of 225, so 45, to
                 // the clear colour. A renderer that missed the bands would therefore exceed the
                 // tolerance of 40 on 8 * 88 = 704 pixels, far above the 92 allowed.
                 const float y = 6.0f + i * 11.0f + 0.4f;
                 r.drawPath(polygon({{4, y}, {92, y}, {92, y + 0.2f}, {4, y + 0.2f}}, FillRule::nonZero).get(),
                            fill(0xFFFFFFFF).get());
             }
         }},
        {"images and image meshes",
         [](Renderer& r, Factory& factory) {
             const auto bytes = checkerPng();
             auto image = factory.decodeImage(Span<const uint8_t>(bytes.data(), bytes.size()));
             // A failure leaves this lambda only; the frame is still finished and read back, and
             // the test goes on with its own checks.
             ASSERT_NE(image, nullptr);
             r.save();
             r.translate(4, 4);
             // The 16 pixels of the image become 40, which keeps it clear of the mesh beginning at
             // x = 48.
             r.scale(2.5f, 2.5f);
             r.drawImage(image.get(), ImageSampler{}, BlendMode::srcOver, 1.0f);
             r.restore();
             // The corners do not form a parallelogram, so the two triangles stretch the image
             // differently and a wrong pairing of positions and texture coordinates shows along
             // their shared diagonal.
             const Vec2D positions[] = {{50, 50}, {92, 52}, {90, 92}, {48, 88}};
             const Vec2D uvs[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
             const uint16_t indices[] = {0, 1, 2, 0, 2, 3};
             r.drawImageMesh(image.get(), ImageSampler{}, positions, uvs, 4, indices, 6, BlendMode::srcOver, 0.8f);
         }},
        // The point a contour returns to before its close makes the fan's
        // last triangle one without area.
        {"a rectangle turned a quarter, its outline back at its start",
         [](Renderer& r, Factory&) {
             // A quarter turn as float arithmetic gives it, with cosines that are tiny but not
             // zero. The rectangle of 80 by 32 comes to stand upright, from x = 32 to 64 and y = 8
             // to 88.
             r.transform(Mat2D(-4.37114e-08f, 1.0f, -1.0f, -4.37114e-08f, 48.0f, 48.0f));
             r.drawPath(polygon({{-40, -16}, {40, -16}, {40, 16}, {-40, 16}, {-40, -16}}, FillRule::nonZero).get(),
                        fill(0xFF747474).get());
         }},
        {"an N-sliced image: corners kept, the centre repeated",
         [](Renderer& r, Factory& factory) {
             const auto bytes = checkerPng();
             auto image = factory.decodeImage(Span<const uint8_t>(bytes.data(), bytes.size()));
             ASSERT_NE(image, nullptr);
             const NSliceImageMesh mesh =
                 nSliceImageMesh({16, 16}, {{4, 12}, {4, 12}, {{4, NSliceTile::repeat}}}, {88, 60});
             r.translate(4, 18);
             r.drawImageMesh(image.get(), ImageSampler{}, mesh.positions.data(), mesh.uvs.data(),
                             mesh.positions.size(), mesh.indices.data(), mesh.indices.size(), BlendMode::srcOver,
                             1.0f);
         }},
        // Draws are held back and painted in runs: overlapping translucent
        // draws show any change of order, and the run must end for more
        // gradients than the ramp texture has rows, for windings that no
        // longer fit beside each other, for a new clip and for a mesh.
        {"a long run of overlapping draws, broken by a clip, a mesh and frame-wide fills",
         [](Renderer& r, Factory& factory) {
             const auto bytes = checkerPng();
             auto image = factory.decodeImage(Span<const uint8_t>(bytes.data(), bytes.size()));
             ASSERT_NE(image, nullptr);
             const float stops[] = {0.0f, 1.0f};
             for (int i = 0; i < 48; ++i) {
                 // Eight columns and six rows, from (10, 10) to (87, 85). With a radius of 10 and
                 // steps of 11 and 15, each circle overlaps its neighbours on both axes.
                 const float x = 10.0f + (i % 8) * 11.0f;
                 const float y = 10.0f + (i / 8) * 15.0f;
                 // Neighbouring draws' ramps share no channel.
                 const ColorInt colors[] = {0xFF000000u | 0xFFu << (8 * (i % 3)),
                                            0xA0000000u | 0xFFu << (8 * ((i + 1) % 3))};
                 auto paint = fill(0xFF000000);
                 // Linear and radial ramps take turns, so one run has to hold both kinds.
                 paint->shader(rcp<RenderShader>(
                     new RenderShader(i % 2 == 0 ? RenderShader::Kind::linear : RenderShader::Kind::radial,
                                      {x - 9, y}, {x + 9, y}, colors, stops, 2)));
                 r.drawPath(circle(x, y, 10).get(), paint.get());
                 // The mesh comes after draw 20: the circles before it must lie beneath it and
                 // those from 21 on above it, even if they were held back.
                 if (i == 20) {
                     const Vec2D positions[] = {{20, 20}, {76, 24}, {70, 76}, {24, 70}};
                     const Vec2D uvs[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
                     const uint16_t indices[] = {0, 1, 2, 0, 2, 3};
                     r.drawImageMesh(image.get(), ImageSampler{}, positions, uvs, 4, indices, 6,
                                     BlendMode::srcOver, 0.5f);
                 }
                 if (i == 30) {
                     // Set without a save, so it stays for the remaining circles and for the
                     // frame-wide fills, whose corners are cut off by it.
                     r.clipPath(circle(48, 48, 46).get());
                 }
             }
             // Each fill tints what was drawn before it: the first white circle lies under two
             // later fills, the second under one and the third under none. The circles overlap
             // too, as they are 18 apart and 24 wide.
             for (int i = 0; i < 3; ++i) {
                 r.drawPath(polygon({{0, 0}, {96, 0}, {96, 96}, {0, 96}}, FillRule::nonZero).get(),
                            fill(0x30000000u | 0xFFu << (8 * i)).get());
                 r.drawPath(circle(30.0f + i * 18.0f, 60, 12).get(), fill(0xC0FFFFFFu).get());
             }
         }},
    };
    return cases;
}

TEST_F(GlRendererTest, DrawsWhatTheCpuRendererDraws) {
    // Of 9216 pixels at most 92 may differ between the renderers, and more than 184 must differ
    // from a frame with nothing drawn. The second limit also catches two failed draws, whose empty
    // buffers would agree with each other.
    for (const SceneCase& c : scenes()) {
        const auto cpu = draw(withRenderer(FrameRenderer::cpu), c.scene);
        const auto gl = draw(withRenderer(FrameRenderer::gl), c.scene);
        ASSERT_EQ(cpu.size(), gl.size()) << c.name;
        // Edges are anti-aliased differently; interiors must agree.
        EXPECT_LE(differingPixels(cpu, gl, 40), kSize * kSize / 100) << c.name;
        // And the scene drew something.
        EXPECT_GT(differingPixels(gl, draw(withRenderer(FrameRenderer::gl), [](rive::Renderer&, rive::Factory&) {}), 8),
                  kSize * kSize / 50)
            << c.name;
    }
}

TEST_F(GlRendererTest, BlendingThroughAFrameCopyMatchesTheAdvancedEquations) {
    // Made just to ask what this GL supports; draw makes its own contexts for the two pictures.
    auto context = rive::gpu::RenderContextGLImpl::MakeContext(withRenderer(FrameRenderer::gl));
    ASSERT_NE(context, nullptr);
    // Where the equations are unavailable, the first drawing could not use them and there would be
    // no reference to compare the copy with.
    if (!context->static_impl_cast<rive::gpu::RenderContextGLImpl>()->usesAdvancedBlend())
        GTEST_SKIP() << "this GL has no advanced blend equations to compare with";
    // The scene named "blend modes over colour", counted from 0.
    const SceneCase& blend = scenes()[7];
    const auto advanced = draw(withRenderer(FrameRenderer::gl, true), blend.scene);
    const auto copied = draw(withRenderer(FrameRenderer::gl, false), blend.scene);
    // Both pictures come from the GL renderer, so edges agree and the limits can be tight:
    // channels may be 3 apart, and at most 46 pixels may exceed that.
    EXPECT_LE(differingPixels(advanced, copied, 3), kSize * kSize / 200);
}

TEST_F(GlRendererTest, ChoosesTheRendererAsAsked) {
    auto automatic = rive::gpu::RenderContextGLImpl::MakeContext();
    ASSERT_NE(automatic, nullptr);
    // Borrowed from the context above, which has to outlive it.
    const auto* impl = automatic->static_impl_cast<rive::gpu::RenderContextGLImpl>();
    // Mesa's software GL draws faster on the CPU renderer.
    const bool software = impl->glRenderer().find("llvmpipe") != std::string::npos;
    // The expected choice is derived from the name GL reports, so the test holds on graphics
    // hardware as well as on the software renderer.
    EXPECT_EQ(impl->drawsWithGL(), !software) << impl->glRenderer();
    // An explicit request must win over the automatic choice, whichever GL the test runs on.
    auto gl = rive::gpu::RenderContextGLImpl::MakeContext(withRenderer(FrameRenderer::gl));
    ASSERT_NE(gl, nullptr);
    EXPECT_TRUE(gl->static_impl_cast<rive::gpu::RenderContextGLImpl>()->drawsWithGL());
    auto cpu = rive::gpu::RenderContextGLImpl::MakeContext(withRenderer(FrameRenderer::cpu));
    ASSERT_NE(cpu, nullptr);
    EXPECT_FALSE(cpu->static_impl_cast<rive::gpu::RenderContextGLImpl>()->drawsWithGL());
}

} // namespace
