/*
 * Tells which kinds of event a listener reacts to. A listener either holds one type value itself
 * or has a list of input type objects, and typeOf maps such an object to a ListenerType.
 * listenerInputType answers with one type, while hasListener searches the whole list.
 */
#include "rive/animation/state_machine_listener.hpp"

#include "rive/generated/animation/listener_types/listener_input_type_base.hpp"
#include "rive/generated/animation/listener_types/listener_input_type_event_base.hpp"
#include "rive/generated/animation/listener_types/listener_input_type_gamepad_base.hpp"
#include "rive/generated/animation/listener_types/listener_input_type_keyboard_base.hpp"
#include "rive/generated/animation/listener_types/listener_input_type_semantic_base.hpp"
#include "rive/generated/animation/listener_types/listener_input_type_text_base.hpp"
#include "rive/generated/animation/listener_types/listener_input_type_viewmodel_base.hpp"
#include "rive/generated/animation/state_machine_listener_single_base.hpp"

namespace rive {

namespace {
ListenerType typeOf(const Core& inputType) {
    if (inputType.is<ListenerInputTypeEvent>()) {
        return ListenerType::event;
    }
    if (inputType.is<ListenerInputTypeViewModel>()) {
        return ListenerType::viewModel;
    }
    if (inputType.is<ListenerInputTypeKeyboard>()) {
        return ListenerType::keyboard;
    }
    if (inputType.is<ListenerInputTypeText>()) {
        return ListenerType::textInput;
    }
    if (inputType.is<ListenerInputTypeSemantic>()) {
        return ListenerType::semanticAction;
    }
    if (inputType.is<ListenerInputTypeGamepad>()) {
        return ListenerType::gamepad;
    }
    // Reached only by input types that none of the class checks above claimed. These carry their
    // type as a number, which is cast without a range check.
    return static_cast<ListenerType>(inputType.as<ListenerInputType>()->listenerTypeValue());
}
} // namespace

ListenerType StateMachineListener::listenerInputType() const {
    if (is<StateMachineListenerSingle>()) {
        return static_cast<ListenerType>(as<StateMachineListenerSingle>()->listenerTypeValue());
    }
    // The first entry stands for the whole list. An empty list reads as enter here, yet
    // hasListener(enter) is false for it.
    return m_inputTypes.empty() ? ListenerType::enter : typeOf(*m_inputTypes.front());
}

bool StateMachineListener::hasListener(ListenerType type) const {
    if (is<StateMachineListenerSingle>() && listenerInputType() == type) {
        return true;
    }
    for (const Core* inputType : m_inputTypes) {
        if (typeOf(*inputType) == type) {
            return true;
        }
    }
    return false;
}

} // namespace rive
