#pragma once

#include "rive/constraints/scroll_constraint.hpp"

#include <cmath>

namespace rive {

// One axis of a moving scroll: its offset and velocity (units per second).
struct ScrollAxisMotion {
    float offset = 0.0f;
    float velocity = 0.0f;
};

// Fastest fling taken from a release, in units per second.
constexpr float kMaxScrollVelocity = 20000.0f;

// A drag past an end of [lowest, 0] under elastic physics: the overshoot
// gives way less the further it goes and never reaches one viewport length.
float rubberBand(float offset, float lowest, float viewport, float elasticFactor);

// Moves one axis on by dt seconds within [lowest, 0]. With a finite target
// the axis springs onto it (snapping); otherwise a fling slows down by
// friction, clamped physics stops at the ends and elastic physics springs
// back from past them. Exact for any dt (no overshoot from a large step);
// returns false once the axis came to rest (then velocity is 0).
bool stepScrollAxis(ScrollAxisMotion& axis, float lowest, float target, float viewport,
                    const ScrollPhysicsSettings& physics, bool infinite, float dt);

// Where a fling from this motion would come to rest without ends.
float flingRest(const ScrollAxisMotion& axis, const ScrollPhysicsSettings& physics);

} // namespace rive
