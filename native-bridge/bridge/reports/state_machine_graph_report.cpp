#include "reports/state_machine_graph_report.hpp"

#include "rive_preview/model/json_numbers.hpp"

#include "reports/report_text.hpp"

#include "rive/animation/layer_state.hpp"
#include "rive/animation/linear_animation.hpp"
#include "rive/animation/state_machine.hpp"
#include "rive/animation/state_machine_input.hpp"
#include "rive/animation/state_machine_layer.hpp"
#include "rive/animation/state_transition.hpp"
#include "rive/artboard.hpp"
#include "rive/file.hpp"
#include "rive/generated/animation/animation_state_base.hpp"
#include "rive/generated/animation/any_state_base.hpp"
#include "rive/generated/animation/blend_state_base.hpp"
#include "rive/generated/animation/entry_state_base.hpp"
#include "rive/generated/animation/exit_state_base.hpp"
#include "rive/generated/animation/scripted_transition_condition_base.hpp"
#include "rive/generated/animation/transition_bool_condition_base.hpp"
#include "rive/generated/animation/transition_input_condition_base.hpp"
#include "rive/generated/animation/transition_number_condition_base.hpp"
#include "rive/generated/animation/transition_trigger_condition_base.hpp"
#include "rive/generated/animation/transition_value_condition_base.hpp"
#include "rive/generated/animation/transition_viewmodel_condition_base.hpp"

#include <cstdint>
#include <unordered_map>

namespace kelvara::bridge {

namespace {

const char* const invalidStateMachine = "Invalid state machine index";

// The animation an animation state plays: its id indexes the artboard's
// animation list, and an id out of range (the default is -1) names none.
const rive::LinearAnimation* stateAnimation(const rive::Artboard& artboard, const rive::LayerState* state) {
    if (state == nullptr || !state->is<rive::AnimationState>())
        return nullptr;
    return artboard.animation(state->as<rive::AnimationState>()->animationId());
}

std::string nodeId(std::size_t layerIndex, std::size_t stateIndex) {
    return "l" + std::to_string(layerIndex) + "s" + std::to_string(stateIndex);
}

const char* operatorText(std::uint32_t opValue) {
    static const char* const texts[] = {"Equal",    "NotEqual", "LessThanOrEqual", "GreaterThanOrEqual",
                                        "LessThan", "GreaterThan"};
    return opValue < std::size(texts) ? texts[opValue] : "Unknown";
}

const char* conditionType(const rive::Core& condition) {
    if (condition.is<rive::TransitionBoolCondition>())
        return "Boolean";
    if (condition.is<rive::TransitionNumberCondition>())
        return "Number";
    if (condition.is<rive::TransitionTriggerCondition>())
        return "Trigger";
    if (condition.is<rive::TransitionViewModelCondition>())
        return "ViewModel";
    if (condition.is<rive::ScriptedTransitionCondition>())
        return "Scripted";
    return "Unknown";
}

// Written in this order; bit 3 is not reported.
struct TransitionFlag {
    const char* key;
    std::uint32_t mask;
};

void writeTransitionFlags(std::ostringstream& out, std::uint32_t flags) {
    static const TransitionFlag table[] = {{"disabled", 1u},        {"pauseOnExit", 16u},
                                           {"enableExitTime", 4u},  {"enableEarlyExit", 32u},
                                           {"durationIsPercentage", 2u}};
    for (const TransitionFlag& flag : table)
        out << ",\"" << flag.key << "\":" << ((flags & flag.mask) != 0 ? "true" : "false");
}

using NodeIds = std::unordered_map<const rive::LayerState*, std::string>;

void writeNodeJson(std::ostringstream& out, const rive::Artboard& artboard, const rive::LayerState* state,
                   std::size_t index, const std::string& id) {
    out << "{\"id\":";
    jsonString(out, id);
    out << ",\"index\":" << index << ",\"name\":";
    jsonString(out, nodeDisplayName(artboard, state, index));
    out << ",\"type\":";
    jsonString(out, nodeType(state));
    if (const rive::LinearAnimation* animation = stateAnimation(artboard, state)) {
        out << ",\"animationName\":";
        jsonString(out, animation->name());
    }
    if (state->is<rive::BlendState>())
        out << ",\"blendAnimationCount\":" << state->blendAnimations().size();
    out << '}';
}

void writeEdgeJson(std::ostringstream& out, const rive::StateMachine& machine, const rive::StateTransition& transition,
                   const std::string& fromId, std::size_t index, const NodeIds& nodeIds, bool withTransitionTiming) {
    out << "{\"id\":";
    jsonString(out, fromId + "t" + std::to_string(index));
    out << ",\"fromNodeId\":";
    jsonString(out, fromId);
    out << ",\"toNodeId\":";
    const auto target = nodeIds.find(transition.stateTo());
    jsonString(out, target != nodeIds.end() ? target->second : std::string());
    writeTransitionFlags(out, transition.flags());
    if (withTransitionTiming)
        out << ",\"duration\":" << transition.duration() << ",\"exitTime\":" << transition.exitTime();
    out << ",\"conditionCount\":" << transition.conditionCount() << ",\"conditions\":[";
    bool first = true;
    for (const rive::Core* condition : transition.conditions()) {
        if (condition == nullptr)
            continue;
        if (!first)
            out << ',';
        first = false;
        writeConditionJson(out, &machine, condition);
    }
    out << "]}";
}

} // namespace

std::string nodeType(const rive::LayerState* state) {
    if (state->is<rive::EntryState>())
        return "Entry";
    if (state->is<rive::ExitState>())
        return "Exit";
    if (state->is<rive::AnyState>())
        return "Any";
    if (state->is<rive::AnimationState>())
        return "Animation";
    if (state->is<rive::BlendState>())
        return "Blend";
    return "Unknown";
}

std::string nodeDisplayName(const rive::Artboard& artboard, const rive::LayerState* state, std::size_t index) {
    if (state->is<rive::EntryState>())
        return "Entry";
    if (state->is<rive::ExitState>())
        return "Exit";
    if (state->is<rive::AnyState>())
        return "Any";
    if (state->is<rive::AnimationState>()) {
        const rive::LinearAnimation* animation = stateAnimation(artboard, state);
        return animation != nullptr ? animation->name() : "Animation " + std::to_string(index);
    }
    if (state->is<rive::BlendState>())
        return "Blend " + std::to_string(index);
    return "State " + std::to_string(index);
}

void writeConditionJson(std::ostringstream& out, const rive::StateMachine* machine, const rive::Core* condition) {
    out << "{\"type\":";
    jsonString(out, conditionType(*condition));
    if (condition->is<rive::TransitionInputCondition>()) {
        const std::uint32_t inputId = condition->as<rive::TransitionInputCondition>()->inputId();
        const rive::StateMachineInput* input = machine->input(inputId);
        out << ",\"inputId\":" << inputId << ",\"inputName\":";
        jsonString(out, input != nullptr ? input->name() : std::string());
    }
    if (condition->is<rive::TransitionValueCondition>()) {
        out << ",\"operator\":";
        jsonString(out, operatorText(condition->as<rive::TransitionValueCondition>()->opValue()));
    }
    if (condition->is<rive::TransitionNumberCondition>())
        out << ",\"value\":" << static_cast<double>(condition->as<rive::TransitionNumberCondition>()->value());
    out << '}';
}

void writeStateMachineLayerJson(std::ostringstream& out, const rive::Artboard& artboard,
                                const rive::StateMachine& machine, std::size_t layerIndex,
                                bool withTransitionTiming) {
    const rive::StateMachineLayer* layer = machine.layer(layerIndex);
    out << "{\"index\":" << layerIndex << ",\"name\":";
    jsonString(out, layer != nullptr ? layer->name() : std::string());
    out << ",\"nodes\":[";
    if (layer == nullptr) {
        out << "],\"edges\":[]}";
        return;
    }
    // Every node is named before the first edge, so each target in the layer resolves.
    NodeIds nodeIds;
    bool first = true;
    for (std::size_t j = 0; j < layer->stateCount(); ++j) {
        const rive::LayerState* state = layer->state(j);
        if (state == nullptr)
            continue;
        const std::string id = nodeId(layerIndex, j);
        nodeIds.emplace(state, id);
        if (!first)
            out << ',';
        first = false;
        writeNodeJson(out, artboard, state, j, id);
    }
    out << "],\"edges\":[";
    first = true;
    for (std::size_t j = 0; j < layer->stateCount(); ++j) {
        const rive::LayerState* state = layer->state(j);
        if (state == nullptr)
            continue;
        const std::string fromId = nodeId(layerIndex, j);
        for (std::size_t k = 0; k < state->transitionCount(); ++k) {
            const rive::StateTransition* transition = state->transition(k);
            if (transition == nullptr)
                continue;
            if (!first)
                out << ',';
            first = false;
            writeEdgeJson(out, machine, *transition, fromId, k, nodeIds, withTransitionTiming);
        }
    }
    out << "]}";
}

std::string stateMachineGraphText(const rive::Artboard& artboard, const rive::StateMachine& machine,
                                  int artboardIndex, int stateMachineIndex) {
    std::ostringstream out;
    // JSON has no NaN or infinity: such values are written as null.
    quorlin::rive_preview::spellNonFiniteNumbers(out, quorlin::rive_preview::NonFiniteNumber::null);
    out << "{\"artboardIndex\":" << artboardIndex << ",\"stateMachineIndex\":" << stateMachineIndex
        << ",\"stateMachineName\":";
    jsonString(out, machine.name());
    out << ",\"layers\":[";
    for (std::size_t i = 0; i < machine.layerCount(); ++i) {
        if (i != 0)
            out << ',';
        writeStateMachineLayerJson(out, artboard, machine, i, false);
    }
    out << "]}";
    return out.str();
}

Result<std::string> getStateMachineGraphJson(const RiveFileHandle* handle, int artboard, int stateMachine) {
    if (handle == nullptr || handle->file == nullptr)
        return runtimeFailure(invalidStateMachine);
    const rive::File& file = *handle->file;
    if (artboard < 0 || static_cast<std::size_t>(artboard) >= file.artboardCount())
        return runtimeFailure(invalidStateMachine);
    const rive::Artboard* source = file.artboard(static_cast<std::size_t>(artboard));
    if (source == nullptr || stateMachine < 0 || static_cast<std::size_t>(stateMachine) >= source->stateMachineCount())
        return runtimeFailure(invalidStateMachine);
    const rive::StateMachine* machine = source->stateMachine(static_cast<std::size_t>(stateMachine));
    if (machine == nullptr)
        return runtimeFailure(invalidStateMachine);
    return stateMachineGraphText(*source, *machine, artboard, stateMachine);
}

} // namespace kelvara::bridge
