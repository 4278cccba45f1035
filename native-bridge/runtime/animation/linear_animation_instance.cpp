#include "rive/animation/linear_animation_instance.hpp"

namespace rive {

LinearAnimationInstance::LinearAnimationInstance(const LinearAnimation* animation,
                                                 ArtboardInstance* instance,
                                                 float speedMultiplier)
    : m_animation(animation),
      m_artboard(instance),
      m_time(animation->startTime(speedMultiplier)),
      m_speedDirection(speedMultiplier >= 0.0f ? 1.0f : -1.0f) {}

void LinearAnimationInstance::time(float value) {
    if (m_time == value) {
        return;
    }
    // Seeking keeps the distance between the two totals (used by exit times).
    const float difference = m_totalTime - m_lastTotalTime;
    const float start = static_cast<float>(m_animation->enableWorkArea() ? m_animation->workStart() : 0u) *
                        static_cast<float>(m_animation->fps());
    m_time = value;
    m_direction = 1;
    m_totalTime = value - start;
    m_lastTotalTime = m_totalTime - difference;
}

} // namespace rive
