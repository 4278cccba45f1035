/*
 * Converts an animation's frame counts to seconds and hands times and time steps to its keyed
 * objects. It holds no playback position; callers pass the time in, so several instances can share
 * one animation.
 */
#include "rive/animation/linear_animation.hpp"

#include "rive/animation/keyed_object.hpp"
#include "rive/artboard.hpp"

#include <cmath>

namespace rive {

namespace {
float framesToSeconds(uint32_t frames, uint32_t fps) {
    // Without a frame rate every time is 0, which avoids a division by zero.
    return fps == 0 ? 0.0f : static_cast<float>(frames) / static_cast<float>(fps);
}
} // namespace

float LinearAnimation::startSeconds() const {
    return framesToSeconds(enableWorkArea() ? workStart() : 0u, fps());
}

float LinearAnimation::endSeconds() const {
    return framesToSeconds(enableWorkArea() ? workEnd() : duration(), fps());
}

// Stays non-negative even when the work area ends before it starts.
float LinearAnimation::durationSeconds() const { return std::fabs(endSeconds() - startSeconds()); }

float LinearAnimation::startTime(float multiplier) const {
    // Backward playback begins at the end. Two negative signs, in speed and multiplier, cancel
    // out.
    return speed() * multiplier >= 0.0f ? startSeconds() : endSeconds();
}

float LinearAnimation::endTime(float multiplier) const {
    return speed() * multiplier >= 0.0f ? endSeconds() : startSeconds();
}

} // namespace rive

namespace rive {

void LinearAnimation::apply(Artboard* artboard, float time, float mix) const {
    if (artboard == nullptr) {
        return;
    }
    if (quantize() && fps() != 0) {
        // Snaps down to whole frames: at 10 fps, 0.26 becomes 2.6, then frame 2, then 0.2.
        time = std::floor(time * static_cast<float>(fps())) / static_cast<float>(fps());
    }
    for (const KeyedObject* object : m_keyedObjects) {
        object->apply(*artboard, time, mix);
    }
}

void LinearAnimation::reportKeyedCallbacks(KeyedCallbackReporter* reporter, float from, float to,
                                           float speedDirection) const {
    if (reporter == nullptr || from == to) {
        return;
    }
    // Lets a callback frame placed exactly on the starting point fire.
    const bool isAtStart = from == startTime(speedDirection);
    for (const KeyedObject* object : m_keyedObjects) {
        object->reportKeyFrames(*reporter, from, to, isAtStart);
    }
}

} // namespace rive
