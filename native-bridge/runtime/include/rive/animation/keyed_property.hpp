#pragma once

#include "rive/generated/animation/keyed_property_base.hpp"

#include <vector>

namespace rive {

class KeyFrame;

// The keyframes of one property (propertyKey), in file order.
class KeyedProperty : public KeyedPropertyBase {
public:
    const std::vector<KeyFrame*>& keyFrames() const { return m_keyFrames; }
    void addKeyFrame(KeyFrame* frame) { m_keyFrames.push_back(frame); }

private:
    std::vector<KeyFrame*> m_keyFrames;
};

} // namespace rive
