#pragma once

#include "rive/data_bind/data_value.hpp"

#include <cstdint>
#include <unordered_map>

namespace rive {

class Core;
class DataContext;
class File;

// State an interpolating converter keeps between frames, one per bind.
struct InterpolatorState {
    bool started = false;
    float from = 0.0f;
    float to = 0.0f;
    float current = 0.0f;
    float elapsed = 0.0f;
};

// What converters may read besides their input: the file (group items,
// formula tokens, interpolators), the data context that bound converter
// parameters resolve in, and the per-bind state of time-based converters.
struct ConverterScope {
    const File* file = nullptr;
    const DataContext* context = nullptr;
    std::unordered_map<const Core*, InterpolatorState>* states = nullptr;
    float elapsedSeconds = 0.0f;
    int depth = 0;
};

// Converts a source value on its way to the target (forward) or a target
// value on its way back to the source (reverse). A converter this runtime
// does not know passes the value through. Never returns a non-finite number.
DataValue convertForward(const Core* converter, const DataValue& input, ConverterScope& scope);
DataValue convertReverse(const Core* converter, const DataValue& input, ConverterScope& scope);

// Whether the converter (or one inside its group) changes its output over
// time, so its bind runs every frame.
bool converterAnimates(const Core* converter, const File& file, int depth = 0);

// The formula's value for an input: its tokens in infix order with the usual
// precedence; a malformed formula gives 0, never a non-finite number.
float evaluateFormula(const Core& formula, float input, ConverterScope& scope);

// A number parameter of a converter or formula token: the view-model value
// bound to (target, key) when one resolves in the scope, else fallback.
float boundParameter(const Core& target, uint16_t key, float fallback, const ConverterScope& scope);

} // namespace rive
