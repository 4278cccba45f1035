#include "rive/animation/state_machine_instance.hpp"

#include "listener_group.hpp"
#include "state_machine_layer_instance.hpp"

#include "rive/animation/artboard_stepping.hpp"
#include "rive/animation/layer_state.hpp"
#include "rive/animation/state_machine_bool.hpp"
#include "rive/animation/state_machine_input.hpp"
#include "rive/animation/state_machine_layer.hpp"
#include "rive/animation/state_machine_listener.hpp"
#include "rive/animation/state_machine_number.hpp"
#include "rive/animation/state_machine_trigger.hpp"
#include "rive/artboard_instance.hpp"
#include "rive/core_registry.hpp"
#include "rive/event.hpp"
#include "rive/generated/animation/animation_state_base.hpp"
#include "rive/generated/animation/any_state_base.hpp"
#include "rive/generated/animation/entry_state_base.hpp"
#include "rive/generated/animation/exit_state_base.hpp"
#include "rive/generated/animation/listener_action_base.hpp"
#include "rive/generated/animation/listener_bool_change_base.hpp"
#include "rive/generated/animation/listener_fire_event_base.hpp"
#include "rive/generated/animation/listener_number_change_base.hpp"
#include "rive/generated/animation/listener_trigger_change_base.hpp"
#include "rive/generated/animation/listener_types/listener_input_type_event_base.hpp"
#include "rive/generated/animation/state_machine_fire_event_base.hpp"
#include "rive/generated/animation/state_machine_listener_single_base.hpp"
#include "rive/viewmodel/viewmodel_instance.hpp"
#include "rive/generated/animation/listener_align_target_base.hpp"
#include "rive/generated/animation/listener_viewmodel_change_base.hpp"
#include "animation/listener_align_target.hpp"
#include "data_bind/machine_bindings.hpp"

namespace rive {

namespace {
// Event batches that keep reporting new events stop after this many rounds.
constexpr int kMaxEventRounds = 100;
constexpr int kMaxSettlePasses = 5;
// ListenerAction.flags: bit 0 end phase.
constexpr uint32_t kEndPhase = 1;

// A listener slot left empty by the file, or a listener with an empty input
// type, puts the machine on the stepwise settle.
bool hasIncompleteListener(const StateMachine& machine) {
    for (size_t i = 0; i < machine.listenerCount(); ++i) {
        const StateMachineListener* listener = machine.listener(i);
        if (listener == nullptr) {
            return true;
        }
        for (const Core* inputType : listener->inputTypes()) {
            if (inputType == nullptr) {
                return true;
            }
        }
    }
    return false;
}

template <typename T> T* inputAs(const std::vector<std::unique_ptr<SMIInput>>& inputs, const std::string& name) {
    for (const auto& input : inputs) {
        auto* typed = dynamic_cast<T*>(input.get());
        if (typed != nullptr && typed->name() == name) {
            return typed;
        }
    }
    return nullptr;
}
} // namespace

const std::string& SMIInput::name() const { return m_input->name(); }
void SMIInput::changed() { m_machine->markNeedsAdvance(); }

void SMIBool::value(bool newValue) {
    if (m_value != newValue) {
        m_value = newValue;
        changed();
    }
}

void SMINumber::value(float newValue) {
    if (m_value != newValue) {
        m_value = newValue;
        changed();
    }
}

void SMITrigger::fire() {
    if (!m_fired) {
        m_fired = true;
    }
    changed();
}

bool SMITrigger::isConsumedBy(const void* layer) const {
    for (const void* consumer : m_consumedBy) {
        if (consumer == layer) {
            return true;
        }
    }
    return false;
}

StateMachineInstance::StateMachineInstance(const StateMachine* machine, ArtboardInstance* instance)
    : m_machine(machine), m_artboard(instance) {
    for (size_t i = 0; i < machine->inputCount(); ++i) {
        const StateMachineInput* input = machine->input(i);
        if (input == nullptr) {
            m_inputs.push_back(nullptr);
        } else if (input->is<StateMachineBool>()) {
            m_inputs.push_back(std::make_unique<SMIBool>(input, this, input->as<StateMachineBool>()->value()));
        } else if (input->is<StateMachineNumber>()) {
            m_inputs.push_back(std::make_unique<SMINumber>(input, this, input->as<StateMachineNumber>()->value()));
        } else if (input->is<StateMachineTrigger>()) {
            m_inputs.push_back(std::make_unique<SMITrigger>(input, this));
        } else {
            m_inputs.push_back(nullptr);
        }
    }
    for (size_t i = 0; i < machine->layerCount(); ++i) {
        if (machine->layer(i) != nullptr) {
            m_layers.push_back(std::make_unique<StateMachineLayerInstance>(machine->layer(i), instance, *this));
        }
    }
    m_settlesStepwise = hasIncompleteListener(*machine);
    buildHitTargets();
    linkNestedMachines(true);
}

// The artboard instance outlives its machines.
StateMachineInstance::~StateMachineInstance() { linkNestedMachines(false); }

SMIBool* StateMachineInstance::getBool(const std::string& name) const { return inputAs<SMIBool>(m_inputs, name); }
SMINumber* StateMachineInstance::getNumber(const std::string& name) const {
    return inputAs<SMINumber>(m_inputs, name);
}
SMITrigger* StateMachineInstance::getTrigger(const std::string& name) const {
    return inputAs<SMITrigger>(m_inputs, name);
}

std::string StateMachineInstance::stateName(const LayerState* state) const {
    if (state == nullptr) {
        return "unknown";
    }
    if (state->is<AnimationState>()) {
        // An animation state that plays nothing has an empty name.
        const LinearAnimation* animation =
            m_artboard != nullptr ? m_artboard->animation(state->as<AnimationState>()->animationId()) : nullptr;
        return animation != nullptr ? animation->name() : "";
    }
    if (state->is<ExitState>()) {
        return "exit";
    }
    if (state->is<EntryState>()) {
        return "entry";
    }
    if (state->is<AnyState>()) {
        return "any";
    }
    return "unknown"; // blend states
}

size_t StateMachineInstance::stateChangedCount() const {
    size_t count = 0;
    for (const auto& layer : m_layers) {
        count += layer->stateChanged() ? 1 : 0;
    }
    return count;
}

const LayerState* StateMachineInstance::stateChangedByIndex(size_t index) const {
    for (const auto& layer : m_layers) {
        if (layer->stateChanged() && index-- == 0) {
            return layer->currentState();
        }
    }
    return nullptr;
}

EventReport StateMachineInstance::reportedEventAt(size_t index) const {
    if (index < m_keptEvents.size()) {
        return m_keptEvents[index];
    }
    index -= m_keptEvents.size();
    return index < m_pendingEvents.size() ? m_pendingEvents[index] : EventReport{};
}

void StateMachineInstance::reportEvent(Event* event, float secondsDelay) {
    if (event != nullptr) {
        m_pendingEvents.push_back({event, secondsDelay});
    }
}

void StateMachineInstance::reportKeyedCallback(uint32_t objectId, uint32_t propertyKey, float elapsedSeconds) {
    Core* object = m_artboard != nullptr ? m_artboard->resolve(objectId) : nullptr;
    if (object != nullptr && propertyKey == 395 && object->is<Event>()) {
        reportEvent(object->as<Event>(), elapsedSeconds);
    } else if (object != nullptr && propertyKey == 401) {
        if (auto* trigger = dynamic_cast<SMITrigger*>(nestedInput(objectId))) {
            trigger->fire();
        }
    } else if (object != nullptr && (propertyKey == 869 || propertyKey == 1016)) {
        // A keyed fire of a view-model or custom-property trigger counts it
        // up, as a host fire does; binds carry the change on.
        const int countKey = propertyKey == 869 ? 870 : 687;
        if (CoreRegistry::isPropertyOf(*object, countKey)) {
            CoreRegistry::setUint(*object, countKey, CoreRegistry::getUint(*object, countKey) + 1);
        }
    }
}

void StateMachineInstance::runActions(const std::vector<Core*>& actions, bool isStart) {
    // Fire actions first, then the listener actions of the same phase.
    for (const Core* action : actions) {
        if (action->is<StateMachineFireEvent>()) {
            const auto* fire = action->as<StateMachineFireEvent>();
            if ((fire->occursValue() == 0) == isStart && m_artboard != nullptr) {
                Core* event = m_artboard->resolve(fire->eventId());
                if (event != nullptr && event->is<Event>()) {
                    reportEvent(event->as<Event>());
                }
            }
        }
    }
    for (const Core* action : actions) {
        if (action->is<ListenerAction>() && ((action->as<ListenerAction>()->flags() & kEndPhase) == 0) == isStart) {
            runListenerAction(*action, 0.0f, 0.0f, 0.0f, 0.0f);
        }
    }
}

void StateMachineInstance::runListenerAction(const Core& action, float x, float y, float previousX,
                                             float previousY) {
    if (action.is<ListenerFireEvent>()) {
        Core* event = m_artboard != nullptr ? m_artboard->resolve(action.as<ListenerFireEvent>()->eventId()) : nullptr;
        if (event != nullptr && event->is<Event>()) {
            reportEvent(event->as<Event>());
        }
        return;
    }
    if (action.is<ListenerViewModelChange>()) {
        if (m_bindings != nullptr) {
            m_bindings->runViewModelChange(action);
        }
        return;
    }
    if (action.is<ListenerAlignTarget>()) {
        alignTarget(m_artboard, *action.as<ListenerAlignTarget>(), x, y, previousX, previousY);
        return;
    }
    if (runFocusAction(action)) {
        return;
    }
    if (!action.is<ListenerInputChange>()) {
        return;
    }
    const auto* change = action.as<ListenerInputChange>();
    // A nested input id points the change at a nested machine's input.
    SMIInput* input = change->nestedInputId() != static_cast<uint32_t>(-1) ? nestedInput(change->nestedInputId())
                                                                           : this->input(change->inputId());
    if (action.is<ListenerBoolChange>()) {
        if (auto* boolean = dynamic_cast<SMIBool*>(input)) {
            const uint32_t value = action.as<ListenerBoolChange>()->value();
            boolean->value(value == 0 ? false : value == 1 ? true : !boolean->value());
        }
    } else if (action.is<ListenerNumberChange>()) {
        if (auto* number = dynamic_cast<SMINumber*>(input)) {
            number->value(action.as<ListenerNumberChange>()->value());
        }
    } else if (action.is<ListenerTriggerChange>()) {
        if (auto* trigger = dynamic_cast<SMITrigger*>(input)) {
            trigger->fire();
        }
    }
}

void StateMachineInstance::processReportedEvents() {
    m_keptEvents.clear();
    for (int round = 0; round < kMaxEventRounds && !m_pendingEvents.empty(); ++round) {
        std::vector<EventReport> batch;
        batch.swap(m_pendingEvents);
        if (round > 0) {
            m_keptEvents.insert(m_keptEvents.end(), batch.begin(), batch.end());
        }
        if (StateMachineInstance* parent = parentMachine()) {
            parent->nestedEventsReported(m_host, batch);
        }
        for (size_t i = 0; i < m_machine->listenerCount(); ++i) {
            const StateMachineListener* listener = m_machine->listener(i);
            if (listener == nullptr || !listener->hasListener(ListenerType::event)) {
                continue;
            }
            Core* target = m_artboard != nullptr ? m_artboard->resolve(listener->targetId()) : nullptr;
            if (target == nullptr || !(target == m_artboard || target->is<Event>())) {
                continue;
            }
            uint32_t eventId = static_cast<uint32_t>(-1);
            if (listener->is<StateMachineListenerSingle>()) {
                eventId = listener->as<StateMachineListenerSingle>()->eventId();
            } else {
                for (const Core* type : listener->inputTypes()) {
                    if (type->is<ListenerInputTypeEvent>()) {
                        eventId = type->as<ListenerInputTypeEvent>()->eventId();
                        break;
                    }
                }
            }
            for (const EventReport& report : batch) {
                if (m_artboard->resolve(eventId) == report.event) {
                    for (const Core* action : listener->actions()) {
                        runListenerAction(*action, 0.0f, 0.0f, 0.0f, 0.0f);
                    }
                    markNeedsAdvance();
                    break;
                }
            }
        }
    }
}

bool StateMachineInstance::advance(float seconds, bool newFrame) {
    if (newFrame) {
        for (auto& layer : m_layers) {
            layer->clearStateChanged();
        }
        processReportedEvents();
        m_needsAdvance = false;
    }
    updateBindings(seconds);
    for (auto& layer : m_layers) {
        if (layer->advance(seconds)) {
            m_needsAdvance = true;
        }
    }
    for (auto& input : m_inputs) {
        if (auto* trigger = dynamic_cast<SMITrigger*>(input.get())) {
            trigger->clear();
        }
    }
    if (m_bindings != nullptr) {
        m_bindings->endFrame();
    }
    return m_needsAdvance || !m_pendingEvents.empty() || !m_keptEvents.empty();
}

bool StateMachineInstance::tryChangeState() {
    // Values the update pass wrote into the view model count for this
    // attempt (view-model listeners wait for the next frame).
    if (m_bindings != nullptr) {
        m_bindings->update(0.0f, false);
    }
    bool changed = false;
    for (auto& layer : m_layers) {
        if (layer->tryChangeState()) {
            changed = true;
        }
    }
    return changed;
}

void StateMachineInstance::reset() {
    // View-model change marks seen by this settle pass are spent
    // (custom-property triggers have no store of their own yet).
    if (m_bindings != nullptr) {
        m_bindings->endFrame();
    }
}

void StateMachineInstance::resetState() {
    for (auto& layer : m_layers) {
        layer->reset();
    }
}

bool StateMachineInstance::advanceAndApply(float seconds) {
    bool keepGoing = advance(seconds, true);
    if (seconds == 0.0f) {
        keepGoing = true;
    }
    if (m_artboard == nullptr) {
        return keepGoing;
    }
    using namespace AdvanceFlag;
    if (m_artboard->advanceInternal(seconds, IsRoot | NewFrame | Animate | AdvanceNested)) {
        keepGoing = true;
    }
    for (int pass = 0; pass < kMaxSettlePasses; ++pass) {
        if (m_artboard->updatePass(true)) {
            keepGoing = true;
        }
        // Values the update pass wrote back into the view model (a keyed
        // trigger, a two-way bind) can take a transition in this same step.
        updateBindings(0.0f);
        if (tryChangeState()) {
            advance(0.0f, false);
            keepGoing = true;
        }
        m_artboard->advanceInternal(0.0f, IsRoot | Animate | AdvanceNested);
        reset();
        if (!artboardHasDirt(*m_artboard)) {
            break;
        }
    }
    return keepGoing || reportedEventCount() > 0;
}

void StateMachineInstance::advanceAndSettle(float seconds) {
    if (!m_settlesStepwise || m_artboard == nullptr) {
        advanceAndApply(seconds);
        return;
    }
    using namespace AdvanceFlag;
    advance(seconds, false);
    m_artboard->advanceInternal(seconds, AdvanceNested | Animate | IsRoot | NewFrame);
    for (int pass = 0;; ++pass) {
        bool changed = m_artboard->updatePass(true);
        if (tryChangeState()) {
            advance(0.0f, false);
            changed = true;
        }
        // The passes after the first step nested machines only when they
        // change state.
        const bool advanced = m_artboard->advanceInternal(0.0f, AdvanceNested | Animate | IsRoot);
        reset();
        if (!((changed || advanced || artboardHasDirt(*m_artboard)) && pass < kMaxSettlePasses - 1)) {
            break;
        }
    }
}

void StateMachineInstance::bindViewModelInstance(rcp<ViewModelInstance> instance) {
    // The machine's artboard shares the machine's data context.
    if (m_artboard != nullptr) {
        m_artboard->bindViewModelInstance(instance);
    }
    m_viewModel = std::move(instance);
}

void StateMachineInstance::clearDataContext() {
    if (m_artboard != nullptr && m_viewModel != nullptr) {
        m_artboard->clearDataContext();
    }
    m_viewModel = nullptr;
}

} // namespace rive
