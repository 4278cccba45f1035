#pragma once

namespace rive {

class Core;

// The easing of keyframe segments and transition cross-fades. interpolator is
// a CubicEaseInterpolator, CubicValueInterpolator or ElasticInterpolator
// record, or a CubicInterpolatorComponent (the curve a component such as a
// text modifier range owns); null (or any other record) means linear.
float interpolatorEase(const Core* interpolator, float factor);
float interpolatorValue(const Core* interpolator, float from, float to, float factor);

// Whether the record is one of the interpolator kinds above.
bool isInterpolator(const Core* object);

} // namespace rive
