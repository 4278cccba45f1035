// Scroll physics: a fling decays exponentially by friction (x' = v,
// v' = -friction v) and a spring back or onto a snap target is critically
// damped. Both are integrated in closed form, so a step of any length lands
// where many small steps would.
#include "constraints/scroll_motion.hpp"

#include <algorithm>

namespace rive {

namespace {
constexpr float kSpringRate = 14.0f;   // critically damped spring, 1/s
constexpr float kMinFriction = 0.5f;   // a fling always ends
constexpr float kRestDistance = 0.5f;  // units
constexpr float kRestSpeed = 4.0f;     // units per second

float finiteOr(float value, float fallback) { return std::isfinite(value) ? value : fallback; }

float frictionOf(const ScrollPhysicsSettings& physics) {
    return std::max(kMinFriction, finiteOr(physics.friction, 8.0f));
}

// Moves toward `target` as a critically damped spring for dt seconds.
void spring(ScrollAxisMotion& axis, float target, float dt) {
    const float d = axis.offset - target;
    const float w = kSpringRate;
    const float e = std::exp(-w * dt);
    const float c = axis.velocity + w * d;
    axis.offset = target + (d + c * dt) * e;
    axis.velocity = (axis.velocity - w * c * dt) * e;
}

bool settle(ScrollAxisMotion& axis, float target) {
    if (std::fabs(axis.offset - target) < kRestDistance && std::fabs(axis.velocity) < kRestSpeed) {
        axis.offset = target;
        axis.velocity = 0.0f;
        return false;
    }
    return true;
}
} // namespace

float rubberBand(float offset, float lowest, float viewport, float elasticFactor) {
    const float bound = offset > 0.0f ? 0.0f : offset < lowest ? lowest : offset;
    const float over = std::fabs(offset - bound);
    if (over == 0.0f || !(viewport > 0.0f)) {
        return bound;
    }
    const float c = std::max(0.0f, finiteOr(elasticFactor, 0.66f));
    const float given = (1.0f - 1.0f / (over * c / viewport + 1.0f)) * viewport;
    return offset > bound ? bound + given : bound - given;
}

float flingRest(const ScrollAxisMotion& axis, const ScrollPhysicsSettings& physics) {
    return axis.offset + axis.velocity / frictionOf(physics);
}

bool stepScrollAxis(ScrollAxisMotion& axis, float lowest, float target, float viewport,
                    const ScrollPhysicsSettings& physics, bool infinite, float dt) {
    axis.offset = finiteOr(axis.offset, 0.0f);
    axis.velocity = std::max(-kMaxScrollVelocity, std::min(kMaxScrollVelocity, finiteOr(axis.velocity, 0.0f)));
    dt = std::max(0.0f, finiteOr(dt, 0.0f));
    lowest = std::min(0.0f, finiteOr(lowest, 0.0f));
    if (std::isfinite(target)) {
        spring(axis, target, dt);
        return settle(axis, target);
    }
    const bool outside = !infinite && (axis.offset > 0.0f || axis.offset < lowest);
    if (outside && physics.elastic) {
        const float bound = axis.offset > 0.0f ? 0.0f : lowest;
        spring(axis, bound, dt);
        // The spring may carry a fast fling back past its end: keep within
        // one viewport of it.
        const float limit = viewport > 0.0f ? viewport : 0.0f;
        axis.offset = std::max(lowest - limit, std::min(limit, axis.offset));
        return settle(axis, bound);
    }
    const float f = frictionOf(physics);
    const float e = std::exp(-f * dt);
    axis.offset += axis.velocity * (1.0f - e) / f;
    axis.velocity *= e;
    if (!infinite) {
        if (physics.elastic) {
            const float limit = viewport > 0.0f ? viewport : 0.0f;
            axis.offset = std::max(lowest - limit, std::min(limit, axis.offset));
        } else if (axis.offset > 0.0f || axis.offset < lowest) {
            axis.offset = std::max(lowest, std::min(0.0f, axis.offset));
            axis.velocity = 0.0f;
            return false;
        }
    }
    if (std::fabs(axis.velocity) < kRestSpeed) {
        axis.velocity = 0.0f;
        // An elastic fling that ended past an end still springs back.
        return !infinite && physics.elastic && (axis.offset > 0.0f || axis.offset < lowest);
    }
    return true;
}

} // namespace rive
