#include "render/frame_road.hpp"

#include "playback/playback.hpp"
#include "rive/view_placement.hpp"

#include <cstdint>

namespace kelvara::bridge {

namespace {

// The largest length of a Java array.
constexpr std::int64_t kMaxJavaArrayLength = 2147483647;

} // namespace

jbyteArray renderFrame(JNIEnv* env, RiveContext* context, RiveFileHandle* handle, jint width, jint height) {
    if (context == nullptr || handle == nullptr || width <= 0 || height <= 0)
        return nullptr;
    // Inspector handles were imported without render objects.
    if (handle->artboard == nullptr || handle->inspectorLoader != nullptr)
        return nullptr;
    if (static_cast<std::int64_t>(width) * height * 4 > kMaxJavaArrayLength)
        return nullptr;
    if (!frameEndAccepts(context, width, height))
        return nullptr;

    const float step = advanceDelta(handle);
    advanceCurrentPose(handle, step);
    return drawFrameEnd(env, context, handle, width, height);
}

void drawFitted(rive::Renderer& renderer, rive::Artboard& artboard, int width, int height) {
    renderer.save();
    renderer.transform(
        rive::containCentred(static_cast<float>(width), static_cast<float>(height), artboard.bounds()));
    artboard.draw(&renderer);
    renderer.restore();
}

jbyteArray newFrameArray(JNIEnv* env, jint width, jint height, const std::function<void(void* bytes)>& fill) {
    jbyteArray result = env->NewByteArray(width * height * 4);
    if (result == nullptr)
        return nullptr;
    return fillFrameArray(env, result, fill);
}

jbyteArray fillFrameArray(JNIEnv* env, jbyteArray array, const std::function<void(void* bytes)>& fill) {
    void* out = env->GetPrimitiveArrayCritical(array, nullptr);
    if (out == nullptr)
        return nullptr;
    fill(out);
    env->ReleasePrimitiveArrayCritical(array, out, 0);
    return array;
}

} // namespace kelvara::bridge
