#pragma once

#include "rive/generated/animation/state_machine_layer_base.hpp"

#include <vector>

namespace rive {

class LayerState;

// A layer: its states in file order (null for states this runtime could not
// read, so transition targets keep their indices).
class StateMachineLayer : public StateMachineLayerBase {
public:
    const std::vector<LayerState*>& states() const { return m_states; }
    size_t stateCount() const { return m_states.size(); }
    LayerState* state(size_t index) const { return index < m_states.size() ? m_states[index] : nullptr; }
    LayerState* entryState() const { return m_entry; }
    LayerState* anyState() const { return m_any; }
    LayerState* exitState() const { return m_exit; }

    void addState(LayerState* state) { m_states.push_back(state); }
    // Resolves the states' transition targets; false when a transition names
    // a state outside the layer or a system state is missing.
    bool resolve();

private:
    std::vector<LayerState*> m_states;
    LayerState* m_entry = nullptr;
    LayerState* m_any = nullptr;
    LayerState* m_exit = nullptr;
};

} // namespace rive
