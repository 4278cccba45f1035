#include "frame_render.hpp"

#include <cstdint>

namespace {

// The largest length of a Java array.
constexpr std::int64_t kMaxJavaArrayLength = 2147483647;

} // namespace

jbyteArray renderFrame(JNIEnv*, RiveContext* context, RiveFileHandle* handle, jint width, jint height) {
    if (context == nullptr || handle == nullptr || width <= 0 || height <= 0)
        return nullptr;
    if (static_cast<std::int64_t>(width) * height * 4 > kMaxJavaArrayLength)
        return nullptr;
    // Drawing comes with the runtime's renderer; until then no handle has an artboard to draw.
    return nullptr;
}
