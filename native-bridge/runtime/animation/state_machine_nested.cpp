/*
 * Connects a machine with the ones playing inside its nested artboards. linkNestedMachines puts
 * this machine on each host as event receiver, and parentMachine reads that link back from the
 * child's side. Events reported below arrive in nestedEventsReported, which runs the matching
 * listeners' actions and then hands the batch to the next machine up. nestedInput goes the other
 * way, finding an input of a nested machine.
 */
#include "rive/animation/state_machine_instance.hpp"

#include "nested_player.hpp"

#include "rive/animation/state_machine_listener.hpp"
#include "rive/artboard_instance.hpp"
#include "rive/event.hpp"
#include "rive/generated/animation/listener_types/listener_input_type_event_base.hpp"
#include "rive/generated/animation/nested_input_base.hpp"
#include "rive/generated/animation/state_machine_listener_single_base.hpp"
#include "rive/nested_artboard.hpp"

namespace rive {

namespace {
uint32_t listenerEventId(const StateMachineListener& listener) {
    if (listener.is<StateMachineListenerSingle>()) {
        return listener.as<StateMachineListenerSingle>()->eventId();
    }
    // The first event input type decides; with none, the id is the largest uint32_t.
    for (const Core* type : listener.inputTypes()) {
        if (type->is<ListenerInputTypeEvent>()) {
            return type->as<ListenerInputTypeEvent>()->eventId();
        }
    }
    return static_cast<uint32_t>(-1);
}
} // namespace

void StateMachineInstance::linkNestedMachines(bool link) {
    if (m_artboard == nullptr) {
        return;
    }
    // Kept on the hosts, not on their machines: a bound artboardId swaps the
    // hosted artboard and its machines, and the new ones report here too.
    for (NestedArtboard* host : m_artboard->nestedArtboards()) {
        if (link) {
            host->eventReceiver(this);
        } else if (host->eventReceiver() == this) {
            // Cleared only while it still points here, so unlinking leaves another machine's later
            // link alone.
            host->eventReceiver(nullptr);
        }
    }
}

StateMachineInstance* StateMachineInstance::parentMachine() const {
    return m_host != nullptr ? m_host->eventReceiver() : nullptr;
}

// Null when the id is no nested input or its chain of parents ends early.
SMIInput* StateMachineInstance::nestedInput(uint32_t id) const {
    Core* record = m_artboard != nullptr ? m_artboard->resolve(id) : nullptr;
    if (record == nullptr || !record->is<NestedInput>()) {
        return nullptr;
    }
    // NestedInput -> NestedStateMachine -> NestedArtboard.
    const Component* owner = record->as<NestedInput>()->parent();
    const Component* host = owner != nullptr ? owner->parent() : nullptr;
    if (host == nullptr || !host->is<NestedArtboard>()) {
        return nullptr;
    }
    return host->as<NestedArtboard>()->nestedInput(*record->as<NestedInput>());
}

void StateMachineInstance::nestedEventsReported(const NestedArtboard* host, const std::vector<EventReport>& batch) {
    ArtboardInstance* nested = host != nullptr ? host->artboardInstance(0) : nullptr;
    if (nested == nullptr || m_artboard == nullptr) {
        return;
    }
    for (size_t i = 0; i < m_machine->listenerCount(); ++i) {
        const StateMachineListener* listener = m_machine->listener(i);
        if (listener == nullptr || !listener->hasListener(ListenerType::event) ||
            m_artboard->resolve(listener->targetId()) != host) {
            continue;
        }
        // The event id is looked up in the nested artboard, while the listener's target id above
        // was resolved in this one.
        const Core* wanted = nested->resolve(listenerEventId(*listener));
        for (const EventReport& report : batch) {
            if (report.event == wanted) {
                for (const Core* action : listener->actions()) {
                    // No pointer took part, so the actions get zero positions.
                    runListenerAction(*action, 0.0f, 0.0f, 0.0f, 0.0f);
                }
                markNeedsAdvance();
                // One match is enough: a batch holding the wanted event twice still runs the
                // actions once.
                break;
            }
        }
    }
    if (StateMachineInstance* parent = parentMachine()) {
        parent->nestedEventsReported(m_host, batch);
    }
}

} // namespace rive
