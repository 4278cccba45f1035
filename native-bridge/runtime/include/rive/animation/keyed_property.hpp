#pragma once

#include "rive/generated/animation/keyed_property_base.hpp"

#include <vector>

namespace rive {

class Artboard;
class Core;
class KeyFrame;
class KeyedCallbackReporter;

// The keyframes of one property (propertyKey), in file order.
class KeyedProperty : public KeyedPropertyBase {
public:
    const std::vector<KeyFrame*>& keyFrames() const { return m_keyFrames; }
    void addKeyFrame(KeyFrame* frame) { m_keyFrames.push_back(frame); }

    // Callback properties are reported when crossed, never applied.
    bool isCallback() const;
    // Samples the keyframes at seconds and writes the value into target with
    // weight mix; artboard resolves the keyframes' interpolators.
    void apply(Core& target, const Artboard& artboard, float seconds, float mix) const;
    // Reports the keyframes crossed moving from one time to another.
    void reportKeyFrames(KeyedCallbackReporter& reporter, uint32_t objectId, float from, float to,
                         bool isAtStart) const;

private:
    std::vector<KeyFrame*> m_keyFrames;
};

} // namespace rive
