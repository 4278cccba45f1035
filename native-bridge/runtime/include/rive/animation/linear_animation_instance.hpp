#pragma once

#include "rive/animation/linear_animation.hpp"

#include <string>

namespace rive {

class ArtboardInstance;
class KeyedCallbackReporter;

// The playhead of one LinearAnimation on one artboard instance.
class LinearAnimationInstance {
public:
    // speedMultiplier: its sign picks the starting end (a state passes its speed).
    LinearAnimationInstance(const LinearAnimation* animation, ArtboardInstance* instance,
                            float speedMultiplier = 1.0f);

    const LinearAnimation* animation() const { return m_animation; }
    ArtboardInstance* artboard() const { return m_artboard; }

    const std::string& name() const { return m_animation->name(); }
    uint32_t fps() const { return m_animation->fps(); }
    uint32_t duration() const { return m_animation->duration(); }
    float speed() const { return m_animation->speed(); }
    float durationSeconds() const { return m_animation->durationSeconds(); }
    float startTime() const { return m_animation->startTime(m_speedDirection); }
    Loop loop() const { return m_loopOverride >= 0 ? static_cast<Loop>(m_loopOverride) : m_animation->loop(); }
    int loopValue() const { return static_cast<int>(loop()); }
    void loopValue(int value) { m_loopOverride = value >= 0 && value <= 2 ? value : -1; }

    float time() const { return m_time; }
    void time(float value);
    int direction() const { return m_direction; }
    void direction(int value) { m_direction = value < 0 ? -1 : 1; }
    float totalTime() const { return m_totalTime; }
    float lastTotalTime() const { return m_lastTotalTime; }
    bool didLoop() const { return m_didLoop; }
    float spilledTime() const { return m_spilledTime; }
    void clearSpilledTime() { m_spilledTime = 0.0f; }

    // Moves the playhead by elapsed seconds (times the animation's speed and
    // direction) under the loop mode; reports crossed callback keyframes to
    // reporter. True while the animation keeps going.
    bool advance(float elapsed, KeyedCallbackReporter* reporter = nullptr);
    // Applies the animation to the artboard at the current time.
    void apply(float mix = 1.0f) const;
    // Whether a further advance by k-scaled time would still move the playhead.
    bool keepGoing(float k = 1.0f) const;
    // Back to the start for the sign of speedMultiplier.
    void reset(float speedMultiplier = 1.0f);

private:
    const LinearAnimation* m_animation;
    ArtboardInstance* m_artboard;
    float m_time;
    float m_totalTime = 0.0f;
    float m_lastTotalTime = 0.0f;
    float m_spilledTime = 0.0f;
    int m_direction = 1;
    float m_speedDirection;
    int m_loopOverride = -1;
    bool m_didLoop = false;
};

} // namespace rive
