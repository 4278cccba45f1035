#pragma once

#include "rive/generated/animation/state_machine_base.hpp"

#include <string>
#include <vector>

namespace rive {

class StateMachineInput;
class StateMachineLayer;
class StateMachineListener;
class Core;

// A state machine definition: inputs (empty slots are null), layers and
// listeners in file order. Shared by all instances of its artboard.
class StateMachine : public StateMachineBase {
public:
    size_t inputCount() const { return m_inputs.size(); }
    StateMachineInput* input(size_t index) const {
        return index < m_inputs.size() ? m_inputs[index] : nullptr;
    }
    StateMachineInput* input(const std::string& name) const;
    size_t layerCount() const { return m_layers.size(); }
    StateMachineLayer* layer(size_t index) const {
        return index < m_layers.size() ? m_layers[index] : nullptr;
    }
    size_t listenerCount() const { return m_listeners.size(); }
    StateMachineListener* listener(size_t index) const {
        return index < m_listeners.size() ? m_listeners[index] : nullptr;
    }
    // Bindable properties and data binds the machine owns, in file order.
    const std::vector<Core*>& dataBinds() const { return m_dataBinds; }

    void addInput(StateMachineInput* input) { m_inputs.push_back(input); }
    void addLayer(StateMachineLayer* layer) { m_layers.push_back(layer); }
    void addListener(StateMachineListener* listener) { m_listeners.push_back(listener); }
    void addDataBind(Core* object) { m_dataBinds.push_back(object); }

private:
    std::vector<StateMachineInput*> m_inputs;
    std::vector<StateMachineLayer*> m_layers;
    std::vector<StateMachineListener*> m_listeners;
    std::vector<Core*> m_dataBinds;
};

} // namespace rive
