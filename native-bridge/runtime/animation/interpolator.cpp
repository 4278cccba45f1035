/*
 * Turns a linear factor between two keyframes into an eased factor or directly into a value. Cubic
 * curves run in two stages: solveT finds the curve parameter whose x is the factor, then a second
 * Bezier gives y at that parameter. Elastic curves are computed in closed form. interpolatorValue
 * is the entry point for numbers and falls back on interpolatorEase, which colours can use alone
 * because they blend channel by channel.
 */
#include "rive/animation/interpolator.hpp"

#include "rive/generated/animation/cubic_ease_interpolator_base.hpp"
#include "rive/generated/animation/cubic_interpolator_component_base.hpp"
#include "rive/generated/animation/cubic_value_interpolator_base.hpp"
#include "rive/generated/animation/elastic_interpolator_base.hpp"

#include <cmath>

namespace rive {

namespace {
constexpr float kPi = 3.14159265358979323846f;

// 1-D cubic Bezier with end points 0 and 1 and control values p1, p2.
float bezier(float t, float p1, float p2) {
    // Horner form of 3(1-t)²t·p1 + 3(1-t)t²·p2 + t³. With p1 = 0 and p2 = 1, t = 0.5 gives 0.5.
    return (((1.0f - 3.0f * p2 + 3.0f * p1) * t + (3.0f * p2 - 6.0f * p1)) * t + 3.0f * p1) * t;
}

float bezierSlope(float t, float p1, float p2) {
    return 3.0f * (1.0f - 3.0f * p2 + 3.0f * p1) * t * t + 2.0f * (3.0f * p2 - 6.0f * p1) * t + 3.0f * p1;
}

// The curve parameter whose x equals x: table lookup, then Newton or bisection.
float solveT(float x, float x1, float x2) {
    constexpr int kSamples = 11;
    constexpr float kStep = 0.1f;
    float samples[kSamples];
    for (int i = 0; i < kSamples; ++i) {
        samples[i] = bezier(static_cast<float>(i) * kStep, x1, x2);
    }
    // Walks to the last sample not above x, with lo following as its parameter. Stopping at
    // kSamples - 1 keeps samples[i + 1] inside the array even for x = 1, where the guess comes out
    // as 1.
    float lo = 0.0f;
    int i = 1;
    for (; i != kSamples - 1 && samples[i] <= x; ++i) {
        lo += kStep;
    }
    --i;
    const float guess = lo + kStep * (x - samples[i]) / (samples[i + 1] - samples[i]);
    const float slope = bezierSlope(guess, x1, x2);
    // Newton converges fast on a steep curve, but a nearly flat one would throw t far away, so
    // small slopes go to bisection.
    if (slope >= 0.001f) {
        float t = guess;
        for (int step = 0; step < 4; ++step) {
            const float s = bezierSlope(t, x1, x2);
            if (s == 0.0f) {
                return t;
            }
            t -= (bezier(t, x1, x2) - x) / s;
        }
        return t;
    }
    if (slope == 0.0f) {
        return guess;
    }
    // Ten halvings of a 0.1 wide interval leave about 0.0001. Moving hi when the curve is above x
    // relies on x rising with t.
    float hi = lo + kStep;
    float mid = lo;
    for (int step = 0; step < 10; ++step) {
        mid = lo + (hi - lo) / 2.0f;
        const float d = bezier(mid, x1, x2) - x;
        if (d > 0.0f) {
            hi = mid;
        } else {
            lo = mid;
        }
        if (std::fabs(d) <= 1e-7f) {
            break;
        }
    }
    return mid;
}

float elastic(const ElasticInterpolator& curve, float f) {
    const float amplitude = curve.amplitude();
    // A zero period would divide by zero in w, so it counts as 0.5.
    const float period = curve.period() == 0.0f ? 0.5f : curve.period();
    // asin has no result above 1, so amplitudes below 1 use a quarter period, which is also what
    // the formula gives at exactly 1.
    const float shift = amplitude < 1.0f ? period / 4.0f : period / (2.0f * kPi) * std::asin(1.0f / amplitude);
    auto effectiveAmplitude = [&](float u) {
        // Near u = 0 a small amplitude fades up to 1, so the curve still meets its end point. Ease
        // out at f = 0 gives 1 · sin(-π/2) + 1 = 0; a plain amplitude of 0.5 would start at 0.5.
        if (amplitude < 1.0f && std::fabs(u) < std::fabs(shift)) {
            const float l = std::fabs(u) / std::fabs(shift);
            return amplitude * l + (1.0f - l);
        }
        return amplitude;
    };
    const float w = 2.0f * kPi / period;
    switch (curve.easingValue()) {
        case 0: { // ease in
            const float u = f - 1.0f;
            return -effectiveAmplitude(u) * std::pow(2.0f, 10.0f * u) * std::sin((-u - shift) * w);
        }
        case 1: { // ease out
            const float u = f;
            return effectiveAmplitude(u) * std::pow(2.0f, -10.0f * u) * std::sin((u - shift) * w) + 1.0f;
        }
        case 2: { // ease in-out
            // Each half covers u from -1 to 0 or 0 to 1, and both reach 0.5 at f = 0.5.
            const float u = 2.0f * f - 1.0f;
            if (u < 0.0f) {
                return -0.5f * effectiveAmplitude(u) * std::pow(2.0f, 10.0f * u) * std::sin((-u - shift) * w);
            }
            return 0.5f * effectiveAmplitude(u) * std::pow(2.0f, -10.0f * u) * std::sin((u - shift) * w) + 1.0f;
        }
        default:
            return f;
    }
}
} // namespace

bool isInterpolator(const Core* object) {
    return object != nullptr &&
           (object->is<CubicEaseInterpolator>() || object->is<CubicValueInterpolator>() ||
            object->is<ElasticInterpolator>());
}

float interpolatorEase(const Core* interpolator, float factor) {
    if (interpolator == nullptr) {
        return factor;
    }
    if (interpolator->is<CubicEaseInterpolator>()) {
        const auto* curve = interpolator->as<CubicEaseInterpolator>();
        return bezier(solveT(factor, curve->x1(), curve->x2()), curve->y1(), curve->y2());
    }
    if (interpolator->is<CubicInterpolatorComponent>()) {
        const auto* curve = interpolator->as<CubicInterpolatorComponent>();
        return bezier(solveT(factor, curve->x1(), curve->x2()), curve->y1(), curve->y2());
    }
    if (interpolator->is<ElasticInterpolator>()) {
        return elastic(*interpolator->as<ElasticInterpolator>(), factor);
    }
    // Cubic value curves live in value space; their factor is not eased.
    return factor;
}

float interpolatorValue(const Core* interpolator, float from, float to, float factor) {
    if (interpolator != nullptr && interpolator->is<CubicValueInterpolator>()) {
        const auto* curve = interpolator->as<CubicValueInterpolator>();
        const float t = solveT(factor, curve->x1(), curve->x2());
        const float u = 1.0f - t;
        // y1 and y2 are values in the property's own units, not fractions. From 0 to 100 with both
        // at 80, t = 0.5 gives 30 + 30 + 12.5 = 72.5.
        return u * u * u * from + 3.0f * u * u * t * curve->y1() + 3.0f * u * t * t * curve->y2() +
               t * t * t * to;
    }
    // The eased factor is not clamped, so an elastic curve can carry the result past from or to.
    return from + (to - from) * interpolatorEase(interpolator, factor);
}

} // namespace rive
