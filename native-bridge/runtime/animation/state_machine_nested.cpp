#include "rive/animation/state_machine_instance.hpp"

#include "nested_player.hpp"

#include "rive/animation/state_machine_listener.hpp"
#include "rive/artboard_instance.hpp"
#include "rive/event.hpp"
#include "rive/generated/animation/listener_types/listener_input_type_event_base.hpp"
#include "rive/generated/animation/nested_remap_animation_base.hpp"
#include "rive/generated/animation/nested_simple_animation_base.hpp"
#include "rive/generated/animation/nested_state_machine_base.hpp"
#include "rive/generated/animation/state_machine_listener_single_base.hpp"
#include "rive/nested_artboard.hpp"

#include <cmath>

namespace rive {

namespace {
// The remap animation's time is a position over the whole timeline (0..1).
float remappedTime(const LinearAnimationInstance& instance, float position) {
    const LinearAnimation& animation = *instance.animation();
    const float duration = animation.durationSeconds();
    const float s = duration * position;
    if (instance.loop() == Loop::oneShot || duration <= 0.0f) {
        return s + animation.startTime();
    }
    float lap = std::fmod(s, duration);
    if (lap < 0.0f) {
        lap += duration;
    }
    if (instance.loop() == Loop::pingPong && static_cast<long long>(std::floor(s / duration)) % 2 != 0) {
        return animation.endTime() - lap;
    }
    return lap + animation.startTime();
}

uint32_t listenerEventId(const StateMachineListener& listener) {
    if (listener.is<StateMachineListenerSingle>()) {
        return listener.as<StateMachineListenerSingle>()->eventId();
    }
    for (const Core* type : listener.inputTypes()) {
        if (type->is<ListenerInputTypeEvent>()) {
            return type->as<ListenerInputTypeEvent>()->eventId();
        }
    }
    return static_cast<uint32_t>(-1);
}
} // namespace

void StateMachineInstance::buildNestedPlayers() {
    if (m_artboard == nullptr) {
        return;
    }
    for (NestedArtboard* host : m_artboard->nestedArtboards()) {
        ArtboardInstance* nested = host != nullptr ? host->artboardInstance(0) : nullptr;
        if (nested == nullptr) {
            continue;
        }
        for (Component* child : host->children()) {
            auto player = std::make_unique<NestedPlayer>();
            player->host = host;
            player->record = child;
            if (child->is<NestedStateMachine>()) {
                player->machine = nested->stateMachineAt(child->as<NestedStateMachine>()->animationId());
                if (player->machine != nullptr) {
                    player->machine->m_parent = this;
                    player->machine->m_host = host;
                }
            } else if (child->is<NestedLinearAnimation>()) {
                player->animation = nested->animationAt(child->as<NestedLinearAnimation>()->animationId());
            }
            if (player->machine != nullptr || player->animation != nullptr) {
                m_nestedPlayers.push_back(std::move(player));
            }
        }
    }
}

bool StateMachineInstance::advanceNested(float seconds, bool newFrame) {
    bool keepGoing = false;
    for (auto& player : m_nestedPlayers) {
        const NestedArtboard& host = *player->host;
        if (host.isPaused()) {
            continue;
        }
        const float local = seconds * (host.speed() >= 0.0f ? host.speed() : 1.0f);
        if (player->machine != nullptr) {
            StateMachineInstance& machine = *player->machine;
            if (newFrame) {
                keepGoing = machine.advance(local, true) || keepGoing;
                keepGoing = machine.advanceNested(local, true) || keepGoing;
            } else if (machine.tryChangeState()) {
                machine.advance(0.0f, false);
                keepGoing = true;
            }
            continue;
        }
        if (!newFrame) {
            continue;
        }
        LinearAnimationInstance& animation = *player->animation;
        const Core& record = *player->record;
        if (record.is<NestedSimpleAnimation>()) {
            const auto* simple = record.as<NestedSimpleAnimation>();
            if (simple->isPlaying()) {
                keepGoing = animation.advance(local * simple->speed()) || keepGoing;
            }
            if (simple->mix() != 0.0f) {
                animation.apply(simple->mix());
            }
        } else if (record.is<NestedRemapAnimation>()) {
            const auto* remap = record.as<NestedRemapAnimation>();
            animation.time(remappedTime(animation, remap->time()));
            if (remap->mix() != 0.0f) {
                animation.apply(remap->mix());
            }
        }
    }
    return keepGoing;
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
        const Core* wanted = nested->resolve(listenerEventId(*listener));
        for (const EventReport& report : batch) {
            if (report.event == wanted) {
                for (const Core* action : listener->actions()) {
                    runListenerAction(*action, 0.0f, 0.0f, 0.0f, 0.0f);
                }
                markNeedsAdvance();
                break;
            }
        }
    }
    if (m_parent != nullptr) {
        m_parent->nestedEventsReported(m_host, batch);
    }
}

} // namespace rive
