// The CoreGraphics end of the frame road (macOS): frames are drawn on the
// CPU into a bitmap owned by each file handle.
#include "render/rive_context.hpp"

#ifdef KELVARA_CG_RENDER_PATH

#include "render/frame_road.hpp"
#include "common/native_log.hpp"
#include "render/cg/macos_render_path.hpp"
#include "rive/cg_renderer.hpp"
#include "rive/renderer.hpp"
#include "handles/rive_file_handle.hpp"

#include <memory>

namespace kelvara::bridge {

namespace {

constexpr float kBackgroundGrey = 0.12f;
// Premultiplied alpha first, in 32-bit little-endian words: read as a number, a pixel has alpha in
// its top byte. pixelWordsToRgba relies on this layout, so the two must change together.
constexpr std::uint32_t kPremultipliedFirstLittleEndian = 0x2002;

} // namespace

// Each cast keeps the low byte of the shifted word: 0xFF102030 becomes the bytes 10 20 30 FF.
// Colours stay premultiplied, and out needs room for count * 4 bytes.
void pixelWordsToRgba(const std::uint32_t* words, std::size_t count, std::uint8_t* out) {
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t word = words[i];
        out[i * 4 + 0] = static_cast<std::uint8_t>(word >> 16);
        out[i * 4 + 1] = static_cast<std::uint8_t>(word >> 8);
        out[i * 4 + 2] = static_cast<std::uint8_t>(word);
        out[i * 4 + 3] = static_cast<std::uint8_t>(word >> 24);
    }
}

Result<RiveContext*> createContext() {
    auto context = std::make_unique<RiveContext>();
    context->colorSpace = CGColorSpaceCreateDeviceRGB();
    if (context->colorSpace == nullptr)
        return runtimeFailure("CGColorSpaceCreateDeviceRGB failed");
    rive_native_log("RiveBridge: CG context created\n");
    // Until this release the unique_ptr owns the context, so the failure return above frees it.
    return context.release();
}

void destroyContext(RiveContext* context) {
    if (context == nullptr)
        return;
    if (context->colorSpace != nullptr)
        CGColorSpaceRelease(context->colorSpace);
    delete context;
}

FrameSurface::~FrameSurface() {
    // The bitmap draws into pixels, so it goes first.
    if (bitmap != nullptr)
        CFRelease(bitmap);
}

void FrameSurface::ensureContext(RiveContext* context, int width, int height) {
    // A bitmap of the same size is reused with the old frame still in it; drawFrameEnd paints over
    // that. Testing for null also makes a failed creation be tried again at the next frame.
    if (bitmap != nullptr && bitmapWidth == width && bitmapHeight == height)
        return;
    if (bitmap != nullptr) {
        CFRelease(bitmap);
        bitmap = nullptr;
    }
    // Resized only after the old bitmap is gone: the words may move.
    pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    // Rows are width * 4 bytes with no padding, so the words lie exactly as the frame does: 300 x
    // 200 gives 1200 bytes a row and 60,000 words.
    bitmap = CGBitmapContextCreate(pixels.data(), static_cast<std::size_t>(width), static_cast<std::size_t>(height),
                                   8, static_cast<std::size_t>(width) * 4, context->colorSpace,
                                   kPremultipliedFirstLittleEndian);
    bitmapWidth = width;
    bitmapHeight = height;
}

// No size is refused up front; a bitmap that cannot be made shows up in drawFrameEnd, after the
// pose has advanced.
bool frameEndAccepts(RiveContext*, int, int) {
    return true;
}

// Needs a non-null handle with an artboard, which renderFrame has checked. The surface is made at
// the handle's first frame and kept there for later ones.
bool drawFrameEnd(RiveContext* context, RiveFileHandle* handle, int width, int height, FrameSink& sink) {
    if (handle->frameSurface == nullptr)
        handle->frameSurface = std::make_shared<FrameSurface>();
    FrameSurface& surface = *handle->frameSurface;
    surface.ensureContext(context, width, height);
    if (surface.bitmap == nullptr)
        return false;

    CGContextSetRGBFillColor(surface.bitmap, kBackgroundGrey, kBackgroundGrey, kBackgroundGrey, 1.0);
    // The opaque fill covers the whole bitmap, so nothing of the previous frame shows through.
    CGContextFillRect(surface.bitmap, CGRectMake(0, 0, width, height));
    {
        // The block ends the renderer's life before the flush and the reading of the pixels.
        rive::CGRenderer renderer(surface.bitmap, width, height);
        drawFitted(renderer, *handle->artboard, width, height);
    }
    // Pending drawing has to land in surface.pixels before they are copied below.
    CGContextFlush(surface.bitmap);

    // Memory order is the picture's top row first, as the result wants.
    return sink.reserve(width, height) && sink.fill([&](void* out) {
        pixelWordsToRgba(surface.pixels.data(), surface.pixels.size(), static_cast<std::uint8_t*>(out));
    });
}

} // namespace kelvara::bridge

#endif
