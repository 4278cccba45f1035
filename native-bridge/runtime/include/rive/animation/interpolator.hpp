#pragma once

namespace rive {

class Core;

// The easing of keyframe segments and transition cross-fades. interpolator is
// a CubicEaseInterpolator, CubicValueInterpolator or ElasticInterpolator
// record; null (or any other record) means linear.
float interpolatorEase(const Core* interpolator, float factor);
float interpolatorValue(const Core* interpolator, float from, float to, float factor);

// Whether the record is one of the interpolator kinds above.
bool isInterpolator(const Core* object);

} // namespace rive
