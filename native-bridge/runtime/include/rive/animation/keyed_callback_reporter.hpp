#pragma once

#include <cstdint>

namespace rive {

// Receives the callback keyframes (events, nested and view-model triggers) a
// playhead crosses; elapsedSeconds is the animation time since the keyframe.
class KeyedCallbackReporter {
public:
    virtual ~KeyedCallbackReporter() = default;
    virtual void reportKeyedCallback(uint32_t objectId, uint32_t propertyKey, float elapsedSeconds) = 0;
};

} // namespace rive
