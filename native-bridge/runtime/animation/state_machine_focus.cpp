// Focus within one state machine: which component focus actions moved the
// focus to, and focus conditions that test it. The comparator of a focus
// condition names the component; op 0 holds while it has the focus, op 1
// while it does not.
#include "rive/animation/state_machine_instance.hpp"

#include "rive/artboard_instance.hpp"
#include "rive/data_bind/data_bind_table.hpp"
#include "rive/file.hpp"
#include "rive/generated/animation/focus_action_clear_base.hpp"
#include "rive/generated/animation/focus_action_target_base.hpp"
#include "rive/generated/animation/transition_focus_condition_base.hpp"
#include "rive/generated/animation/transition_property_component_comparator_base.hpp"

namespace rive {

bool StateMachineInstance::runFocusAction(const Core& action) {
    if (action.is<FocusActionTarget>()) {
        const Core* target =
            m_artboard != nullptr ? m_artboard->resolve(action.as<FocusActionTarget>()->targetId()) : nullptr;
        if (target != nullptr) {
            m_focused = target;
            markNeedsAdvance();
        }
        return true;
    }
    if (action.is<FocusActionClear>()) {
        if (m_focused != nullptr) {
            m_focused = nullptr;
            markNeedsAdvance();
        }
        return true;
    }
    return false;
}

bool StateMachineInstance::focusConditionHolds(const Core& condition) const {
    const File* file = m_artboard != nullptr ? m_artboard->file() : nullptr;
    if (file == nullptr) {
        return false;
    }
    const auto& table = file->dataBindTable().conditionComparators;
    auto found = table.find(&condition);
    if (found == table.end() || found->second.empty() ||
        !found->second[0]->is<TransitionPropertyComponentComparator>()) {
        return false;
    }
    const Core* component =
        m_artboard->resolve(found->second[0]->as<TransitionPropertyComponentComparator>()->objectId());
    const bool focused = component != nullptr && component == m_focused;
    switch (condition.as<TransitionFocusCondition>()->opValue()) {
        case 0: return focused;
        case 1: return !focused;
        default: return false;
    }
}

} // namespace rive
