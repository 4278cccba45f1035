#pragma once

#include "handles/rive_file_handle.hpp"

#include "common/result.hpp"
#include "rive_preview/core/json_stream.hpp"

#include <cstddef>
#include <string>

namespace rive {
class Artboard;
class Core;
class LayerState;
class StateMachine;
} // namespace rive

// The graph of one state machine of a file's artboard (layers, states as
// nodes, transitions as edges), read from the definitions only: it works on
// render and inspector handles alike and changes nothing on the handle.

namespace kelvara::bridge {

// The report JSON; the runtime failure "Invalid state machine index" when the
// handle, the indices or the definitions they name are missing.
Result<std::string> getStateMachineGraphJson(const RiveFileHandle* handle, int artboard, int stateMachine);

// The report text for a machine of the given source artboard.
std::string stateMachineGraphText(const rive::Artboard& artboard, const rive::StateMachine& machine,
                                  int artboardIndex, int stateMachineIndex);

// Writers shared with the skeleton motion export, which writes the same layer
// objects into a stream of its own precision.

// One layer object ("index", "name", "nodes", "edges"). With transition
// timing, each edge also carries "duration" and "exitTime" after its flags.
void writeStateMachineLayerJson(quorlin::rive_preview::JsonStream& json, const rive::Artboard& artboard,
                                const rive::StateMachine& machine, std::size_t layerIndex,
                                bool withTransitionTiming);

// "Entry", "Exit", "Any", "Animation", "Blend" or "Unknown".
std::string nodeType(const rive::LayerState* state);

// The state's name for display. An animation state shows its animation's
// name, which lives on the artboard (the state holds only its index).
std::string nodeDisplayName(const rive::Artboard& artboard, const rive::LayerState* state, std::size_t index);

// One condition object; the machine gives the names of the inputs.
void writeConditionJson(quorlin::rive_preview::JsonStream& json, const rive::StateMachine* machine, const rive::Core* condition);

} // namespace kelvara::bridge
