// The CoreGraphics render path of the macOS build: frames are drawn on the
// CPU into a bitmap owned by each file handle.
#include "render/rive_context.hpp"

#ifdef KELVARA_CG_RENDER_PATH

#include "render/frame_render.hpp"
#include "jni/jni_support.hpp"
#include "render/cg/macos_render_path.hpp"
#include "playback/playback.hpp"
#include "rive/cg_renderer.hpp"
#include "rive/renderer.hpp"
#include "handles/rive_file_handle.hpp"

#include <memory>

namespace {

// The largest length of a Java array.
constexpr std::int64_t kMaxJavaArrayLength = 2147483647;
constexpr float kBackgroundGrey = 0.12f;
constexpr std::uint32_t kPremultipliedFirstLittleEndian = 0x2002;

} // namespace

void pixelWordsToRgba(const std::uint32_t* words, std::size_t count, std::uint8_t* out) {
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t word = words[i];
        out[i * 4 + 0] = static_cast<std::uint8_t>(word >> 16);
        out[i * 4 + 1] = static_cast<std::uint8_t>(word >> 8);
        out[i * 4 + 2] = static_cast<std::uint8_t>(word);
        out[i * 4 + 3] = static_cast<std::uint8_t>(word >> 24);
    }
}

RiveContext* createContext(JNIEnv* env) {
    auto context = std::make_unique<RiveContext>();
    context->colorSpace = CGColorSpaceCreateDeviceRGB();
    if (context->colorSpace == nullptr) {
        context.reset();
        throwRuntimeException(env, "CGColorSpaceCreateDeviceRGB failed");
        return nullptr;
    }
    rive_native_log("RiveBridge: CG context created\n");
    return context.release();
}

void destroyContext(RiveContext* context) {
    if (context == nullptr)
        return;
    if (context->colorSpace != nullptr)
        CGColorSpaceRelease(context->colorSpace);
    delete context;
}

RiveFileHandle::~RiveFileHandle() {
    // The bitmap draws into pixels, so it goes first; the members follow in
    // reverse order of declaration.
    if (bitmap != nullptr)
        CFRelease(bitmap);
}

void RiveFileHandle::ensureContext(RiveContext* context, int width, int height) {
    if (bitmap != nullptr && bitmapWidth == width && bitmapHeight == height)
        return;
    if (bitmap != nullptr) {
        CFRelease(bitmap);
        bitmap = nullptr;
    }
    // Resized only after the old bitmap is gone: the words may move.
    pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    bitmap = CGBitmapContextCreate(pixels.data(), static_cast<std::size_t>(width), static_cast<std::size_t>(height),
                                   8, static_cast<std::size_t>(width) * 4, context->colorSpace,
                                   kPremultipliedFirstLittleEndian);
    bitmapWidth = width;
    bitmapHeight = height;
}

jbyteArray renderFrame(JNIEnv* env, RiveContext* context, RiveFileHandle* handle, jint width, jint height) {
    if (context == nullptr || handle == nullptr || width <= 0 || height <= 0)
        return nullptr;
    // Inspector handles were imported without render objects.
    if (handle->artboard == nullptr || handle->inspectorLoader != nullptr)
        return nullptr;
    if (static_cast<std::int64_t>(width) * height * 4 > kMaxJavaArrayLength)
        return nullptr;

    const float step = advanceDelta(handle);
    advanceCurrentPose(handle, step);

    handle->ensureContext(context, width, height);
    if (handle->bitmap == nullptr)
        return nullptr;

    CGContextSetRGBFillColor(handle->bitmap, kBackgroundGrey, kBackgroundGrey, kBackgroundGrey, 1.0);
    CGContextFillRect(handle->bitmap, CGRectMake(0, 0, width, height));
    {
        rive::CGRenderer renderer(handle->bitmap, width, height);
        renderer.save();
        renderer.transform(rive::computeAlignment(rive::Fit::contain, rive::Alignment::center,
                                                  rive::AABB(0.0f, 0.0f, static_cast<float>(width),
                                                             static_cast<float>(height)),
                                                  handle->artboard->bounds(), 1.0f));
        handle->artboard->draw(&renderer);
        renderer.restore();
    }
    CGContextFlush(handle->bitmap);

    jbyteArray result = env->NewByteArray(width * height * 4);
    if (result == nullptr)
        return nullptr;
    jbyte* out = env->GetByteArrayElements(result, nullptr);
    if (out == nullptr)
        return nullptr;
    // Memory order is the picture's top row first, as the result wants.
    pixelWordsToRgba(handle->pixels.data(), handle->pixels.size(), reinterpret_cast<std::uint8_t*>(out));
    env->ReleaseByteArrayElements(result, out, 0);
    return result;
}

#endif
