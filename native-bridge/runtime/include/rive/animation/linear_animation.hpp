#pragma once

#include "rive/generated/animation/linear_animation_base.hpp"

#include <vector>

namespace rive {

class Artboard;
class KeyedCallbackReporter;
class KeyedObject;

enum class Loop : uint32_t { oneShot = 0, loop = 1, pingPong = 2 };

// A timeline of keyed objects. Shared by all instances of its artboard.
class LinearAnimation : public LinearAnimationBase {
public:
    const std::vector<KeyedObject*>& keyedObjects() const { return m_keyedObjects; }
    void addKeyedObject(KeyedObject* object) { m_keyedObjects.push_back(object); }
    std::vector<KeyedObject*>& mutableKeyedObjects() { return m_keyedObjects; }

    Loop loop() const {
        return loopValue() <= 2 ? static_cast<Loop>(loopValue()) : Loop::oneShot;
    }
    // Work-area aware bounds of the timeline, in seconds.
    float startSeconds() const;
    float endSeconds() const;
    float durationSeconds() const;
    // Start/end for the playing direction (speed x multiplier).
    float startTime(float multiplier = 1.0f) const;
    float endTime(float multiplier = 1.0f) const;

    // Samples every keyed property at time (snapped to whole frames when
    // quantized) and writes it into artboard's objects with weight mix.
    void apply(Artboard* artboard, float time, float mix = 1.0f) const;
    // Reports the callback keyframes crossed moving from one time to another.
    void reportKeyedCallbacks(KeyedCallbackReporter* reporter, float from, float to,
                              float speedDirection) const;

private:
    std::vector<KeyedObject*> m_keyedObjects;
};

} // namespace rive
