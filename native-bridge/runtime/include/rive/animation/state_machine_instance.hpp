#pragma once

#include "rive/animation/state_machine.hpp"

namespace rive {

class ArtboardInstance;

// One running copy of a StateMachine bound to one artboard instance.
class StateMachineInstance {
public:
    StateMachineInstance(const StateMachine* machine, ArtboardInstance* instance);
    ~StateMachineInstance();
    StateMachineInstance(const StateMachineInstance&) = delete;
    StateMachineInstance& operator=(const StateMachineInstance&) = delete;

    const StateMachine* stateMachine() const { return m_machine; }
    ArtboardInstance* artboard() const { return m_artboard; }
    const std::string& name() const { return m_machine->name(); }
    size_t inputCount() const { return m_machine->inputCount(); }

private:
    const StateMachine* m_machine;
    ArtboardInstance* m_artboard;
};

} // namespace rive
