#pragma once

#include "rive/generated/animation/layer_state_base.hpp"

#include <vector>

namespace rive {

class StateTransition;

// A state of a layer with its outgoing transitions and fire actions.
class LayerState : public LayerStateBase {
public:
    const std::vector<StateTransition*>& transitions() const { return m_transitions; }
    size_t transitionCount() const { return m_transitions.size(); }
    StateTransition* transition(size_t index) const {
        return index < m_transitions.size() ? m_transitions[index] : nullptr;
    }
    // StateMachineFireAction records attached to this state.
    const std::vector<Core*>& fireActions() const { return m_fireActions; }

    // BlendAnimation records of a blend state, in blend order.
    const std::vector<Core*>& blendAnimations() const { return m_blendAnimations; }

    void addTransition(StateTransition* transition) { m_transitions.push_back(transition); }
    void addFireAction(Core* action) { m_fireActions.push_back(action); }
    void addBlendAnimation(Core* animation) { m_blendAnimations.push_back(animation); }

private:
    std::vector<StateTransition*> m_transitions;
    std::vector<Core*> m_fireActions;
    std::vector<Core*> m_blendAnimations;
};

} // namespace rive
