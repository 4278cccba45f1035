#pragma once

#include "rive/generated/animation/state_transition_base.hpp"

#include <vector>

namespace rive {

class LayerState;

// A transition to another state of the same layer (stateToId).
class StateTransition : public StateTransitionBase {
public:
    LayerState* stateTo() const { return m_stateTo; }
    void stateTo(LayerState* state) { m_stateTo = state; }
    // TransitionCondition records, all of which must hold.
    const std::vector<Core*>& conditions() const { return m_conditions; }
    size_t conditionCount() const { return m_conditions.size(); }
    Core* condition(size_t index) const {
        return index < m_conditions.size() ? m_conditions[index] : nullptr;
    }
    const std::vector<Core*>& fireActions() const { return m_fireActions; }

    void addCondition(Core* condition) { m_conditions.push_back(condition); }
    void addFireAction(Core* action) { m_fireActions.push_back(action); }

private:
    LayerState* m_stateTo = nullptr;
    std::vector<Core*> m_conditions;
    std::vector<Core*> m_fireActions;
};

} // namespace rive
