#pragma once

#include "rive/generated/animation/state_machine_input_base.hpp"

namespace rive {

// Base of the boolean, number and trigger inputs of a state machine.
class StateMachineInput : public StateMachineInputBase {};

} // namespace rive
