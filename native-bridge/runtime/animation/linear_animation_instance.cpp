/*
 * Keeps the playback position of one animation on one artboard instance. advance moves the time,
 * reports the callback frames it passed, then stops, wraps or bounces at the ends according to the
 * loop mode; apply afterwards writes the values at the resulting time. m_direction flips with
 * ping-pong bounces, while m_speedDirection keeps the sign of the multiplier given at construction
 * or reset. Time that did not fit before an end is left in m_spilledTime.
 */
#include "rive/animation/linear_animation_instance.hpp"

#include "rive/artboard_instance.hpp"

#include <cmath>

namespace rive {

// The animation is read at once, so it must not be null. A multiplier of 0 counts as forward.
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
    // A seek also cancels the return leg of a ping-pong.
    m_direction = 1;
    m_totalTime = value - start;
    // If the totals were 3 and 2.5 and the new total is 1, the last one becomes 0.5.
    m_lastTotalTime = m_totalTime - difference;
}

} // namespace rive

namespace rive {

bool LinearAnimationInstance::keepGoing(float k) const {
    if (loop() != Loop::oneShot) {
        return true;
    }
    // Only the sign matters. A heading of zero fails both tests below, so a oneShot that cannot
    // move counts as finished.
    const float heading = static_cast<float>(m_direction) * m_animation->speed() * k;
    return (heading > 0.0f && m_time < m_animation->endSeconds()) ||
           (heading < 0.0f && m_time > m_animation->startSeconds());
}

void LinearAnimationInstance::reset(float speedMultiplier) {
    m_speedDirection = speedMultiplier >= 0.0f ? 1.0f : -1.0f;
    m_time = m_animation->startTime(speedMultiplier);
    m_direction = 1;
    m_totalTime = 0.0f;
    m_lastTotalTime = 0.0f;
    m_spilledTime = 0.0f;
    m_didLoop = false;
}

void LinearAnimationInstance::apply(float mix) const {
    m_animation->apply(m_artboard, m_time, mix);
}

bool LinearAnimationInstance::advance(float elapsed, KeyedCallbackReporter* reporter) {
    const LinearAnimation& animation = *m_animation;
    // After a bounce m_direction is -1, which turns the same elapsed time into a step back.
    const float delta = elapsed * animation.speed() * static_cast<float>(m_direction);
    m_spilledTime = 0.0f;
    // Without frames per second there is no timeline to move along.
    if (delta == 0.0f || animation.fps() == 0) {
        m_didLoop = false;
        // This holds for looping animations too, although keepGoing is true for them.
        return false;
    }
    m_lastTotalTime = m_totalTime;
    // The total counts distance, so it grows in backward play as well.
    m_totalTime += std::fabs(delta);
    // A oneShot that had already finished spills nothing.
    const bool killSpill = !keepGoing(elapsed);

    const float previous = m_time;
    m_time += delta;
    // Reported before any wrap or bounce, so this span covers the frames up to the end; what
    // follows the turn is reported separately.
    animation.reportKeyedCallbacks(reporter, previous, m_time, m_speedDirection);

    const float fps = static_cast<float>(animation.fps());
    float frames = m_time * fps;
    const float start = static_cast<float>(animation.enableWorkArea() ? animation.workStart() : 0u);
    const float end = static_cast<float>(animation.enableWorkArea() ? animation.workEnd() : animation.duration());
    const float range = end - start;
    int heading = delta < 0.0f ? -1 : 1;
    bool looped = false;

    switch (loop()) {
        case Loop::oneShot:
            if (heading == 1 && frames > end) {
                // The overshoot as a share of the step, turned back into elapsed time. With 60
                // frames at 60 fps and speed 2, half a second from 0.5 reaches frame 90: 30 / 60 ·
                // 0.5 spills 0.25.
                m_spilledTime = (frames - end) / (delta * fps) * elapsed;
                m_time = end / fps;
                looped = true;
            } else if (heading == -1 && frames < start) {
                m_spilledTime = (start - frames) / std::fabs(delta * fps) * elapsed;
                m_time = start / fps;
                looped = true;
            }
            break;
        case Loop::loop:
            if (range <= 0.0f) {
                // A zero-length loop would wrap by a remainder of nothing.
                m_time = start / fps;
                looped = frames != start;
            } else if (heading == 1 && frames >= end) {
                // The remainder handles a step longer than the whole range. For a range of 10 to
                // 40, frame 75 leaves 65 mod 30 = 5 and lands on frame 15.
                const float r = std::fmod(frames - start, range);
                m_spilledTime = r / (delta * fps) * elapsed;
                m_time = (start + r) / fps;
                looped = true;
                animation.reportKeyedCallbacks(reporter, 0.0f, m_time, m_speedDirection);
            } else if (heading == -1 && frames <= start) {
                const float r = std::fabs(std::fmod(start - frames, range));
                m_spilledTime = std::fabs(r / (delta * fps)) * elapsed;
                // Mirrors the forward case: in the same range frame 3 is 7 short of the start and
                // lands on 33.
                m_time = (end - r) / fps;
                looped = true;
                animation.reportKeyedCallbacks(reporter, end / fps, m_time, m_speedDirection);
            }
            break;
        case Loop::pingPong: {
            // A bounce at the start point does not re-report what was just reported.
            bool skipReport = previous == animation.startTime(m_speedDirection);
            // Bounded so a zero-length range cannot spin forever.
            for (int bounce = 0; bounce < 100000; ++bounce) {
                float bouncePoint = 0.0f;
                if (heading == 1 && frames >= end) {
                    m_spilledTime = (frames - end) / fps;
                    // Reflects the overshoot: with an end of 60, frame 75 becomes 45. If that is
                    // still outside the range, the next pass bounces it off the other end.
                    frames = end + (end - frames);
                    bouncePoint = end / fps;
                } else if (heading == -1 && frames < start) {
                    m_spilledTime = (start - frames) / fps;
                    frames = start + (start - frames);
                    bouncePoint = start / fps;
                } else {
                    break;
                }
                m_time = frames / fps;
                // The flip outlives this call, so the next advance continues the other way.
                m_direction = -m_direction;
                heading = -heading;
                looped = true;
                if (!skipReport) {
                    animation.reportKeyedCallbacks(reporter, bouncePoint, m_time, m_speedDirection);
                }
                skipReport = !skipReport;
            }
            break;
        }
    }
    // Decided from the time before the step. A oneShot that ends in this very step keeps its
    // spill.
    if (killSpill) {
        m_spilledTime = 0.0f;
    }
    m_didLoop = looped;
    return keepGoing(elapsed);
}

} // namespace rive
