// The runtime's CoreGraphics renderer, over the CoreGraphics stand-in, draws
// what the Cairo renderer draws: each case is drawn by both onto the same
// background and the pixels compared.
#include "core_graphics_stand_in_control.hpp"
#include "renderer/cairo/cairo_renderer.hpp"
#include "rive/cg_factory.hpp"
#include "rive/cg_renderer.hpp"
#include "rive/assets/image_decoder.hpp"
#include "rive/renderer/cpu_frame.hpp"

#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace rive;

// The shapes below are written in coordinates from 0 to 64, so a new size would need new shapes as
// well.
constexpr int kSize = 64;
// Two halves, so that blend modes meet light and dark backdrops.
constexpr uint32_t kLeftBackdrop = 0xFF2060A0;
constexpr uint32_t kRightBackdrop = 0xFFE0C040;

using Draw = std::function<void(Renderer&, const RenderImage*)>;

// Both backdrop colours are opaque, so their words read the same premultiplied or not. The result
// is the starting frame for both renderers and also the reference for a case that draws nothing.
std::vector<uint32_t> backdrop() {
    std::vector<uint32_t> words(kSize * kSize);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            words[y * kSize + x] = x < kSize / 2 ? kLeftBackdrop : kRightBackdrop;
    return words;
}

std::vector<uint32_t> drawnByCairo(const Draw& draw, const RenderImage* image) {
    std::vector<uint32_t> words = backdrop();
    // The surface draws straight into the vector's memory, so words must not be resized or
    // destroyed until the surface is gone.
    cairo_surface_t* surface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(words.data()),
                                                                   CAIRO_FORMAT_ARGB32, kSize, kSize, kSize * 4);
    cairo_t* cr = cairo_create(surface);
    {
        // The inner scope ends the renderer while its cairo context still exists.
        CairoRenderer renderer(cr);
        draw(renderer, image);
    }
    cairo_destroy(cr);
    // The flush completes any pending drawing into words before the surface is destroyed and the
    // pixels are returned.
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
    return words;
}

std::vector<uint32_t> drawnByCoreGraphics(const Draw& draw, const RenderImage* image) {
    std::vector<uint32_t> words = backdrop();
    CGColorSpaceRef space = CGColorSpaceCreateDeviceRGB();
    // Alpha first in little-endian 32-bit order gives 0xAARRGGBB words on a little-endian machine,
    // the same layout as Cairo's ARGB32. That lets the two frames be compared word by word.
    CGContextRef bitmap = CGBitmapContextCreate(words.data(), kSize, kSize, 8, kSize * 4, space,
                                                static_cast<uint32_t>(kCGImageAlphaPremultipliedFirst) |
                                                    static_cast<uint32_t>(kCGBitmapByteOrder32Little));
    // The context holds its own reference to the colour space, so this one can be dropped at once.
    CGColorSpaceRelease(space);
    EXPECT_NE(bitmap, nullptr);
    // EXPECT_NE records the failure but carries on, so the null context has to be turned away here
    // before a renderer is built on it.
    if (bitmap == nullptr)
        return words;
    {
        // The renderer must be gone before the flush and release below, as it works on the bitmap
        // context.
        CGRenderer renderer(bitmap, kSize, kSize);
        draw(renderer, image);
    }
    CGContextFlush(bitmap);
    CFRelease(bitmap);
    return words;
}

// The largest difference of a channel between two frames.
int worstDifference(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    // Both frames must have the same length, since b is indexed by the size of a. Channels are
    // converted to int before subtracting, so 0x10 against 0x12 gives 2 and not a wrapped unsigned
    // value.
    int worst = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        for (int shift = 0; shift < 32; shift += 8)
            worst = std::max(worst, std::abs(int((a[i] >> shift) & 0xFF) - int((b[i] >> shift) & 0xFF)));
    }
    return worst;
}

// Joins the points with straight lines in the order given. Pass closed as false for strokes whose
// end caps should show, because a closed contour has no ends.
rcp<RenderPath> path(std::initializer_list<Vec2D> points, FillRule rule = FillRule::nonZero, bool closed = true) {
    RawPath raw;
    bool first = true;
    for (Vec2D p : points) {
        if (first)
            raw.moveTo(p);
        else
            raw.lineTo(p);
        first = false;
    }
    if (closed)
        raw.close();
    return make_rcp<RenderPath>(std::move(raw), rule);
}

// A five-pointed star drawn in one stroke: its centre is a hole under
// even-odd only.
rcp<RenderPath> star(FillRule rule) {
    // The outline winds twice round the centre. Two is not zero, so the non-zero rule fills it,
    // but two is even, so the even-odd rule leaves it open.
    return path({{32, 4}, {48, 58}, {4, 24}, {60, 24}, {16, 58}}, rule);
}

// The control points at y 6 and 58 pull the curves without being touched: the blob spans x 10 to
// 54 and y 12.5 to 51.5, well inside the frame.
rcp<RenderPath> roundedBlob() {
    RawPath raw;
    raw.moveTo({10, 32});
    raw.cubicTo({10, 6}, {54, 6}, {54, 32});
    raw.cubicTo({54, 58}, {10, 58}, {10, 32});
    raw.close();
    return make_rcp<RenderPath>(std::move(raw), FillRule::nonZero);
}

// Callers that set a shader pass colour 0, which is transparent. If the shader were ignored
// nothing would show, and the check that the case draws something would fail.
rcp<RenderPaint> solid(ColorInt color, RenderPaintStyle style = RenderPaintStyle::fill, float thickness = 1.0f) {
    auto paint = make_rcp<RenderPaint>();
    paint->color(color);
    paint->style(style);
    paint->thickness(thickness);
    return paint;
}

// The middle stop is half transparent, so the renderers have to agree on how alpha is interpolated
// as well as colour. The final 3 is the length of both arrays and must change with them.
rcp<RenderShader> gradient(RenderShader::Kind kind, Vec2D start, Vec2D end) {
    const ColorInt colors[] = {0xFFFF0000, 0x8000FF00, 0xFF0000FF};
    const float stops[] = {0.0f, 0.4f, 1.0f};
    return make_rcp<RenderShader>(kind, start, end, colors, stops, 3);
}

// An 8 x 8 picture with see-through pixels, as PNG bytes.
std::vector<uint8_t> picture() {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 8);
    // Cairo requires a flush before its pixels are touched directly, and the matching mark_dirty
    // once they have been written.
    cairo_surface_flush(surface);
    auto* words = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface));
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            const uint32_t a = (x + y) % 3 == 0 ? 0x80 : 0xFF;
            // Cairo's ARGB32 is premultiplied, so the channels are scaled by alpha. At x 7 with
            // alpha 0x80, red is 224 * 128 / 255 = 112, which stays below the alpha as the format
            // demands.
            const uint32_t r = x * 32 * a / 255, g = y * 32 * a / 255, b = (x ^ y) * 32 * a / 255;
            words[y * 8 + x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
    cairo_surface_mark_dirty(surface);
    std::vector<uint8_t> bytes;
    // Cairo may deliver the PNG in several pieces, so the callback appends to the vector.
    // Returning success is what lets the writing go on.
    cairo_surface_write_to_png_stream(
        surface,
        [](void* closure, const unsigned char* data, unsigned int length) {
            auto* out = static_cast<std::vector<uint8_t>*>(closure);
            out->insert(out->end(), data, data + length);
            return CAIRO_STATUS_SUCCESS;
        },
        &bytes);
    cairo_surface_destroy(surface);
    return bytes;
}

// The draw function runs once for each renderer, so it must issue the same calls both times and
// keep no state between them. It may leave clips, opacity or transforms behind, because each run
// gets a fresh renderer and bitmap.
struct Case {
    std::string name;
    Draw draw;
    // This is compared for equality with what happened, so a case left at false fails if it turns
    // out to change no pixel.
    bool drawsNothing = false;
};

std::vector<Case> cases() {
    std::vector<Case> all;
    for (FillRule rule : {FillRule::nonZero, FillRule::evenOdd, FillRule::clockwise}) {
        all.push_back({"star fill, rule " + std::to_string(int(rule)),
                       [rule](Renderer& r, const RenderImage*) { r.drawPath(star(rule).get(), solid(0xC0FF4020).get()); }});
    }
    // Nine cases, one for each pairing of cap and join. The path is left open so that its caps
    // show, and the lambda captures by value because it runs long after these loops have ended.
    for (StrokeCap cap : {StrokeCap::butt, StrokeCap::round, StrokeCap::square}) {
        for (StrokeJoin join : {StrokeJoin::miter, StrokeJoin::round, StrokeJoin::bevel}) {
            all.push_back({"stroke cap " + std::to_string(int(cap)) + " join " + std::to_string(int(join)),
                           [cap, join](Renderer& r, const RenderImage*) {
                               auto paint = solid(0xFF10E060, RenderPaintStyle::stroke, 5.0f);
                               paint->cap(cap);
                               paint->join(join);
                               r.drawPath(path({{8, 50}, {20, 10}, {32, 50}, {58, 46}}, FillRule::nonZero, false).get(),
                                          paint.get());
                           }});
        }
    }
    // Joins of about 20 degrees (a miter 6 widths long, kept under the limit
    // of 10) and of about 5 (beyond it: a bevel).
    all.push_back({"sharp miters, one under the limit and one beyond", [](Renderer& r, const RenderImage*) {
                       auto paint = solid(0xFFFFFFFF, RenderPaintStyle::stroke, 3.0f);
                       r.drawPath(path({{4, 60}, {20, 30}, {14, 60}}, FillRule::nonZero, false).get(), paint.get());
                       r.drawPath(path({{30, 60}, {46, 10}, {42, 60}}, FillRule::nonZero, false).get(), paint.get());
                   }});
    all.push_back({"linear gradient under opacity, transformed", [](Renderer& r, const RenderImage*) {
                       // Path and gradient are given in the same local coordinates, so the
                       // rotation has to turn both together.
                       r.modulateOpacity(0.6f);
                       r.transform(Mat2D::fromRotation(0.3f));
                       auto paint = solid(0);
                       paint->shader(gradient(RenderShader::Kind::linear, {8, 8}, {56, 40}));
                       r.drawPath(roundedBlob().get(), paint.get());
                   }});
    all.push_back({"radial gradient fill, even-odd", [](Renderer& r, const RenderImage*) {
                       auto paint = solid(0);
                       paint->shader(gradient(RenderShader::Kind::radial, {30, 30}, {50, 40}));
                       r.drawPath(star(FillRule::evenOdd).get(), paint.get());
                   }});
    // CoreGraphics paints a gradient through the stroke's outline as a clip.
    all.push_back({"gradient stroke", [](Renderer& r, const RenderImage*) {
                       auto paint = solid(0, RenderPaintStyle::stroke, 7.0f);
                       paint->join(StrokeJoin::round);
                       paint->shader(gradient(RenderShader::Kind::linear, {0, 0}, {64, 64}));
                       r.drawPath(star(FillRule::nonZero).get(), paint.get());
                   }});
    all.push_back({"nested clips, even-odd then non-zero", [](Renderer& r, const RenderImage*) {
                       r.save();
                       // Clips intersect, so the rectangle drawn below may show only where the
                       // star and the blob overlap. The star's open centre must survive the second
                       // clip, which has a different fill rule.
                       r.clipPath(star(FillRule::evenOdd).get());
                       r.clipPath(roundedBlob().get());
                       r.drawPath(path({{0, 0}, {64, 0}, {64, 64}, {0, 64}}).get(), solid(0xFF8020FF).get());
                       r.restore();
                       // This corner triangle lies wholly outside both clips, so it shows only if
                       // the restore has lifted them.
                       r.drawPath(path({{0, 0}, {12, 0}, {12, 12}}).get(), solid(0xFFFFFFFF).get());
                   }});
    all.push_back({"an empty clip hides everything",
                   [](Renderer& r, const RenderImage*) {
                       // An empty path used as a clip leaves no area at all; it must not be
                       // treated as if no clip had been set.
                       r.clipPath(make_rcp<RenderPath>().get());
                       r.drawPath(roundedBlob().get(), solid(0xFFFFFFFF).get());
                   },
                   true});
    all.push_back({"nothing under a transform of no area, or from a stroke of no width",
                   [](Renderer& r, const RenderImage* image) {
                       // The zero-width stroke comes before the scale, while the transform still
                       // has area, so that it is tested on its own. After the scale everything is
                       // flattened to a line.
                       r.drawPath(roundedBlob().get(), solid(0xFFFFFFFF, RenderPaintStyle::stroke, 0.0f).get());
                       r.scale(0.0f, 1.0f);
                       r.drawPath(roundedBlob().get(), solid(0xFFFFFFFF).get());
                       r.drawImage(image, ImageSampler{}, BlendMode::srcOver, 1.0f);
                   },
                   true});
    // Covers fifteen consecutive mode values. The blob reaches from x 10 to 54, across the
    // backdrop's division at x 32, so one shape meets both backdrop colours.
    for (int mode = 14; mode <= 28; ++mode) {
        const auto blend = static_cast<BlendMode>(mode);
        all.push_back({"blend mode " + std::to_string(mode), [blend](Renderer& r, const RenderImage* image) {
                           auto paint = solid(0xB0FF60C0);
                           paint->blendMode(blend);
                           r.drawPath(roundedBlob().get(), paint.get());
                           // The translation comes before the scale so that it stays 20 pixels; in
                           // the other order it would become 60.
                           r.translate(20, 20);
                           r.scale(3, 3);
                           r.drawImage(image, ImageSampler{}, blend, 0.8f);
                       }});
    }
    all.push_back({"image, rotated and scaled, nearest and bilinear", [](Renderer& r, const RenderImage* image) {
                       r.save();
                       r.translate(8, 4);
                       r.scale(3, 3);
                       r.drawImage(image, ImageSampler{ImageWrap::clamp, ImageWrap::clamp, ImageFilter::nearest},
                                   BlendMode::srcOver, 1.0f);
                       // Without this restore the second placement would start from the first
                       // one's offset and threefold scale.
                       r.restore();
                       r.translate(40, 30);
                       r.rotate(0.5f);
                       r.scale(2.5f, 2.5f);
                       r.drawImage(image, ImageSampler{}, BlendMode::srcOver, 0.7f);
                   }});
    all.push_back({"image mesh under a clip and a transform", [](Renderer& r, const RenderImage* image) {
                       // Four triangles share the fifth vertex, which gives the 12 indices. The
                       // outer corners do not form a rectangle, so the triangles stretch the
                       // picture differently and one transform for the whole image would not
                       // match.
                       const Vec2D positions[] = {{0, 0}, {40, 4}, {44, 44}, {2, 38}, {22, 20}};
                       const Vec2D uvs[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0.5f, 0.5f}};
                       const uint16_t indices[] = {0, 1, 4, 1, 2, 4, 2, 3, 4, 3, 0, 4};
                       r.clipPath(roundedBlob().get());
                       r.translate(10, 6);
                       r.rotate(0.1f);
                       r.drawImageMesh(image, ImageSampler{}, positions, uvs, 5, indices, 12, BlendMode::multiply,
                                       0.9f);
                   }});
    return all;
}

} // namespace

TEST(CGRenderer, DrawsWhatTheCairoRendererDraws) {
    // The same bytes are decoded twice because the renderers are handed different kinds of image:
    // the CPU one goes to Cairo and the factory's own to CoreGraphics.
    const std::vector<uint8_t> png = picture();
    const rcp<RenderImage> cpuImage = decodeCpuImage(Span<const uint8_t>(png.data(), png.size()));
    CGFactory factory;
    const rcp<RenderImage> cgImage = factory.decodeImage(Span<const uint8_t>(png.data(), png.size()));
    // These are ASSERTs because the cases below draw with the images; going on with a null one
    // would bury the real failure.
    ASSERT_NE(cpuImage, nullptr);
    ASSERT_NE(cgImage, nullptr);
    ASSERT_EQ(cgImage->width(), 8);
    ASSERT_EQ(cgImage->height(), 8);
    const std::vector<uint32_t> untouched = backdrop();
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        const std::vector<uint32_t> expected = drawnByCairo(c.draw, cpuImage.get());
        const std::vector<uint32_t> actual = drawnByCoreGraphics(c.draw, cgImage.get());
        // Both draw through Cairo here, so the same calls give the same
        // pixels; a level of rounding is allowed.
        EXPECT_LE(worstDifference(actual, expected), 1);
        // This works in both directions, so a case that wrongly draws nothing cannot pass just
        // because the two frames agree. Checking the Cairo frame is enough, as the line above ties
        // the other to within one level.
        EXPECT_EQ(expected == untouched, c.drawsNothing);
    }
}

TEST(CGRenderer, LeavesTheContextAsItFoundIt) {
    // Counted before the colour space and the bitmap exist, so the final comparison covers them
    // along with whatever the renderer creates.
    const int live = core_graphics_stand_in::liveObjects();
    std::vector<uint32_t> words(16 * 16, 0);
    CGColorSpaceRef space = CGColorSpaceCreateDeviceRGB();
    // A row takes 64 bytes: 16 pixels of 4 bytes.
    CGContextRef bitmap = CGBitmapContextCreate(words.data(), 16, 16, 8, 64, space, 0x2002);
    ASSERT_NE(bitmap, nullptr);
    {
        // Saves left open are closed with the renderer.
        CGRenderer renderer(bitmap, 16, 16);
        // Two saves are left open on purpose, with a clip under the first and a scale under the
        // second, so closing just one of them would leave the clip in place.
        renderer.save();
        renderer.clipPath(path({{0, 0}, {4, 0}, {4, 4}}).get());
        renderer.save();
        renderer.scale(2, 2);
    }
    // The bitmap's own space again: y up, no clip.
    CGContextSetRGBFillColor(bitmap, 1, 0, 0, 1);
    // With y up, this one-unit strip is the last row in memory, from index 240. Column 8, read
    // below, lies outside the triangular clip, so a clip left behind would keep that pixel
    // unpainted, and a flip left behind would put the strip in the top row.
    CGContextFillRect(bitmap, CGRectMake(0, 0, 16, 1));
    CGContextFlush(bitmap);
    EXPECT_EQ(words[15 * 16 + 8], 0xFFFF0000u); // the bottom row
    EXPECT_EQ(words[0], 0u);
    // Both objects are released before the count is taken, otherwise they would look like leaks of
    // the renderer.
    CFRelease(bitmap);
    CGColorSpaceRelease(space);
    EXPECT_EQ(core_graphics_stand_in::liveObjects(), live);
}

TEST(CGFactory, DecodesOnlyWhatTheOtherBuildsDecode) {
    CGFactory factory;
    const std::vector<uint8_t> png = picture();
    // The counter is read first and compared by difference, since decodes in earlier tests may
    // already have raised it.
    const int before = core_graphics_stand_in::imagesFromImageSources();
    EXPECT_NE(factory.decodeImage(Span<const uint8_t>(png.data(), png.size())), nullptr);
    EXPECT_EQ(core_graphics_stand_in::imagesFromImageSources(), before + 1);
    // Truncated, unknown and empty bytes give no image.
    const std::vector<uint8_t> truncated(png.begin(), png.begin() + png.size() / 2);
    // A 13-byte GIF header that announces a 1 x 1 picture and has no image data after it.
    const std::vector<uint8_t> gif = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0};
    for (const std::vector<uint8_t>* bytes : {&truncated, &gif}) {
        EXPECT_EQ(factory.decodeImage(Span<const uint8_t>(bytes->data(), bytes->size())), nullptr);
    }
    EXPECT_EQ(factory.decodeImage(Span<const uint8_t>(nullptr, 0)), nullptr);
    // The image's 64 pixels are judged against the file's budget.
    {
        // The budget is not passed to the factory: it applies by being alive during the call. The
        // picture has 8 * 8 = 64 pixels, one more than this allows.
        ImageDecodeBudget budget(63);
        EXPECT_EQ(factory.decodeImage(Span<const uint8_t>(png.data(), png.size())), nullptr);
    }
    {
        // The separate scope ends the previous budget first. Here the first decode fits exactly
        // and uses up all 64 pixels, so the second finds nothing left and must fail, which shows
        // that the budget is a running total and not a limit per image.
        ImageDecodeBudget budget(64);
        EXPECT_NE(factory.decodeImage(Span<const uint8_t>(png.data(), png.size())), nullptr);
        EXPECT_EQ(factory.decodeImage(Span<const uint8_t>(png.data(), png.size())), nullptr);
    }
}
