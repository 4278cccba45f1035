/*
 * Passes a time or a time span on to each keyed property of one object.
 */
#include "rive/animation/keyed_object.hpp"

#include "rive/animation/keyed_property.hpp"
#include "rive/artboard.hpp"

namespace rive {

void KeyedObject::apply(const Artboard& artboard, float seconds, float mix) const {
    Core* target = artboard.resolve(objectId());
    // An id that resolves to nothing skips all of its properties.
    if (target == nullptr) {
        return;
    }
    for (const KeyedProperty* property : m_keyedProperties) {
        property->apply(*target, artboard, seconds, mix);
    }
}

void KeyedObject::reportKeyFrames(KeyedCallbackReporter& reporter, float from, float to, bool isAtStart) const {
    for (const KeyedProperty* property : m_keyedProperties) {
        // Reporting needs only the id, so it works without resolving the object.
        property->reportKeyFrames(reporter, objectId(), from, to, isAtStart);
    }
}

} // namespace rive
