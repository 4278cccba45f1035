/*
 * Adds no members of its own to the generated base.
 */
#pragma once

#include "rive/generated/animation/state_machine_trigger_base.hpp"

namespace rive {

class StateMachineTrigger : public StateMachineTriggerBase {};

} // namespace rive
