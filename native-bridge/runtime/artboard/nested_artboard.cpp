/*
 * Hosts one artboard instance inside another artboard and steps it along with its host. nest()
 * takes over the instance and builds a player for each child record that yields a state machine or
 * an animation. advanceNested() then settles origin, size and local time, pushes changed inputs,
 * runs the players in child order and updates the instance. layoutSize() takes sizes from the
 * host's layout, and m_instanceCurrent, set by the last step, decides whether such a size applies
 * at once or waits for the next step.
 */
#include "rive/nested_artboard.hpp"

#include "animation/nested_player.hpp"

#include "rive/animation/artboard_stepping.hpp"
#include "rive/animation/state_machine_input_instance.hpp"
#include "rive/artboard_instance.hpp"
#include "rive/generated/animation/nested_bool_base.hpp"
#include "rive/generated/component_origin_base.hpp"
#include "rive/generated/animation/nested_input_base.hpp"
#include "rive/generated/animation/nested_linear_animation_base.hpp"
#include "rive/generated/animation/nested_number_base.hpp"
#include "rive/generated/animation/nested_remap_animation_base.hpp"
#include "rive/generated/animation/nested_simple_animation_base.hpp"
#include "rive/generated/animation/nested_state_machine_base.hpp"
#include "rive/viewmodel/viewmodel_instance.hpp"

#include <cmath>

namespace rive {

namespace {
// The remap animation's time is a position over the whole timeline (0..1).
float remappedTime(const LinearAnimationInstance& instance, float position) {
    const LinearAnimation& animation = *instance.animation();
    const float duration = animation.durationSeconds();
    const float s = duration * position;
    // A one-shot is not wrapped, so position 1 lands on the end and not back on the start. The
    // duration test also keeps zero out of the fmod and the division below.
    if (instance.loop() == Loop::oneShot || duration <= 0.0f) {
        return s + animation.startTime();
    }
    float lap = std::fmod(s, duration);
    // fmod keeps the sign of s: with a duration of 2, s = -0.5 gives -0.5, which becomes 1.5.
    if (lap < 0.0f) {
        lap += duration;
    }
    // Odd laps run backwards. With a duration of 2 and position 1.25, s is 2.5 and lap 0.5;
    // floor(1.25) is 1, so the result is 0.5 before the end.
    if (instance.loop() == Loop::pingPong && static_cast<long long>(std::floor(s / duration)) % 2 != 0) {
        return animation.endTime() - lap;
    }
    return lap + animation.startTime();
}

// Booleans become 0 or 1 so that one float per link can hold the last pushed value. The record
// must be a NestedBool or a NestedNumber, as everything else is cast to the latter.
float storedValue(const Core& record) {
    if (record.is<NestedBool>()) {
        return record.as<NestedBool>()->nestedValue() ? 1.0f : 0.0f;
    }
    return record.as<NestedNumber>()->nestedValue();
}
} // namespace

NestedArtboard::NestedArtboard() = default;
// Destroying the players needs the complete NestedPlayer type, which this file includes.
NestedArtboard::~NestedArtboard() = default;

void NestedArtboard::nest(std::unique_ptr<ArtboardInstance> instance) {
    // The players go first because their machines and animations come from the instance that the
    // next line replaces.
    m_players.clear();
    m_instance = std::move(instance);
    // A layout size that arrives before the first step is applied directly, and one held for the
    // previous instance is dropped.
    m_instanceCurrent = true;
    m_hasPendingSize = false;
    if (m_instance) {
        m_instance->frameOrigin(false);
        m_instance->host(this);
        applyOriginOverride();
        buildPlayers();
    }
}

// The first ComponentOrigin child wins; without one the instance keeps its own origin. m_instance
// must not be null. Repeating this in each advanceNested() carries later changes of the record
// over.
void NestedArtboard::applyOriginOverride() {
    for (Component* child : children()) {
        if (child->is<ComponentOrigin>()) {
            const auto* origin = child->as<ComponentOrigin>();
            m_instance->originX(origin->originX());
            m_instance->originY(origin->originY());
            return;
        }
    }
}

void NestedArtboard::buildPlayers() {
    for (Component* child : children()) {
        auto player = std::make_unique<NestedPlayer>();
        player->host = this;
        player->record = child;
        if (child->is<NestedStateMachine>()) {
            player->machine = m_instance->stateMachineAt(child->as<NestedStateMachine>()->animationId());
            if (player->machine != nullptr) {
                player->machine->hostedBy(this);
                for (Component* input : child->as<NestedStateMachine>()->children()) {
                    if (input->is<NestedBool>() || input->is<NestedNumber>()) {
                        // The value is only noted here; the forced push at the end of this method
                        // delivers it.
                        player->inputs.push_back({input, storedValue(*input)});
                    }
                }
            }
        } else if (child->is<NestedLinearAnimation>()) {
            player->animation = m_instance->animationAt(child->as<NestedLinearAnimation>()->animationId());
        }
        // A child that is no animation record, or whose animation id finds nothing, gets no
        // player.
        if (player->machine != nullptr || player->animation != nullptr) {
            m_players.push_back(std::move(player));
        }
    }
    // The host file's stored values override the nested machines' defaults.
    pushInputValues(true);
}

// Matches the record's parent to the player built from it; null when that parent has no running
// machine.
SMIInput* NestedArtboard::nestedInput(const NestedInput& record) const {
    const Component* owner = record.parent();
    for (const auto& player : m_players) {
        if (player->record == owner && player->machine != nullptr) {
            return player->machine->input(record.inputId());
        }
    }
    return nullptr;
}

void NestedArtboard::pushInputValues(bool force) {
    for (auto& player : m_players) {
        for (NestedPlayer::InputLink& link : player->inputs) {
            const float value = storedValue(*link.record);
            // Compared with the last pushed value, not with the machine's current one, so a value
            // changed inside the machine stands until the stored record changes.
            if (!force && value == link.pushed) {
                continue;
            }
            link.pushed = value;
            SMIInput* input = nestedInput(*link.record->as<NestedInput>());
            // The type of the machine's input decides how the float is read. A null input fails
            // both casts and is skipped.
            if (auto* boolean = dynamic_cast<SMIBool*>(input)) {
                boolean->value(value != 0.0f);
            } else if (auto* number = dynamic_cast<SMINumber*>(input)) {
                number->value(value);
            }
        }
    }
}

// Returns true when another step is wanted. The order matters: inputs are pushed before the
// machines run, so this step's transitions see them, and the instance is updated after its players
// have written to it.
bool NestedArtboard::advanceNested(float seconds, uint32_t flags, bool collapsed, float hostOpacity, float heldOpacity) {
    if (m_instance == nullptr) {
        return false;
    }
    applyOriginOverride();
    // A size held back at the host's last update arrives with this step.
    if (m_hasPendingSize) {
        m_hasPendingSize = false;
        m_instance->width(m_pendingWidth);
        m_instance->height(m_pendingHeight);
    }
    // Set before the early returns, so while collapsed or paused a new layout size is applied at
    // once.
    m_instanceCurrent = true;
    if (collapsed || isPaused()) {
        m_instance->hostOpacity(heldOpacity);
        return false;
    }
    const bool newFrame = (flags & AdvanceFlag::NewFrame) != 0;
    // A negative speed counts as 1, while 0 stops local time.
    float local = seconds * (speed() >= 0.0f ? speed() : 1.0f);
    if (quantize() >= 0.0f) {
        const float step = 1.0f / quantize();
        m_quantizeTime += local;
        // Only whole steps are released and the rest is kept: with quantize 4 the step is 0.25, so
        // 0.6 gathered gives local 0.5 and leaves 0.1. Exactly one step is not yet enough.
        if (m_quantizeTime > step) {
            local = std::floor(m_quantizeTime / step) * step;
            m_quantizeTime -= local;
        } else {
            // Passes that are not a new frame go on with zero time, so machines can still change
            // state.
            local = 0.0f;
            if (newFrame) {
                // Nothing moves until a whole step has gathered.
                m_instance->hostOpacity(heldOpacity);
                return true;
            }
        }
    }
    pushInputValues(false);
    bool keepGoing = false;
    for (auto& player : m_players) {
        if (player->machine != nullptr) {
            StateMachineInstance& machine = *player->machine;
            if (newFrame || local != 0.0f) {
                // The call stands left of the ||, so it runs even when an earlier player has
                // already set keepGoing.
                keepGoing = machine.advance(local, true) || keepGoing;
            } else if (machine.tryChangeState()) {
                machine.advance(0.0f, false);
                keepGoing = true;
            }
            continue;
        }
        LinearAnimationInstance& animation = *player->animation;
        if (player->record->is<NestedSimpleAnimation>()) {
            const auto* simple = player->record->as<NestedSimpleAnimation>();
            if (simple->isPlaying()) {
                keepGoing = animation.advance(local * simple->speed()) || keepGoing;
            }
            // Applied even when not playing, so a stopped animation still holds its pose.
            if (simple->mix() != 0.0f) {
                animation.apply(simple->mix());
            }
        } else if (player->record->is<NestedRemapAnimation>()) {
            const auto* remap = player->record->as<NestedRemapAnimation>();
            // The time comes from the record alone; local plays no part and keepGoing is left as
            // it is.
            animation.time(remappedTime(animation, remap->time()));
            if (remap->mix() != 0.0f) {
                animation.apply(remap->mix());
            }
        }
    }
    // An instance that its players changed in this step (a frame of its own
    // timeline, a solo switching) takes its host's opacity at once; one with
    // nothing of its own to update keeps the held opacity, which reaches its
    // content one step later. Checked before the opacity is set, which is
    // update work too.
    m_instance->hostOpacity(m_instance->hasUpdateWork() ? hostOpacity : heldOpacity);
    // The nested instance is not the root of this step, so that flag is removed before the others
    // are passed on.
    keepGoing = m_instance->advanceTime(local, flags & ~AdvanceFlag::IsRoot) || keepGoing;
    // Whether the host's coming update brings the instance up to date: only
    // one with work of its own now takes a new laid-out size at once.
    m_instanceCurrent = m_instance->hasUpdateWork();
    // Runs after m_instanceCurrent has been read, and stands first so that keepGoing cannot skip
    // it.
    return m_instance->updatePass(false) || keepGoing;
}

void NestedArtboard::layoutSize(float width, float height) {
    if (m_instance == nullptr) {
        return;
    }
    // Only the latest held size survives; an earlier one is overwritten.
    if (!m_instanceCurrent) {
        m_hasPendingSize = true;
        m_pendingWidth = width;
        m_pendingHeight = height;
        return;
    }
    m_hasPendingSize = false;
    // An unchanged size costs no update pass.
    if (m_instance->width() == width && m_instance->height() == height) {
        return;
    }
    m_instance->width(width);
    m_instance->height(height);
    // The host's update is where the instance is brought up to date.
    m_instance->updatePass(false);
}

} // namespace rive
