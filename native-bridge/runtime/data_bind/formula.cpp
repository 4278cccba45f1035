/*
 * Evaluates a converter's formula in two passes. evaluateFormula first reorders the infix tokens
 * into postfix steps with an operator stack, then runs those steps over a stack of floats through
 * operate and callFunction. Random draws are replayed from the bind's InterpolatorState when the
 * random mode allows, so a repeated evaluation can give the same result. Without a state map the
 * draws last for one evaluation only.
 */
#include "data_bind/data_converter.hpp"

#include "rive/file.hpp"
#include "rive/generated/data_bind/converters/data_converter_formula_base.hpp"
#include "rive/generated/data_bind/converters/formula/formula_token_argument_separator_base.hpp"
#include "rive/generated/data_bind/converters/formula/formula_token_function_base.hpp"
#include "rive/generated/data_bind/converters/formula/formula_token_input_base.hpp"
#include "rive/generated/data_bind/converters/formula/formula_token_operation_base.hpp"
#include "rive/generated/data_bind/converters/formula/formula_token_parenthesis_close_base.hpp"
#include "rive/generated/data_bind/converters/formula/formula_token_parenthesis_open_base.hpp"
#include "rive/generated/data_bind/converters/formula/formula_token_value_base.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace rive {

namespace {
// Formulas longer than this are malformed; they evaluate to 0.
constexpr size_t kMaxTokens = 1024;

enum class Step : uint8_t { number, operation, function };
struct Rpn {
    Step step;
    float value;     // number
    uint32_t code;   // operation or function type
    uint32_t args;   // function argument count
};
// Operator stack entries: operations, open parentheses and functions (a
// function opens its own parenthesis).
struct Pending {
    enum Kind : uint8_t { operation, open, function } kind;
    uint32_t code;
    uint32_t args;
};

// Multiply, divide and remainder bind tighter than the rest, so 2 + 3 * 4 gives 14, not 20.
int precedence(uint32_t op) { return op == 2 || op == 3 || op == 4 ? 2 : 1; }

float finite(float value) { return std::isfinite(value) ? value : 0.0f; }

float operate(uint32_t op, float left, float right) {
    switch (op) {
        case 0: return left + right;
        case 1: return left - right;
        case 2: return left * right;
        case 3: return right == 0.0f ? 0.0f : left / right;
        case 4: return right == 0.0f ? 0.0f : std::fmod(left, right);
        default: return left;
    }
}

// A linear congruential step whose product wraps at 32 bits. Only the top 24 bits are used, which
// a float holds exactly, so the result is at least 0 and stays below 1.
float nextRandom(uint32_t& state) {
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
}

// Random draws of one evaluation. Modes (DataConverterFormula.randomMode):
// 0 draws once per bind, 1 on every evaluation, 2 when the input changed.
class RandomDraws {
public:
    // Keeping the list lets next() replay it from index 0. Clearing it leaves randomState where it
    // was, so new draws continue the sequence instead of repeating it.
    RandomDraws(const File& file, InterpolatorState* state, uint32_t mode, float input)
        : m_file(file), m_state(state) {
        if (m_state == nullptr) {
            return;
        }
        const bool keep = m_state->drawn && (mode == 0 || (mode == 2 && m_state->drawnInput == input));
        if (!keep) {
            m_state->randoms.clear();
        }
        m_state->drawn = true;
        m_state->drawnInput = input;
    }
    float next() {
        if (m_state == nullptr) {
            return draw(m_fallback);
        }
        // Past the end of the kept list a new draw is appended, so an evaluation that needs more
        // draws than the last one reuses the old ones first.
        if (m_index == m_state->randoms.size()) {
            m_state->randoms.push_back(draw(m_state->randomState));
        }
        return m_state->randoms[m_index++];
    }

private:
    // A value supplied by the file takes the place of the generator, which then does not advance.
    float draw(uint32_t& generator) const {
        const std::optional<float> sourced = m_file.sourcedRandom();
        return sourced ? *sourced : nextRandom(generator);
    }

    const File& m_file;
    InterpolatorState* m_state;
    size_t m_index = 0;
    uint32_t m_fallback = 0x2545F491u;
};

// Arguments arrive in written order, and a missing x or y reads as 0. acos and asin give NaN
// outside -1 to 1, while the square root and logarithm are guarded and give 0.
float callFunction(uint32_t type, const float* a, uint32_t n, RandomDraws& random) {
    const float x = n > 0 ? a[0] : 0.0f;
    const float y = n > 1 ? a[1] : 0.0f;
    switch (type) {
        case 0: return n == 0 ? 0.0f : *std::min_element(a, a + n);
        case 1: return n == 0 ? 0.0f : *std::max_element(a, a + n);
        case 2: return std::round(x);
        case 3: return std::ceil(x);
        case 4: return std::floor(x);
        case 5: return x < 0.0f ? 0.0f : std::sqrt(x);
        case 6: return std::pow(x, y);
        case 7: return std::exp(x);
        case 8: return x <= 0.0f ? 0.0f : std::log(x);
        case 9: return std::cos(x);
        case 10: return std::sin(x);
        case 11: return std::tan(x);
        case 12: return std::acos(x);
        case 13: return std::asin(x);
        case 14: return std::atan(x);
        case 15: return std::atan2(x, y);
        // With two arguments the draw is scaled between them: 10, 20 and a draw of 0.25 give 12.5.
        // With fewer, the bare draw is returned.
        case 16: return n >= 2 ? x + (y - x) * random.next() : random.next();
        default: return x;
    }
}

// The stack must not be empty. An operation moves to the output; any other entry is dropped, so
// callers check the kind on top first.
bool popInto(std::vector<Pending>& stack, std::vector<Rpn>& out) {
    const Pending top = stack.back();
    stack.pop_back();
    if (top.kind == Pending::operation) {
        out.push_back({Step::operation, 0.0f, top.code, 2});
        return true;
    }
    return false;
}
} // namespace

float evaluateFormula(const Core& formula, float input, ConverterScope& scope) {
    if (scope.file == nullptr) {
        return 0.0f;
    }
    const auto& parts = scope.file->dataBindTable().converterParts;
    auto found = parts.find(&formula);
    if (found == parts.end() || found->second.empty() || found->second.size() > kMaxTokens) {
        return 0.0f;
    }
    std::vector<Rpn> out;
    std::vector<Pending> stack;
    for (const Core* token : found->second) {
        if (token->is<FormulaTokenInput>()) {
            out.push_back({Step::number, finite(input), 0, 0});
        } else if (token->is<FormulaTokenValue>()) {
            const float value = boundParameter(*token, FormulaTokenValueBase::operationValuePropertyKey,
                                               token->as<FormulaTokenValue>()->operationValue(), scope);
            out.push_back({Step::number, value, 0, 0});
        } else if (token->is<FormulaTokenOperation>()) {
            const uint32_t op = token->as<FormulaTokenOperation>()->operationType();
            // Equal precedence is popped too, which makes operations group from the left: 8 - 3 -
            // 2 becomes 8 3 - 2 - and gives 3.
            while (!stack.empty() && stack.back().kind == Pending::operation &&
                   precedence(stack.back().code) >= precedence(op)) {
                popInto(stack, out);
            }
            stack.push_back({Pending::operation, op, 0});
        } else if (token->is<FormulaTokenFunction>()) {
            // The count starts at one argument and each separator at the function's own level adds
            // one, so max(1, 2, 3) ends with 3.
            stack.push_back({Pending::function, token->as<FormulaTokenFunction>()->functionType(), 1});
        } else if (token->is<FormulaTokenParenthesisOpen>()) {
            stack.push_back({Pending::open, 0, 0});
        } else if (token->is<FormulaTokenArgumentSeparator>()) {
            // Finishes the argument before the separator; the function stays on the stack to
            // collect the next one.
            while (!stack.empty() && stack.back().kind == Pending::operation) {
                popInto(stack, out);
            }
            if (!stack.empty() && stack.back().kind == Pending::function) {
                ++stack.back().args;
            }
        } else if (token->is<FormulaTokenParenthesisClose>()) {
            bool closed = false;
            while (!stack.empty()) {
                const Pending top = stack.back();
                if (top.kind == Pending::operation) {
                    popInto(stack, out);
                    continue;
                }
                stack.pop_back();
                if (top.kind == Pending::function) {
                    out.push_back({Step::function, 0.0f, top.code, top.args});
                }
                closed = true;
                break;
            }
            if (!closed) {
                return 0.0f; // unbalanced
            }
        }
    }
    // Whatever is still pending is emitted from the top of the stack down; plain parentheses leave
    // no step behind.
    while (!stack.empty()) {
        const Pending top = stack.back();
        stack.pop_back();
        if (top.kind == Pending::operation) {
            out.push_back({Step::operation, 0.0f, top.code, 2});
        } else if (top.kind == Pending::function) {
            out.push_back({Step::function, 0.0f, top.code, top.args});
        }
    }
    // Keyed by the formula, so two formulas in one bind keep separate draws.
    InterpolatorState* state = scope.states != nullptr ? &(*scope.states)[&formula] : nullptr;
    RandomDraws random(*scope.file, state, formula.as<DataConverterFormula>()->randomModeValue(), finite(input));
    std::vector<float> values;
    for (const Rpn& step : out) {
        if (step.step == Step::number) {
            values.push_back(step.value);
        } else if (step.step == Step::operation) {
            if (values.size() < 2) {
                return 0.0f;
            }
            // The right operand was pushed last and so is on top: 8 3 - must give 5, not -5.
            const float right = values.back();
            values.pop_back();
            values.back() = operate(step.code, values.back(), right);
        } else {
            // The count is limited to what the stack holds, so the argument pointer cannot fall
            // before the start of values.
            const uint32_t n = std::min<uint32_t>(step.args, static_cast<uint32_t>(values.size()));
            const float result = callFunction(step.code, values.data() + values.size() - n, n, random);
            values.resize(values.size() - n);
            values.push_back(result);
        }
    }
    return values.empty() ? 0.0f : values.back();
}

} // namespace rive
