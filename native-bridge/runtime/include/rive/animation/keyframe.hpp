#pragma once

#include "rive/generated/animation/keyframe_base.hpp"

namespace rive {

// A keyframe; its time in seconds is frame / fps of its animation.
class KeyFrame : public KeyFrameBase {
public:
    float seconds() const { return m_seconds; }
    void computeSeconds(uint32_t fps) {
        m_seconds = fps == 0 ? 0.0f : static_cast<float>(frame()) / static_cast<float>(fps);
    }

private:
    float m_seconds = 0.0f;
};

} // namespace rive
