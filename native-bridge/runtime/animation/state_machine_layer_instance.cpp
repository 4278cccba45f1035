#include "state_machine_layer_instance.hpp"

#include "rive/animation/interpolator.hpp"
#include "rive/animation/keyed_object.hpp"
#include "rive/animation/keyed_property.hpp"
#include "rive/animation/keyframe.hpp"
#include "rive/animation/layer_state.hpp"
#include "rive/animation/state_machine_instance.hpp"
#include "rive/animation/state_machine_layer.hpp"
#include "rive/animation/state_transition.hpp"
#include "rive/artboard_instance.hpp"
#include "rive/core_registry.hpp"
#include "rive/file.hpp"
#include "rive/generated/animation/animation_state_base.hpp"
#include "rive/generated/animation/keyframe_color_base.hpp"
#include "rive/generated/animation/keyframe_double_base.hpp"
#include "rive/generated/animation/transition_bool_condition_base.hpp"
#include "rive/generated/animation/transition_number_condition_base.hpp"
#include "rive/generated/animation/transition_trigger_condition_base.hpp"
#include "rive/generated/animation/transition_focus_condition_base.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

namespace rive {

namespace {
// Transition flag bits.
constexpr uint32_t kDisabled = 1;
constexpr uint32_t kDurationIsPercentage = 2;
constexpr uint32_t kEnableExitTime = 4;
constexpr uint32_t kExitTimeIsPercentage = 8;
constexpr uint32_t kPauseOnExit = 16;
constexpr uint32_t kEnableEarlyExit = 32;
// Layer state flag bit.
constexpr uint32_t kRandomState = 1;
// A chain of instant transitions longer than this is a loop in the file.
constexpr int kMaxChangesPerStep = 100;

bool compare(float left, uint32_t op, float right) {
    switch (op) {
        case 0: return left == right;
        case 1: return left != right;
        case 2: return left <= right;
        case 3: return left >= right;
        case 4: return left < right;
        case 5: return left > right;
        default: return false;
    }
}

AnimationStateInstance* asAnimationState(StateInstance* state) {
    return state != nullptr && state->state() != nullptr && state->state()->is<AnimationState>()
               ? static_cast<AnimationStateInstance*>(state)
               : nullptr;
}

// Colours are snapshotted through a float, as the reference does.
uint32_t colorThroughFloat(float value) { return static_cast<uint32_t>(static_cast<int32_t>(value)); }
} // namespace

StateMachineLayerInstance::StateMachineLayerInstance(const StateMachineLayer* layer, ArtboardInstance* artboard,
                                                     StateMachineInstance& machine)
    : m_layer(layer), m_artboard(artboard), m_machine(machine) {
    reset();
}

void StateMachineLayerInstance::reset() {
    m_from.reset();
    m_transition = nullptr;
    m_transitionCompleted = false;
    m_mix = 1.0f;
    m_mixFrom = 1.0f;
    m_holdFrom = false;
    m_waitingForExit = false;
    m_holdAnimation = nullptr;
    m_resetSnapshot.clear();
    const LayerState* entry = m_layer->entryState();
    m_current = StateInstance::make(entry, m_artboard, m_machine);
    if (entry != nullptr) {
        m_machine.runActions(entry->fireActions(), true);
    }
}

bool StateMachineLayerInstance::conditionHolds(const Core& condition) const {
    if (condition.is<TransitionInputCondition>()) {
        const uint32_t inputId = condition.as<TransitionInputCondition>()->inputId();
        SMIInput* input = m_machine.input(inputId);
        if (condition.is<TransitionTriggerCondition>()) {
            auto* trigger = dynamic_cast<SMITrigger*>(input);
            // Empty slots and inputs of another kind never block.
            return trigger == nullptr || (trigger->didFire() && !trigger->isConsumedBy(this));
        }
        if (condition.is<TransitionBoolCondition>()) {
            auto* boolean = dynamic_cast<SMIBool*>(input);
            if (boolean == nullptr) {
                return true;
            }
            const uint32_t op = condition.as<TransitionBoolCondition>()->opValue();
            return (boolean->value() && op == 0) || (!boolean->value() && op == 1);
        }
        if (condition.is<TransitionNumberCondition>()) {
            auto* number = dynamic_cast<SMINumber*>(input);
            if (number == nullptr) {
                return true;
            }
            const auto* numeric = condition.as<TransitionNumberCondition>();
            return compare(number->value(), numeric->opValue(), numeric->value());
        }
        return true;
    }
    if (condition.is<TransitionFocusCondition>()) {
        return m_machine.focusConditionHolds(condition);
    }
    // View-model conditions compare bound values; without a bound view
    // model they do not hold.
    return m_machine.viewModelConditionHolds(condition, this);
}

StateMachineLayerInstance::Allowed StateMachineLayerInstance::evaluate(const StateTransition& transition) const {
    if ((transition.flags() & kDisabled) != 0) {
        return Allowed::no;
    }
    for (const Core* condition : transition.conditions()) {
        if (!conditionHolds(*condition)) {
            return Allowed::no;
        }
    }
    if ((transition.flags() & kEnableExitTime) == 0 || m_current == nullptr) {
        return Allowed::yes;
    }
    LinearAnimationInstance* exit = m_current->exitAnimation(transition);
    if (exit == nullptr) {
        return Allowed::yes;
    }
    const float duration = exit->durationSeconds();
    float exitSeconds = (transition.flags() & kExitTimeIsPercentage) != 0
                            ? static_cast<float>(transition.exitTime()) / 100.0f * duration
                            : static_cast<float>(transition.exitTime()) / 1000.0f;
    if (exit->loop() != Loop::oneShot && exitSeconds <= duration && duration > 0.0f) {
        exitSeconds += std::floor(exit->lastTotalTime() / duration) * duration;
    }
    return exit->totalTime() >= exitSeconds ? Allowed::yes : Allowed::waitingForExit;
}

float StateMachineLayerInstance::nextRandom() {
    const Artboard* source = m_artboard != nullptr ? m_artboard->source() : nullptr;
    const File* file = source != nullptr ? source->file() : nullptr;
    if (file != nullptr) {
        if (const std::optional<float> sourced = file->sourcedRandom()) {
            return *sourced;
        }
    }
    m_randomState = m_randomState * 1103515245u + 12345u;
    return static_cast<float>((m_randomState >> 8) & 0xFFFFFF) / static_cast<float>(0x1000000);
}

bool StateMachineLayerInstance::tryStateTransitions(const LayerState* from) {
    if (from == nullptr) {
        return false;
    }
    const LayerState* current = currentState();
    if ((from->flags() & kRandomState) != 0) {
        std::vector<const StateTransition*> allowed;
        float total = 0.0f;
        for (const StateTransition* transition : from->transitions()) {
            if (transition->stateTo() == current) {
                continue;
            }
            const Allowed result = evaluate(*transition);
            if (result == Allowed::yes) {
                allowed.push_back(transition);
                total += static_cast<float>(transition->randomWeight());
            } else if (result == Allowed::waitingForExit) {
                m_waitingForExit = true;
            }
        }
        if (allowed.empty()) {
            return false;
        }
        const float pick = nextRandom() * total;
        float cumulative = 0.0f;
        for (const StateTransition* transition : allowed) {
            cumulative += static_cast<float>(transition->randomWeight());
            if (cumulative > pick) {
                takeTransition(*transition);
                return true;
            }
        }
        takeTransition(*allowed.back());
        return true;
    }
    for (const StateTransition* transition : from->transitions()) {
        if (transition->stateTo() == current) {
            continue;
        }
        const Allowed result = evaluate(*transition);
        if (result == Allowed::yes) {
            takeTransition(*transition);
            return true;
        }
        if (result == Allowed::waitingForExit) {
            m_waitingForExit = true;
        }
    }
    return false;
}

bool StateMachineLayerInstance::tryChangeState() {
    if (m_transition != nullptr && m_from != nullptr && m_mix < 1.0f && mixTime(m_from.get()) > 0.0f &&
        (m_transition->flags() & kEnableEarlyExit) == 0) {
        return false;
    }
    m_waitingForExit = false;
    return tryStateTransitions(m_layer->anyState()) || tryStateTransitions(currentState());
}

float StateMachineLayerInstance::mixTime(const StateInstance* from) const {
    if (m_transition == nullptr || m_transition->duration() == 0) {
        return 0.0f;
    }
    if ((m_transition->flags() & kDurationIsPercentage) == 0) {
        return static_cast<float>(m_transition->duration()) / 1000.0f;
    }
    auto* animationState = asAnimationState(const_cast<StateInstance*>(from));
    return animationState == nullptr ? 0.0f
                                     : static_cast<float>(m_transition->duration()) / 100.0f *
                                           animationState->animationInstance().durationSeconds();
}

void StateMachineLayerInstance::changeState(const LayerState* state) {
    if (m_current != nullptr && m_current->state() != nullptr) {
        m_machine.runActions(m_current->state()->fireActions(), false);
    }
    m_from = std::move(m_current);
    m_current = StateInstance::make(state, m_artboard, m_machine);
    if (state != nullptr) {
        m_machine.runActions(state->fireActions(), true);
    }
    m_stateChanged = true;
}

void StateMachineLayerInstance::takeResetSnapshot() {
    m_resetSnapshot.clear();
    for (StateInstance* state : {m_from.get(), m_current.get()}) {
        AnimationStateInstance* animationState = asAnimationState(state);
        if (animationState == nullptr) {
            continue;
        }
        for (const KeyedObject* keyed : animationState->animationInstance().animation()->keyedObjects()) {
            Core* object = m_artboard->resolve(keyed->objectId());
            if (object == nullptr) {
                continue;
            }
            for (const KeyedProperty* property : keyed->keyedProperties()) {
                if (property->keyFrames().empty()) {
                    continue;
                }
                const KeyFrame* first = property->keyFrames().front();
                const bool isColor = first->is<KeyFrameColor>();
                if (!isColor && !first->is<KeyFrameDouble>()) {
                    continue;
                }
                const int key = static_cast<int>(property->propertyKey());
                const float value = isColor ? static_cast<float>(static_cast<int32_t>(
                                                  CoreRegistry::getColor(*object, key)))
                                            : CoreRegistry::getDouble(*object, key);
                m_resetSnapshot.push_back({object, property->propertyKey(), isColor, value});
            }
        }
    }
}

void StateMachineLayerInstance::takeTransition(const StateTransition& transition) {
    m_resetSnapshot.clear();
    changeState(transition.stateTo());
    m_transition = &transition;
    m_transitionCompleted = false;
    // Every trigger this transition waited for is spent for this layer.
    for (const Core* condition : transition.conditions()) {
        if (condition->is<TransitionTriggerCondition>()) {
            auto* trigger =
                dynamic_cast<SMITrigger*>(m_machine.input(condition->as<TransitionTriggerCondition>()->inputId()));
            if (trigger != nullptr) {
                trigger->consume(this);
            }
        } else {
            m_machine.consumeViewModelCondition(*condition, this);
        }
    }
    m_machine.runActions(transition.fireActions(), true);
    if (mixTime(m_from.get()) == 0.0f) {
        m_transitionCompleted = true;
        m_machine.runActions(transition.fireActions(), false);
    } else {
        takeResetSnapshot();
    }

    m_holdAnimation = nullptr;
    AnimationStateInstance* from = asAnimationState(m_from.get());
    if ((transition.flags() & kEnableExitTime) != 0 && from != nullptr) {
        LinearAnimationInstance& fromAnimation = from->animationInstance();
        if ((transition.flags() & kPauseOnExit) != 0) {
            const float exitSeconds =
                (transition.flags() & kExitTimeIsPercentage) != 0
                    ? fromAnimation.animation()->startSeconds() +
                          static_cast<float>(transition.exitTime()) / 100.0f * fromAnimation.durationSeconds()
                    : static_cast<float>(transition.exitTime()) / 1000.0f;
            fromAnimation.time(exitSeconds);
        }
        m_holdAnimation = fromAnimation.animation();
        m_holdTime = fromAnimation.time();
    }

    m_mixFrom = m_mix;
    if (m_mix != 0.0f) {
        m_holdFrom = (transition.flags() & kPauseOnExit) != 0;
    }
    m_current->advance(from != nullptr ? from->spilledTime() : 0.0f, m_machine);
    m_mix = 0.0f;
    updateMix(0.0f);
    m_waitingForExit = false;
}

void StateMachineLayerInstance::updateMix(float seconds) {
    const float duration = m_transition != nullptr && m_from != nullptr ? mixTime(m_from.get()) : 0.0f;
    if (duration > 0.0f) {
        m_mix = std::min(1.0f, std::max(0.0f, m_mix + seconds / duration));
    } else {
        m_mix = 1.0f;
    }
    if (m_mix == 1.0f && m_transition != nullptr && !m_transitionCompleted) {
        m_transitionCompleted = true;
        m_resetSnapshot.clear();
        m_machine.runActions(m_transition->fireActions(), false);
    }
}

void StateMachineLayerInstance::apply() {
    for (const Snapshot& snapshot : m_resetSnapshot) {
        if (snapshot.isColor) {
            CoreRegistry::setColor(*snapshot.object, static_cast<int>(snapshot.key), colorThroughFloat(snapshot.value));
        } else {
            CoreRegistry::setDouble(*snapshot.object, static_cast<int>(snapshot.key), snapshot.value);
        }
    }
    if (m_holdAnimation != nullptr) {
        m_holdAnimation->apply(m_artboard, m_holdTime, m_mixFrom);
        m_holdAnimation = nullptr;
    }
    const Core* interpolator = nullptr;
    if (m_transition != nullptr && m_artboard != nullptr) {
        interpolator = m_artboard->resolve(m_transition->interpolatorId());
        if (!isInterpolator(interpolator)) {
            interpolator = nullptr;
        }
    }
    if (m_from != nullptr && m_mix < 1.0f) {
        m_from->apply(interpolatorEase(interpolator, m_mixFrom));
    }
    if (m_current != nullptr) {
        m_current->apply(interpolatorEase(interpolator, m_mix));
    }
}

bool StateMachineLayerInstance::advance(float seconds) {
    m_current->advance(seconds, m_machine);
    updateMix(seconds);
    if (m_from != nullptr && m_mix < 1.0f && !m_holdFrom) {
        m_from->advance(seconds, m_machine);
    }
    apply();
    bool changed = false;
    for (int changes = 0; tryChangeState(); ++changes) {
        changed = true;
        if (changes >= kMaxChangesPerStep) {
            return false;
        }
        apply();
    }
    m_current->clearSpilledTime();
    return changed || m_mix != 1.0f || m_waitingForExit || m_current->keepGoing();
}

} // namespace rive
