/*
 * Plays what a state machine layer's state stands for: a single animation, a blend of several, or
 * nothing. make picks the kind, advance moves the animations and works out the blend mixes, and
 * apply writes the result to the artboard. Blend mixes start at 0, so a blend shows none of its
 * animations until it has been advanced. Mixing builds on the values already in the artboard,
 * which is why a one-dimensional blend can carry a snapshot to write first.
 */
#include "state_instance.hpp"

#include "rive/animation/keyed_object.hpp"
#include "rive/animation/keyed_property.hpp"
#include "rive/animation/keyframe.hpp"
#include "rive/animation/layer_state.hpp"
#include "rive/animation/state_machine_instance.hpp"
#include "rive/animation/state_transition.hpp"
#include "rive/artboard_instance.hpp"
#include "rive/core_registry.hpp"
#include "rive/generated/animation/animation_state_base.hpp"
#include "rive/generated/animation/blend_animation_1d_base.hpp"
#include "rive/generated/animation/blend_animation_direct_base.hpp"
#include "rive/generated/animation/blend_state_1d_input_base.hpp"
#include "rive/generated/animation/blend_state_direct_base.hpp"
#include "rive/generated/animation/blend_state_transition_base.hpp"
#include "rive/generated/animation/keyframe_color_base.hpp"
#include "rive/generated/animation/keyframe_double_base.hpp"

#include <algorithm>
#include <optional>

namespace rive {

namespace {
constexpr uint32_t kResetFlag = 2;

// States without an animation play this: one second, nothing keyed.
const LinearAnimation* emptyAnimation() {
    // One shared object with static lifetime, so instances may keep pointers to it.
    static const LinearAnimation empty;
    return &empty;
}

const LinearAnimation* animationOf(const ArtboardInstance* artboard, uint32_t id) {
    const LinearAnimation* animation = artboard != nullptr ? artboard->animation(id) : nullptr;
    // Never returns null, which the LinearAnimationInstance constructor depends on.
    return animation != nullptr ? animation : emptyAnimation();
}

bool sameProperty(const Core* object, uint32_t key, Core* other, uint32_t otherKey) {
    return object == other && key == otherKey;
}
} // namespace

std::unique_ptr<StateInstance> StateInstance::make(const LayerState* state, ArtboardInstance* artboard,
                                                   StateMachineInstance& machine) {
    if (state != nullptr && state->is<AnimationState>()) {
        const auto* animationState = state->as<AnimationState>();
        return std::make_unique<AnimationStateInstance>(state, animationOf(artboard, animationState->animationId()),
                                                        artboard, animationState->speed());
    }
    if (state != nullptr && (state->is<BlendState1D>() || state->is<BlendStateDirect>())) {
        return std::make_unique<BlendStateInstance>(state, artboard, machine);
    }
    // Every other state, and a null one, gets the plain base instance with no animation to play.
    return std::make_unique<StateInstance>(state);
}

AnimationStateInstance::AnimationStateInstance(const LayerState* state, const LinearAnimation* animation,
                                               ArtboardInstance* artboard, float speed)
    : StateInstance(state), m_instance(animation, artboard, speed), m_speed(speed) {}

void AnimationStateInstance::advance(float seconds, StateMachineInstance& machine) {
    // The state's speed scales the time here and the animation's own speed multiplies it again
    // inside. The machine receives the callbacks, and the result is kept for later questions about
    // whether the state is still running.
    m_keepGoing = m_instance.advance(seconds * m_speed, &machine);
}

BlendStateInstance::BlendStateInstance(const LayerState* state, ArtboardInstance* artboard,
                                       StateMachineInstance& machine)
    : StateInstance(state) {
    // Entries keep the order of the state's records; the value search and the exit index rely on
    // it.
    for (const Core* record : state->blendAnimations()) {
        const auto* blend = record->as<BlendAnimation>();
        Blended entry{record, std::make_unique<LinearAnimationInstance>(animationOf(artboard, blend->animationId()),
                                                                         artboard),
                      0.0f};
        m_blended.push_back(std::move(entry));
    }
    // Taken once, at construction, and only for one-dimensional blends with the reset flag. Other
    // blends leave m_reset empty, so writing it does nothing.
    if (state->is<BlendState1D>() && (state->flags() & kResetFlag) != 0 && artboard != nullptr) {
        // Snapshot of every double and colour the blend keys: the first
        // animation's first keyframe value, else the current value.
        for (size_t i = 0; i < m_blended.size(); ++i) {
            const LinearAnimation* animation = m_blended[i].instance->animation();
            for (const KeyedObject* keyed : animation->keyedObjects()) {
                Core* object = artboard->resolve(keyed->objectId());
                if (object == nullptr) {
                    // Keyed objects that do not resolve on this artboard have nothing to reset.
                    continue;
                }
                for (const KeyedProperty* property : keyed->keyedProperties()) {
                    if (property->keyFrames().empty()) {
                        continue;
                    }
                    const KeyFrame* first = property->keyFrames().front();
                    const bool isColor = first->is<KeyFrameColor>();
                    if (!isColor && !first->is<KeyFrameDouble>()) {
                        // Only the kinds that blend smoothly need a base value.
                        continue;
                    }
                    const uint32_t key = property->propertyKey();
                    auto existing = std::find_if(m_reset.begin(), m_reset.end(), [&](const Snapshot& s) {
                        return sameProperty(s.object, s.key, object, key);
                    });
                    // The first entry for a property wins. Animations are visited in order, so a
                    // property keyed by the first animation keeps that animation's value even if
                    // later ones key it too.
                    if (existing != m_reset.end()) {
                        continue;
                    }
                    Snapshot snapshot{object, key, isColor, 0.0f, 0u};
                    if (i == 0) {
                        snapshot.value = isColor ? 0.0f : first->as<KeyFrameDouble>()->value();
                        snapshot.color = isColor ? first->as<KeyFrameColor>()->value() : 0u;
                    } else {
                        // The first animation does not key this property, so the value it has on
                        // entering the state becomes the base.
                        snapshot.value = isColor ? 0.0f : CoreRegistry::getDouble(*object, static_cast<int>(key));
                        snapshot.color = isColor ? CoreRegistry::getColor(*object, static_cast<int>(key)) : 0u;
                    }
                    m_reset.push_back(snapshot);
                }
            }
        }
    }
    (void)machine;
}

void BlendStateInstance::advance(float seconds, StateMachineInstance& machine) {
    for (Blended& entry : m_blended) {
        // A finished oneShot is no longer moved, but it keeps its last time and still takes part
        // in the blend.
        if (entry.instance->keepGoing()) {
            entry.instance->advance(seconds, &machine);
        }
    }
    const LayerState* blend = state();
    if (blend->is<BlendState1DInput>()) {
        const uint32_t inputId = blend->as<BlendState1DInput>()->inputId();
        const SMIInput* input = machine.input(inputId);
        const auto* number = dynamic_cast<const SMINumber*>(input);
        // A missing input or one that is not a number places the blend at 0.
        updateOneDimensional(number != nullptr ? number->value() : 0.0f);
    } else if (blend->is<BlendState1D>()) {
        // A view-model blend reads the bindable number written before it.
        updateOneDimensional(machine.boundNumber(*blend).value_or(0.0f));
    } else {
        updateDirect(machine);
    }
}

void BlendStateInstance::updateOneDimensional(float value) {
    auto valueOf = [](const Blended& entry) { return entry.record->as<BlendAnimation1D>()->value(); };
    // Needs the entries sorted by rising value. With entries at 0, 50 and 100, a value of 30 finds
    // 50 as to and 0 as from, giving mixes of 0.6 and 0.4.
    auto found = std::lower_bound(m_blended.begin(), m_blended.end(), value,
                                  [&](const Blended& entry, float x) { return valueOf(entry) < x; });
    const Blended* to = found != m_blended.end() ? &*found : nullptr;
    const Blended* from = found != m_blended.begin() ? &*(found - 1) : nullptr;
    // Outside the range only one neighbour exists and it keeps the full weight: a value of 120 in
    // that example plays the entry at 100 alone.
    float mix = 1.0f;
    float mixFrom = 1.0f;
    if (to != nullptr && from != nullptr && valueOf(*to) != valueOf(*from)) {
        mix = (value - valueOf(*from)) / (valueOf(*to) - valueOf(*from));
        mixFrom = 1.0f - mix;
    }
    for (Blended& entry : m_blended) {
        const float v = valueOf(entry);
        // Compared by value and not by entry, so entries that share a value all get the same mix.
        if (to != nullptr && v == valueOf(*to)) {
            entry.mix = mix;
        } else if (from != nullptr && v == valueOf(*from)) {
            entry.mix = mixFrom;
        } else {
            entry.mix = 0.0f;
        }
    }
}

void BlendStateInstance::updateDirect(StateMachineInstance& machine) {
    for (Blended& entry : m_blended) {
        const auto* direct = entry.record->as<BlendAnimationDirect>();
        float value = 0.0f;
        // Each entry picks its own source: a number input, a fixed value or a bound number.
        switch (direct->blendSource()) {
            case 0: {
                const auto* number = dynamic_cast<const SMINumber*>(machine.input(direct->inputId()));
                value = number != nullptr ? number->value() : 0.0f;
                break;
            }
            case 1:
                value = direct->mixValue();
                break;
            case 2: {
                // A holder of another kind (or none) keeps the previous mix.
                const std::optional<float> bound = machine.boundNumber(*entry.record);
                if (!bound) {
                    continue;
                }
                value = *bound;
                break;
            }
            default:
                // An unknown source leaves the mix as it was.
                continue;
        }
        // Sources count in percent: 25 becomes 0.25 and 150 is cut to 1. The mixes are independent
        // and need not add up to 1.
        entry.mix = std::min(1.0f, std::max(0.0f, value / 100.0f));
    }
}

void BlendStateInstance::writeResetSnapshot() const {
    for (const Snapshot& snapshot : m_reset) {
        if (snapshot.isColor) {
            // Written at full strength, whatever mix the state itself is applied with.
            CoreRegistry::setColor(*snapshot.object, static_cast<int>(snapshot.key), snapshot.color);
        } else {
            CoreRegistry::setDouble(*snapshot.object, static_cast<int>(snapshot.key), snapshot.value);
        }
    }
}

void BlendStateInstance::apply(float mix) const {
    // Must come before the animations, or their mixing would start from the last frame's result.
    // With a base of 10 and animations at 10 and 20 weighted 0.4 and 0.6, the first leaves 10 and
    // the second gives 10 · 0.4 + 20 · 0.6 = 16.
    writeResetSnapshot();
    for (const Blended& entry : m_blended) {
        const float weight = mix * entry.mix;
        // Applying at weight 0 would not be harmless: bools, strings, ids and unblended uints
        // ignore the mix and would be written anyway.
        if (weight != 0.0f) {
            entry.instance->apply(weight);
        }
    }
}

LinearAnimationInstance* BlendStateInstance::exitAnimation(const StateTransition& transition) {
    if (!transition.is<BlendStateTransition>()) {
        return nullptr;
    }
    const uint32_t index = transition.as<BlendStateTransition>()->exitBlendAnimationId();
    // The id is a position in the state's list of blend animations. One past the end gives null,
    // and the returned instance remains owned by this state.
    return index < m_blended.size() ? m_blended[index].instance.get() : nullptr;
}

} // namespace rive
