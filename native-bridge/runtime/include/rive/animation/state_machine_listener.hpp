#pragma once

#include "rive/generated/animation/state_machine_listener_base.hpp"

#include <vector>

namespace rive {

// Kinds of input a listener reacts to (listenerTypeValue).
enum class ListenerType : uint32_t {
    enter = 0,
    exit = 1,
    down = 2,
    up = 3,
    move = 4,
    event = 5,
    click = 6,
    componentProvided = 7,
    textInput = 8,
    dragStart = 9,
    dragEnd = 10,
    viewModel = 11,
    drag = 12,
    focus = 13,
    blur = 14,
    keyboard = 15,
    semanticAction = 16,
    gamepad = 17,
};

// A listener of a state machine: its target (targetId), its input types and
// its actions in file order.
class StateMachineListener : public StateMachineListenerBase {
public:
    // ListenerInputType records that add types to this listener.
    const std::vector<Core*>& inputTypes() const { return m_inputTypes; }
    // ListenerAction records.
    const std::vector<Core*>& actions() const { return m_actions; }
    size_t actionCount() const { return m_actions.size(); }
    Core* action(size_t index) const { return index < m_actions.size() ? m_actions[index] : nullptr; }

    // The listener's main type (the single-type record's own type, else the
    // first input type's).
    ListenerType listenerInputType() const;
    bool hasListener(ListenerType type) const;

    void addInputType(Core* inputType) { m_inputTypes.push_back(inputType); }
    void addAction(Core* action) { m_actions.push_back(action); }

private:
    std::vector<Core*> m_inputTypes;
    std::vector<Core*> m_actions;
};

} // namespace rive
