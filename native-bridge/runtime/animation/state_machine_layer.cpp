#include "rive/animation/state_machine_layer.hpp"

#include "rive/animation/layer_state.hpp"
#include "rive/animation/state_transition.hpp"
#include "rive/generated/animation/any_state_base.hpp"
#include "rive/generated/animation/entry_state_base.hpp"
#include "rive/generated/animation/exit_state_base.hpp"

namespace rive {

bool StateMachineLayer::resolve() {
    for (LayerState* state : m_states) {
        if (state == nullptr) {
            continue;
        }
        if (state->is<EntryState>()) {
            m_entry = state;
        } else if (state->is<AnyState>()) {
            m_any = state;
        } else if (state->is<ExitState>()) {
            m_exit = state;
        }
        for (StateTransition* transition : state->transitions()) {
            if (transition->stateToId() >= m_states.size()) {
                return false;
            }
            transition->stateTo(m_states[transition->stateToId()]);
        }
    }
    return m_entry != nullptr && m_any != nullptr && m_exit != nullptr;
}

} // namespace rive
