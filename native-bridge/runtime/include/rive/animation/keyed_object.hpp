#pragma once

#include "rive/generated/animation/keyed_object_base.hpp"

#include <vector>

namespace rive {

class Artboard;
class KeyedCallbackReporter;
class KeyedProperty;

// The keyed properties of one artboard object (objectId) in an animation.
class KeyedObject : public KeyedObjectBase {
public:
    const std::vector<KeyedProperty*>& keyedProperties() const { return m_keyedProperties; }
    void addKeyedProperty(KeyedProperty* property) { m_keyedProperties.push_back(property); }
    std::vector<KeyedProperty*>& mutableKeyedProperties() { return m_keyedProperties; }

    // Applies every non-callback property to this object in artboard.
    void apply(const Artboard& artboard, float seconds, float mix) const;
    void reportKeyFrames(KeyedCallbackReporter& reporter, float from, float to, bool isAtStart) const;

private:
    std::vector<KeyedProperty*> m_keyedProperties;
};

} // namespace rive
