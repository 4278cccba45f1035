#include "rive/animation/linear_animation.hpp"

#include <cmath>

namespace rive {

namespace {
float framesToSeconds(uint32_t frames, uint32_t fps) {
    return fps == 0 ? 0.0f : static_cast<float>(frames) / static_cast<float>(fps);
}
} // namespace

float LinearAnimation::startSeconds() const {
    return framesToSeconds(enableWorkArea() ? workStart() : 0u, fps());
}

float LinearAnimation::endSeconds() const {
    return framesToSeconds(enableWorkArea() ? workEnd() : duration(), fps());
}

float LinearAnimation::durationSeconds() const { return std::fabs(endSeconds() - startSeconds()); }

float LinearAnimation::startTime(float multiplier) const {
    return speed() * multiplier >= 0.0f ? startSeconds() : endSeconds();
}

float LinearAnimation::endTime(float multiplier) const {
    return speed() * multiplier >= 0.0f ? endSeconds() : startSeconds();
}

} // namespace rive
