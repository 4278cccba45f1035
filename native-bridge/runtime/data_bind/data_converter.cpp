/*
 * Applies a file's value converters to bound data, forward to the target and in reverse back to
 * the source. convertForward hands the value to forwardStep, which picks a branch by converter
 * type and recurses through the items of a group; convertReverse undoes operations, range maps and
 * negations and walks a group backwards. ConverterScope carries what outlives one step: the file
 * and context for lookups, the elapsed time, the nesting depth, and the state map in which eased
 * values continue from frame to frame. Each bind needs the same state map on every pass, or its
 * easing starts over.
 */
#include "data_bind/data_converter.hpp"

#include "data_bind/bind_source.hpp"
#include "data_bind/view_model_value_io.hpp"
#include "rive/animation/interpolator.hpp"
#include "rive/file.hpp"
#include "rive/generated/data_bind/converters/data_converter_boolean_negate_base.hpp"
#include "rive/generated/data_bind/converters/data_converter_formula_base.hpp"
#include "rive/generated/data_bind/converters/data_converter_group_base.hpp"
#include "rive/generated/data_bind/converters/data_converter_group_item_base.hpp"
#include "rive/generated/data_bind/converters/data_converter_interpolator_base.hpp"
#include "rive/generated/data_bind/converters/data_converter_list_to_length_base.hpp"
#include "rive/generated/data_bind/converters/data_converter_number_to_list_base.hpp"
#include "rive/generated/data_bind/converters/data_converter_operation_value_base.hpp"
#include "rive/generated/data_bind/converters/data_converter_operation_viewmodel_base.hpp"
#include "rive/generated/data_bind/converters/data_converter_range_mapper_base.hpp"
#include "rive/generated/data_bind/converters/data_converter_rounder_base.hpp"
#include "rive/generated/data_bind/converters/data_converter_string_pad_base.hpp"
#include "rive/generated/data_bind/converters/data_converter_string_remove_zeros_base.hpp"
#include "rive/generated/data_bind/converters/data_converter_string_trim_base.hpp"
#include "rive/generated/data_bind/converters/data_converter_to_number_base.hpp"
#include "rive/generated/data_bind/converters/data_converter_to_string_base.hpp"
#include "rive/generated/data_bind/converters/data_converter_trigger_base.hpp"
#include "rive/generated/data_bind/data_bind_context_base.hpp"
#include "rive/viewmodel/data_context.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

namespace rive {

namespace {
// Groups inside groups deeper than this are treated as a loop in the file.
constexpr int kMaxDepth = 16;

float finite(float value) { return std::isfinite(value) ? value : 0.0f; }

// Operation numbering shared by operation converters and formula tokens.
float applyOperation(uint32_t op, float left, float right) {
    switch (op) {
        case 0: return left + right;
        case 1: return left - right;
        case 2: return left * right;
        // A zero divisor gives 0, not infinity, for division and remainder alike. fmod keeps the
        // sign of the left side, so -7 by 3 leaves -1.
        case 3: return right == 0.0f ? 0.0f : left / right;
        case 4: return right == 0.0f ? 0.0f : std::fmod(left, right);
        default: return left;
    }
}

// The inverse used when a two-way bind writes back through an operation.
float reverseOperation(uint32_t op, float value, float operand) {
    switch (op) {
        case 0: return value - operand;
        case 1: return value + operand;
        case 2: return operand == 0.0f ? 0.0f : value / operand;
        case 3: return value * operand;
        // A remainder cannot be undone, since many inputs share one, so operation 4 and unknown
        // codes hand the value back unchanged.
        default: return value;
    }
}

// The right-hand side of an operation converter: a stored number that a bind may override, or a
// value looked up in the data context. An unresolved lookup gives 0, which leaves a sum unchanged
// but turns a product or quotient into 0.
float operandOf(const Core& converter, ConverterScope& scope) {
    if (converter.is<DataConverterOperationValue>()) {
        const auto* operation = converter.as<DataConverterOperationValue>();
        return boundParameter(converter, DataConverterOperationValueBase::operationValuePropertyKey,
                              operation->operationValue(), scope);
    }
    if (converter.is<DataConverterOperationViewModel>() && scope.context != nullptr) {
        const std::vector<uint32_t> path =
            decodeIdList(converter.as<DataConverterOperationViewModel>()->sourcePathIds());
        DataContextValue found = scope.context->resolve(path, scope.file);
        return found ? readViewModelValue(*found.value, scope.file).asNumber() : 0.0f;
    }
    return 0.0f;
}

std::string formatNumber(float value, uint32_t decimals, bool trimZeros) {
    if (std::isnan(value)) {
        // A NaN from arithmetic carries the sign bit on common hardware.
        return "-nan";
    }
    char text[96];
    // The cap of 20 decimals keeps the text inside the buffer: the largest float has 39 digits
    // before the point, so sign, point, decimals and terminator bring it to 62 bytes.
    std::snprintf(text, sizeof(text), "%.*f", static_cast<int>(std::min<uint32_t>(decimals, 20)),
                  static_cast<double>(value));
    std::string result = text;
    // The check for a point protects whole numbers: 2.500000 becomes 2.5 and 3.000000 becomes 3,
    // but 100 printed with no decimals keeps its zeros.
    if (trimZeros && result.find('.') != std::string::npos) {
        while (!result.empty() && result.back() == '0') {
            result.pop_back();
        }
        if (!result.empty() && result.back() == '.') {
            result.pop_back();
        }
    }
    if (result == "-0") {
        result = "0";
    }
    return result;
}

std::string removeZeros(const std::string& text) {
    if (text.find('.') == std::string::npos) {
        return text;
    }
    std::string result = text;
    while (!result.empty() && result.back() == '0') {
        result.pop_back();
    }
    if (!result.empty() && result.back() == '.') {
        result.pop_back();
    }
    return result;
}

// %R %G %B %A (0-255) and %H (hex RGB) in a colour format.
std::string formatColor(uint32_t color, const std::string& format) {
    // The colour is packed as alpha, red, green, blue from the top byte down; with no format,
    // 0xFF3366CC prints as #3366CC and alpha is left out.
    if (format.empty()) {
        char text[16];
        std::snprintf(text, sizeof(text), "#%06X", color & 0xFFFFFFu);
        return text;
    }
    std::string out;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && i + 1 < format.size()) {
            const char code = format[i + 1];
            char text[16] = {0};
            switch (code) {
                case 'R': std::snprintf(text, sizeof(text), "%u", (color >> 16) & 0xFFu); break;
                case 'G': std::snprintf(text, sizeof(text), "%u", (color >> 8) & 0xFFu); break;
                case 'B': std::snprintf(text, sizeof(text), "%u", color & 0xFFu); break;
                case 'A': std::snprintf(text, sizeof(text), "%u", (color >> 24) & 0xFFu); break;
                case 'H': std::snprintf(text, sizeof(text), "%06X", color & 0xFFFFFFu); break;
                default: break;
            }
            // An empty text marks an unknown code. The percent sign is then copied as it is and
            // the next character is read afresh, so %%R with red 51 gives %51.
            if (text[0] != 0) {
                out += text;
                ++i;
                continue;
            }
        }
        out += format[i];
    }
    return out;
}

float rangeMap(const DataConverterRangeMapper& mapper, float value, bool reverse, const ConverterScope& scope) {
    float inMin = mapper.minInput(), inMax = mapper.maxInput();
    float outMin = mapper.minOutput(), outMax = mapper.maxOutput();
    if (reverse) {
        std::swap(inMin, outMin);
        std::swap(inMax, outMax);
    }
    const uint32_t flags = mapper.flags();
    const float range = inMax - inMin;
    if (range == 0.0f) {
        return outMin;
    }
    float t = (value - inMin) / range;
    // Wrapping has to come before clamping, since it brings t into 0 up to 1: 1.25 becomes 0.25
    // and -0.25 becomes 0.75. An input exactly at the maximum wraps to 0.
    if ((flags & 4u) != 0) { // wrap (modulo) into the input range
        t = t - std::floor(t);
    }
    if ((flags & 1u) != 0) { // clamp below
        t = std::max(t, 0.0f);
    }
    if ((flags & 2u) != 0) { // clamp above
        t = std::min(t, 1.0f);
    }
    if ((flags & 8u) != 0) { // reversed output
        t = 1.0f - t;
    }
    const Core* interpolator = scope.file != nullptr ? scope.file->fileInterpolator(mapper.interpolatorId()) : nullptr;
    // Easing is applied only inside 0 to 1; beyond it, an unclamped value carries on in a straight
    // line.
    if (interpolator != nullptr && isInterpolator(interpolator) && t >= 0.0f && t <= 1.0f) {
        t = interpolatorEase(interpolator, t);
    }
    return finite(outMin + (outMax - outMin) * t);
}

// Blends each byte on its own, alpha included. The clamp matters when t leaves 0 to 1: a channel
// above 255 would spill bits into the next one. Going from 0 to 255 at t = 0.5 gives 127.5, which
// rounds to 128.
uint32_t lerpColor(uint32_t from, uint32_t to, float t) {
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const float a = static_cast<float>((from >> shift) & 0xFFu);
        const float b = static_cast<float>((to >> shift) & 0xFFu);
        const float c = std::max(0.0f, std::min(255.0f, std::round(a + (b - a) * t)));
        out |= static_cast<uint32_t>(c) << shift;
    }
    return out;
}

// Eases from the last output to a new input over the converter's duration;
// numbers and colours only, anything else passes through.
DataValue interpolate(const DataConverterInterpolator& converter, const DataValue& input, ConverterScope& scope) {
    const bool isColor = input.kind == DataValue::Kind::color;
    if (scope.states == nullptr || (!isColor && input.kind != DataValue::Kind::number)) {
        return input;
    }
    // The map creates a blank state on first use, keyed by the converter, so two interpolators in
    // one group ease independently.
    InterpolatorState& state = (*scope.states)[&converter];
    // The first value, or a switch between number and colour, is taken as it comes: there is
    // nothing to ease from.
    if (!state.started || state.isColor != isColor) {
        state = InterpolatorState();
        state.started = true;
        state.isColor = isColor;
        state.from = state.to = state.current = input.number;
        state.fromColor = state.toColor = state.currentColor = input.color;
        return input;
    }
    // Compared with the target, not with the current output, so a steady input does not restart
    // the easing on each frame.
    const bool changed = isColor ? input.color != state.toColor : input.number != state.to;
    const float step = std::max(0.0f, scope.elapsedSeconds);
    if (changed) {
        // Retargeting starts from where the output is now, which avoids a jump: with linear easing
        // halfway from 0 to 10, a new input of 20 eases from 5 to 20.
        state.from = state.current;
        state.to = input.number;
        state.fromColor = state.currentColor;
        state.toColor = input.color;
        state.elapsed = 0.0f;
        state.waiting = step == 0.0f;
    } else if (state.waiting && step > 0.0f) {
        // The easing starts on the first frame that moves time after the
        // change: a settle pass by 0 s (after a host set) does not start it.
        state.waiting = false;
    } else {
        state.elapsed += step;
    }
    const float duration = boundParameter(converter, DataConverterInterpolatorBase::durationPropertyKey,
                                          converter.duration(), scope);
    // A duration of zero or less jumps straight to the target and keeps the division from running.
    // Otherwise 0.5 s into 2 s gives t = 0.25, and t stays at 1 once the time is up.
    float t = duration > 0.0f ? std::min(1.0f, state.elapsed / duration) : 1.0f;
    const Core* interpolator =
        scope.file != nullptr ? scope.file->fileInterpolator(converter.interpolatorId()) : nullptr;
    if (interpolator != nullptr && isInterpolator(interpolator)) {
        t = interpolatorEase(interpolator, t);
    }
    if (isColor) {
        state.currentColor = lerpColor(state.fromColor, state.toColor, t);
        return DataValue::ofColor(state.currentColor);
    }
    state.current = finite(state.from + (state.to - state.from) * t);
    return DataValue::ofNumber(state.current);
}

const Core* groupItemConverter(const Core* item, const File& file) {
    return item != nullptr && item->is<DataConverterGroupItem>()
               ? file.dataConverter(item->as<DataConverterGroupItem>()->converterId())
               : nullptr;
}
} // namespace

// Binds are tried in the table's order and the first that matches the key and resolves wins; a
// match that does not resolve lets the next one try. A resolved value that is not finite becomes
// 0, not the fallback.
float boundParameter(const Core& target, uint16_t key, float fallback, const ConverterScope& scope) {
    if (scope.file == nullptr || scope.context == nullptr) {
        return fallback;
    }
    const auto& table = scope.file->dataBindTable().parameterBinds;
    auto found = table.find(&target);
    if (found == table.end()) {
        return fallback;
    }
    for (const DataBind* bind : found->second) {
        if (bind->propertyKey() != key || !bind->is<DataBindContext>()) {
            continue;
        }
        DataContextValue value = resolveBindSource(*scope.context, *bind, scope.file);
        if (value) {
            return finite(readViewModelValue(*value.value, scope.file).asNumber());
        }
    }
    return fallback;
}

namespace {
// One converter forward; numbers may come out non-finite (a formula outside
// its functions' domain), so that a later to-string shows them.
DataValue forwardStep(const Core* converter, const DataValue& input, ConverterScope& scope) {
    // Beyond the depth limit the input passes through, which ends the recursion when a group
    // contains itself.
    if (converter == nullptr || scope.depth > kMaxDepth) {
        return input;
    }
    if (converter->is<DataConverterGroup>()) {
        if (scope.file == nullptr) {
            return input;
        }
        const auto& parts = scope.file->dataBindTable().converterParts;
        auto found = parts.find(converter);
        if (found == parts.end()) {
            return input;
        }
        DataValue value = input;
        // The depth lives in the shared scope, so this increment must be paired with the decrement
        // below, or later conversions would reach the limit early.
        ++scope.depth;
        for (const Core* item : found->second) {
            value = forwardStep(groupItemConverter(item, *scope.file), value, scope);
        }
        --scope.depth;
        return value;
    }
    if (converter->is<DataConverterBooleanNegate>()) {
        return DataValue::ofBoolean(!input.asBoolean());
    }
    if (converter->is<DataConverterToString>()) {
        const auto* toString = converter->as<DataConverterToString>();
        switch (input.kind) {
            case DataValue::Kind::number:
                // Flag bit 0 rounds to `decimals` (else six are printed),
                // bit 1 trims trailing zeros.
                return DataValue::ofString(formatNumber(input.number,
                                                        (toString->flags() & 1u) != 0 ? toString->decimals() : 6u,
                                                        (toString->flags() & 2u) != 0));
            case DataValue::Kind::color:
                return DataValue::ofString(formatColor(input.color, toString->colorFormat()));
            default:
                return DataValue::ofString(input.asString());
        }
    }
    if (converter->is<DataConverterToNumber>()) {
        return DataValue::ofNumber(finite(input.asNumber()));
    }
    if (converter->is<DataConverterRounder>()) {
        // Scaling by a power of ten moves the wanted decimals before the point: with 2 decimals
        // 3.14159 becomes 314.159, rounds to 314 and returns as 3.14.
        const float scale = std::pow(10.0f, static_cast<float>(std::min<uint32_t>(converter->as<DataConverterRounder>()->decimals(), 10)));
        return DataValue::ofNumber(finite(std::round(input.asNumber() * scale) / scale));
    }
    if (converter->is<DataConverterOperation>()) {
        const float operand = operandOf(*converter, scope);
        return DataValue::ofNumber(
            finite(applyOperation(converter->as<DataConverterOperation>()->operationType(), input.asNumber(), operand)));
    }
    if (converter->is<DataConverterRangeMapper>()) {
        return DataValue::ofNumber(rangeMap(*converter->as<DataConverterRangeMapper>(), input.asNumber(), false, scope));
    }
    if (converter->is<DataConverterStringPad>()) {
        const auto* pad = converter->as<DataConverterStringPad>();
        std::string text = input.asString();
        const std::string& fill = pad->text();
        // An empty fill adds nothing per turn, so the loop below would never end.
        if (fill.empty()) {
            return DataValue::ofString(text);
        }
        // Length counts bytes and is capped to bound the memory used. Text 7 with fill ab and
        // length 4 collects abab, cut to aba, giving aba7, or 7aba for type 1; longer text is not
        // shortened.
        const size_t length = std::min<size_t>(pad->length(), 4096);
        std::string padding;
        while (text.size() + padding.size() < length) {
            padding += fill;
        }
        padding.resize(length > text.size() ? length - text.size() : 0);
        return DataValue::ofString(pad->padType() == 1 ? text + padding : padding + text);
    }
    if (converter->is<DataConverterStringTrim>()) {
        const uint32_t type = converter->as<DataConverterStringTrim>()->trimType();
        std::string text = input.asString();
        const char* space = " \t\n\r\f\v";
        // Type 1 trims the start, 2 the end and 3 both; other types leave the text alone. Text
        // made only of white space becomes empty under these three.
        if (type == 1 || type == 3) {
            const size_t first = text.find_first_not_of(space);
            text.erase(0, first == std::string::npos ? text.size() : first);
        }
        if (type == 2 || type == 3) {
            const size_t last = text.find_last_not_of(space);
            text.erase(last == std::string::npos ? 0 : last + 1);
        }
        return DataValue::ofString(text);
    }
    if (converter->is<DataConverterStringRemoveZeros>()) {
        return DataValue::ofString(removeZeros(input.asString()));
    }
    if (converter->is<DataConverterInterpolator>()) {
        return interpolate(*converter->as<DataConverterInterpolator>(), input, scope);
    }
    if (converter->is<DataConverterFormula>()) {
        return DataValue::ofNumber(evaluateFormula(*converter, input.asNumber(), scope));
    }
    if (converter->is<DataConverterListToLength>()) {
        // A list keeps its length in the number field, so no elements are read here; any other
        // kind gives 0.
        return DataValue::ofNumber(input.kind == DataValue::Kind::list ? input.number : 0.0f);
    }
    if (converter->is<DataConverterNumberToList>()) {
        DataValue list;
        list.kind = DataValue::Kind::list;
        list.number = std::max(0.0f, std::floor(finite(input.asNumber())));
        return list;
    }
    if (converter->is<DataConverterTrigger>()) {
        // Every change of the input fires once: the count follows the source.
        return DataValue::ofIndex(DataValue::Kind::trigger, static_cast<uint32_t>(std::hash<std::string>()(input.asString())));
    }
    return input;
}
} // namespace

// Cleans only the final number, after the whole chain has run, so NaN stays visible between the
// steps of a group but does not reach the caller.
DataValue convertForward(const Core* converter, const DataValue& input, ConverterScope& scope) {
    DataValue output = forwardStep(converter, input, scope);
    if (output.kind == DataValue::Kind::number) {
        output.number = finite(output.number);
    }
    return output;
}

// Converters without an inverse here, such as trimming, padding, rounding and easing, hand the
// target's value back unchanged.
DataValue convertReverse(const Core* converter, const DataValue& input, ConverterScope& scope) {
    if (converter == nullptr || scope.depth > kMaxDepth) {
        return input;
    }
    if (converter->is<DataConverterGroup>()) {
        if (scope.file == nullptr) {
            return input;
        }
        const auto& parts = scope.file->dataBindTable().converterParts;
        auto found = parts.find(converter);
        if (found == parts.end()) {
            return input;
        }
        DataValue value = input;
        ++scope.depth;
        // The last converter applied must be undone first: times 2 then plus 1 turns 3 into 7, and
        // walking back gives 7 - 1 = 6, then 6 / 2 = 3.
        for (auto item = found->second.rbegin(); item != found->second.rend(); ++item) {
            value = convertReverse(groupItemConverter(*item, *scope.file), value, scope);
        }
        --scope.depth;
        return value;
    }
    if (converter->is<DataConverterBooleanNegate>()) {
        return DataValue::ofBoolean(!input.asBoolean());
    }
    if (converter->is<DataConverterToString>() || converter->is<DataConverterToNumber>()) {
        return input; // the source side converts text and numbers itself
    }
    if (converter->is<DataConverterOperation>()) {
        const float operand = operandOf(*converter, scope);
        return DataValue::ofNumber(finite(
            reverseOperation(converter->as<DataConverterOperation>()->operationType(), input.asNumber(), operand)));
    }
    if (converter->is<DataConverterRangeMapper>()) {
        return DataValue::ofNumber(rangeMap(*converter->as<DataConverterRangeMapper>(), input.asNumber(), true, scope));
    }
    return input;
}

// Searches groups recursively and stops at the first interpolator. Depth is a plain argument here,
// as no scope is passed in; past the limit the answer is false, which ends a looping group.
bool converterAnimates(const Core* converter, const File& file, int depth) {
    if (converter == nullptr || depth > kMaxDepth) {
        return false;
    }
    if (converter->is<DataConverterInterpolator>()) {
        return true;
    }
    if (converter->is<DataConverterGroup>()) {
        const auto& parts = file.dataBindTable().converterParts;
        auto found = parts.find(converter);
        if (found != parts.end()) {
            for (const Core* item : found->second) {
                if (converterAnimates(groupItemConverter(item, file), file, depth + 1)) {
                    return true;
                }
            }
        }
    }
    return false;
}

} // namespace rive
