/*
 * Takes a frame request through its checks, advances the pose and hands over to the platform end,
 * which calls back into drawFitted to place the artboard.
 */
#include "render/frame_road.hpp"

#include "playback/playback.hpp"
#include "rive/view_placement.hpp"

#include <cstdint>

namespace kelvara::bridge {

namespace {

// The largest length of a Java array.
constexpr std::int64_t kMaxJavaArrayLength = 2147483647;

} // namespace

bool renderFrame(RiveContext* context, RiveFileHandle* handle, int width, int height, FrameSink& sink) {
    if (context == nullptr || handle == nullptr || width <= 0 || height <= 0)
        return false;
    // Inspector handles were imported without render objects.
    if (handle->artboard == nullptr || handle->inspectorLoader != nullptr)
        return false;
    // Widened before multiplying, since int would overflow: 23170 x 23170 needs 2,147,395,600
    // bytes and passes, 23171 x 23171 does not.
    if (static_cast<std::int64_t>(width) * height * 4 > kMaxJavaArrayLength)
        return false;
    if (!frameEndAccepts(context, width, height))
        return false;

    // The pose moves on even if drawing then fails.
    const float step = advanceDelta(handle);
    advanceCurrentPose(handle, step);
    return drawFrameEnd(context, handle, width, height, sink);
}

void drawFitted(rive::Renderer& renderer, rive::Artboard& artboard, int width, int height) {
    // Save and restore keep the fitting transform from leaking into later drawing.
    renderer.save();
    renderer.transform(
        rive::containCentred(static_cast<float>(width), static_cast<float>(height), artboard.bounds()));
    artboard.draw(&renderer);
    renderer.restore();
}

} // namespace kelvara::bridge
