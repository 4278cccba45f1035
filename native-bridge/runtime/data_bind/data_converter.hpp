#pragma once

#include "rive/data_bind/data_value.hpp"

#include <cstdint>
#include <unordered_map>
#include <vector>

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
    bool waiting = false; // changed during a pass that moved no time
    bool isColor = false;
    uint32_t fromColor = 0;
    uint32_t toColor = 0;
    uint32_t currentColor = 0;
    // A formula's random draws, kept for the next evaluation as its random
    // mode says, and the bind's own generator (so a file plays alike
    // whatever ran before it).
    std::vector<float> randoms;
    bool drawn = false;
    float drawnInput = 0.0f;
    uint32_t randomState = 0x2545F491u;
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
// precedence; a malformed formula gives 0. A function outside its domain
// gives NaN (convertForward turns it into 0 unless a to-string shows it).
float evaluateFormula(const Core& formula, float input, ConverterScope& scope);

// A number parameter of a converter or formula token: the view-model value
// bound to (target, key) when one resolves in the scope, else fallback.
float boundParameter(const Core& target, uint16_t key, float fallback, const ConverterScope& scope);

} // namespace rive
