/*
 * Describes a state machine as JSON: layers holding nodes for states and edges for transitions.
 * getStateMachineGraphJson resolves the indices to definitions, stateMachineGraphText writes the
 * outer object, and writeStateMachineLayerJson fills in each layer in two passes, nodes first and
 * then edges. The passes share a map from state pointer to node id, through which an edge finds
 * its target. All writers append to the stream they are given, so the order of calls is the order
 * of the output.
 */
#include "reports/state_machine_graph_report.hpp"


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

using quorlin::rive_preview::JsonStream;
using quorlin::rive_preview::NonFiniteNumber;

// One message serves every refusal, so a caller cannot tell a missing handle from a bad index.
const char* const invalidStateMachine = "Invalid state machine index";

// The animation an animation state plays: its id indexes the artboard's
// animation list, and an id out of range (the default is -1) names none.
const rive::LinearAnimation* stateAnimation(const rive::Artboard& artboard, const rive::LayerState* state) {
    // Also accepts null, unlike nodeType and nodeDisplayName.
    if (state == nullptr || !state->is<rive::AnimationState>())
        return nullptr;
    return artboard.animation(state->as<rive::AnimationState>()->animationId());
}

// The letters keep the numbers apart: layer 1 state 12 gives "l1s12" and layer 11 state 2 gives
// "l11s2". Ids are unique within one state machine only, since the machine's index is not part of
// them.
std::string nodeId(std::size_t layerIndex, std::size_t stateIndex) {
    return "l" + std::to_string(layerIndex) + "s" + std::to_string(stateIndex);
}

const char* operatorText(std::uint32_t opValue) {
    // The stored value is the index into this table, so the order of the texts matters: 2 gives
    // "LessThanOrEqual", while 6 is past the end and gives "Unknown".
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

// Each flag is written whether set or not, so every edge has the same five keys. Flags of 20 (16 +
// 4) give true for "pauseOnExit" and "enableExitTime" and false for the rest.
void writeTransitionFlags(JsonStream& json, std::uint32_t flags) {
    static const TransitionFlag table[] = {{"disabled", 1u},        {"pauseOnExit", 16u},
                                           {"enableExitTime", 4u},  {"enableEarlyExit", 32u},
                                           {"durationIsPercentage", 2u}};
    for (const TransitionFlag& flag : table)
        json.member(flag.key, (flags & flag.mask) != 0);
}

using NodeIds = std::unordered_map<const rive::LayerState*, std::string>;

// The state must not be null. The index is its position in the layer, so indices have gaps where
// null states were skipped.
void writeNodeJson(JsonStream& json, const rive::Artboard& artboard, const rive::LayerState* state,
                   std::size_t index, const std::string& id) {
    json.beginObject().member("id", id).member("index", index);
    json.member("name", nodeDisplayName(artboard, state, index)).member("type", nodeType(state));
    // The key is left out, not written empty, when the state plays no animation or its id names
    // none.
    if (const rive::LinearAnimation* animation = stateAnimation(artboard, state))
        json.member("animationName", animation->name());
    if (state->is<rive::BlendState>())
        json.member("blendAnimationCount", state->blendAnimations().size());
    json.endObject();
}

void writeEdgeJson(JsonStream& json, const rive::StateMachine& machine, const rive::StateTransition& transition,
                   const std::string& fromId, std::size_t index, const NodeIds& nodeIds, bool withTransitionTiming) {
    // A null target, or a state outside this layer, is not in the map, and the edge then gets an
    // empty "toNodeId".
    const auto target = nodeIds.find(transition.stateTo());
    // The edge id extends its source node's id: transition 1 of node "l0s2" becomes "l0s2t1".
    json.beginObject().member("id", fromId + "t" + std::to_string(index)).member("fromNodeId", fromId);
    json.member("toNodeId", target != nodeIds.end() ? target->second : std::string());
    writeTransitionFlags(json, transition.flags());
    if (withTransitionTiming)
        json.member("duration", transition.duration()).member("exitTime", transition.exitTime());
    // The count comes from the transition itself, not from the entries written below, where null
    // conditions are skipped.
    json.member("conditionCount", transition.conditionCount()).key("conditions").beginArray();
    for (const rive::Core* condition : transition.conditions()) {
        if (condition != nullptr)
            writeConditionJson(json, &machine, condition);
    }
    json.endArray().endObject();
}

} // namespace

// The state is dereferenced at once, so callers must rule out null first.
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

// The index only serves as a fallback to tell unnamed states apart: an animation state at index 3
// whose id names no animation shows as "Animation 3". Null is not accepted here.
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

// The tests below are independent rather than exclusive, because a condition can match several of
// these types. A number condition is an input condition and a value condition too, so it gets its
// input, its operator and its value, in that order.
void writeConditionJson(JsonStream& json, const rive::StateMachine* machine, const rive::Core* condition) {
    json.beginObject().member("type", conditionType(*condition));
    if (condition->is<rive::TransitionInputCondition>()) {
        const std::uint32_t inputId = condition->as<rive::TransitionInputCondition>()->inputId();
        // An id that names no input still produces both keys, with an empty name. The machine is
        // dereferenced here, so it must not be null for input conditions.
        const rive::StateMachineInput* input = machine->input(inputId);
        json.member("inputId", inputId).member("inputName", input != nullptr ? input->name() : std::string());
    }
    if (condition->is<rive::TransitionValueCondition>())
        json.member("operator", operatorText(condition->as<rive::TransitionValueCondition>()->opValue()));
    if (condition->is<rive::TransitionNumberCondition>())
        json.member("value", static_cast<double>(condition->as<rive::TransitionNumberCondition>()->value()));
    json.endObject();
}

void writeStateMachineLayerJson(JsonStream& json, const rive::Artboard& artboard, const rive::StateMachine& machine,
                                std::size_t layerIndex, bool withTransitionTiming) {
    const rive::StateMachineLayer* layer = machine.layer(layerIndex);
    json.beginObject().member("index", layerIndex).member("name", layer != nullptr ? layer->name() : std::string());
    json.key("nodes").beginArray();
    // A missing layer still gets empty "nodes" and "edges" arrays, so readers find the same keys
    // in every layer.
    if (layer == nullptr) {
        json.endArray().key("edges").beginArray().endArray().endObject();
        return;
    }
    // Every node is named before the first edge, so each target in the layer resolves.
    NodeIds nodeIds;
    for (std::size_t j = 0; j < layer->stateCount(); ++j) {
        const rive::LayerState* state = layer->state(j);
        if (state == nullptr)
            continue;
        const std::string id = nodeId(layerIndex, j);
        // The map is keyed by address, which works because transitions point at the layer's own
        // state objects.
        nodeIds.emplace(state, id);
        writeNodeJson(json, artboard, state, j, id);
    }
    json.endArray().key("edges").beginArray();
    // This pass uses the same j as the first, null slots included, so nodeId rebuilds exactly the
    // ids already written as nodes.
    for (std::size_t j = 0; j < layer->stateCount(); ++j) {
        const rive::LayerState* state = layer->state(j);
        if (state == nullptr)
            continue;
        const std::string fromId = nodeId(layerIndex, j);
        for (std::size_t k = 0; k < state->transitionCount(); ++k) {
            if (const rive::StateTransition* transition = state->transition(k))
                writeEdgeJson(json, machine, *transition, fromId, k, nodeIds, withTransitionTiming);
        }
    }
    json.endArray().endObject();
}

std::string stateMachineGraphText(const rive::Artboard& artboard, const rive::StateMachine& machine,
                                  int artboardIndex, int stateMachineIndex) {
    // JSON has no NaN or infinity: such values are written as null.
    JsonStream json(NonFiniteNumber::null);
    json.beginObject().member("artboardIndex", artboardIndex).member("stateMachineIndex", stateMachineIndex);
    json.member("stateMachineName", machine.name()).key("layers").beginArray();
    // Passing false leaves "duration" and "exitTime" out of this report's edges.
    for (std::size_t i = 0; i < machine.layerCount(); ++i)
        writeStateMachineLayerJson(json, artboard, machine, i, false);
    json.endArray().endObject();
    return json.take();
}

Result<std::string> getStateMachineGraphJson(const RiveFileHandle* handle, int artboard, int stateMachine) {
    if (handle == nullptr || handle->file == nullptr)
        return runtimeFailure(invalidStateMachine);
    const rive::File& file = *handle->file;
    if (artboard < 0 || static_cast<std::size_t>(artboard) >= file.artboardCount())
        return runtimeFailure(invalidStateMachine);
    // The artboard is taken from the file and not from the handle's active one, so any artboard
    // can be described without switching to it.
    const rive::Artboard* source = file.artboard(static_cast<std::size_t>(artboard));
    // The null test has to come first, because the last operand reads the count through source.
    if (source == nullptr || stateMachine < 0 || static_cast<std::size_t>(stateMachine) >= source->stateMachineCount())
        return runtimeFailure(invalidStateMachine);
    const rive::StateMachine* machine = source->stateMachine(static_cast<std::size_t>(stateMachine));
    if (machine == nullptr)
        return runtimeFailure(invalidStateMachine);
    return stateMachineGraphText(*source, *machine, artboard, stateMachine);
}

} // namespace kelvara::bridge
