/*
 * Ties a state machine instance to view-model data through one MachineBindings object, which
 * updateBindings creates on first use and replaces when the artboard's data context changes. Each
 * update runs the actions of the listeners it reports and asks for another advance. Conditions and
 * bound numbers are read from the same object, so before the first update conditions do not hold
 * and numbers have no value.
 */
#include "rive/animation/state_machine_instance.hpp"

#include "data_bind/machine_bindings.hpp"
#include "rive/animation/state_machine_listener.hpp"
#include "rive/artboard_instance.hpp"

namespace rive {

void StateMachineInstance::updateBindings(float seconds) {
    const std::shared_ptr<DataContext> context =
        m_artboard != nullptr ? m_artboard->sharedDataContext() : std::shared_ptr<DataContext>();
    // Contexts are compared by pointer: new values inside the same context keep the bindings and
    // whatever they track.
    if (context != m_bindingsContext || m_bindings == nullptr) {
        // Nested machines follow the context their artboard was handed.
        // Without one, only conditions on the artboard itself can hold.
        m_bindingsContext = context;
        m_bindings = std::make_unique<MachineBindings>(*m_machine, m_artboard, context, m_artboard->file());
    }
    if (m_bindings == nullptr) {
        return;
    }
    for (const StateMachineListener* listener : m_bindings->update(seconds)) {
        for (const Core* action : listener->actions()) {
            runListenerAction(*action, 0.0f, 0.0f, 0.0f, 0.0f);
        }
        markNeedsAdvance();
    }
}

bool StateMachineInstance::viewModelConditionHolds(const Core& condition, const void* layer) const {
    return m_bindings != nullptr && m_bindings->conditionHolds(condition, layer);
}

std::optional<float> StateMachineInstance::boundNumber(const Core& consumer) const {
    return m_bindings != nullptr ? m_bindings->numberOf(consumer) : std::nullopt;
}

void StateMachineInstance::consumeViewModelCondition(const Core& condition, const void* layer) {
    if (m_bindings != nullptr) {
        m_bindings->consume(condition, layer);
    }
}

} // namespace rive
