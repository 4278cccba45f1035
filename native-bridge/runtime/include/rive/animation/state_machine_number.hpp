/*
 * An empty subclass; the generated base supplies everything it has.
 */
#pragma once

#include "rive/generated/animation/state_machine_number_base.hpp"

namespace rive {

class StateMachineNumber : public StateMachineNumberBase {};

} // namespace rive
