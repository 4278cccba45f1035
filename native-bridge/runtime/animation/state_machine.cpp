#include "rive/animation/state_machine.hpp"

#include "rive/animation/state_machine_input.hpp"

namespace rive {

StateMachineInput* StateMachine::input(const std::string& name) const {
    for (StateMachineInput* candidate : m_inputs) {
        if (candidate != nullptr && candidate->name() == name) {
            return candidate;
        }
    }
    return nullptr;
}

} // namespace rive
