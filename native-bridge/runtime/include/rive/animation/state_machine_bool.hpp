/*
 * An empty subclass that takes all its members from the generated base.
 */
#pragma once

#include "rive/generated/animation/state_machine_bool_base.hpp"

namespace rive {

class StateMachineBool : public StateMachineBoolBase {};

} // namespace rive
