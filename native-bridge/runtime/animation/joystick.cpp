// Joysticks: a position in -1..1 on each axis plays the axis's animation at
// the matching point of its timeline (-1 its start, 1 its end), in every
// update pass, after data binds and before the components update. A joystick
// with a handle takes its position from where the handle sits in the
// joystick's box (posX/posY/width/height around originX/originY, artboard
// space), so dragging the handle scrubs the animations.
#include "rive/artboard.hpp"

#include "rive/animation/linear_animation.hpp"
#include "rive/generated/joystick_base.hpp"
#include "rive/generated/transform_component_base.hpp"

#include <algorithm>
#include <cmath>

namespace rive {

namespace {
constexpr uint32_t kInvertX = 1u << 0;
constexpr uint32_t kInvertY = 1u << 1;

void applyAxis(Artboard& artboard, uint32_t animationId, float value, bool invert) {
    const LinearAnimation* animation = artboard.animation(animationId);
    if (animation == nullptr || !std::isfinite(value)) {
        return;
    }
    value = std::max(-1.0f, std::min(1.0f, invert ? -value : value));
    const float time = animation->startSeconds() + (value + 1.0f) * 0.5f * animation->durationSeconds();
    animation->apply(&artboard, time, 1.0f);
}

// -1..1 across [start, start + size]; the joystick's own value when the box
// is empty.
float across(float position, float start, float size, float fallback) {
    if (!(size != 0.0f) || !std::isfinite(position)) {
        return fallback;
    }
    return std::max(-1.0f, std::min(1.0f, (position - start) / size * 2.0f - 1.0f));
}
} // namespace

void Artboard::applyJoysticks() {
    for (Joystick* joystick : m_joysticks) {
        if (joystick->handleSourceId() != static_cast<uint32_t>(-1)) {
            const Core* handle = resolve(joystick->handleSourceId());
            Mat2D world;
            if (handle != nullptr && handle->is<TransformComponent>() && worldTransform(handle, world)) {
                const float left = joystick->posX() - joystick->originX() * joystick->width();
                const float top = joystick->posY() - joystick->originY() * joystick->height();
                joystick->x(across(world.tx(), left, joystick->width(), joystick->x()));
                joystick->y(across(world.ty(), top, joystick->height(), joystick->y()));
            }
        }
        const uint32_t flags = joystick->joystickFlags();
        applyAxis(*this, joystick->xId(), joystick->x(), (flags & kInvertX) != 0);
        applyAxis(*this, joystick->yId(), joystick->y(), (flags & kInvertY) != 0);
    }
}

} // namespace rive
