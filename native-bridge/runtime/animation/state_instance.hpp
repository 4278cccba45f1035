#pragma once

#include "rive/animation/linear_animation_instance.hpp"

#include <memory>
#include <vector>

namespace rive {

class ArtboardInstance;
class LayerState;
class StateMachineInstance;
class StateTransition;

// The running copy of one layer state.
class StateInstance {
public:
    explicit StateInstance(const LayerState* state) : m_state(state) {}
    virtual ~StateInstance() = default;

    const LayerState* state() const { return m_state; }
    virtual void advance(float seconds, StateMachineInstance& machine) {
        (void)seconds;
        (void)machine;
    }
    virtual void apply(float mix) const { (void)mix; }
    virtual bool keepGoing() const { return false; }
    virtual float spilledTime() const { return 0.0f; }
    virtual void clearSpilledTime() {}
    // The animation whose playhead measures the exit time of transition.
    virtual LinearAnimationInstance* exitAnimation(const StateTransition& transition) {
        (void)transition;
        return nullptr;
    }

    // A fresh instance for any kind of state (null state: inert).
    static std::unique_ptr<StateInstance> make(const LayerState* state, ArtboardInstance* artboard,
                                               StateMachineInstance& machine);

private:
    const LayerState* m_state;
};

// An animation state: one linear animation advanced by its speed.
class AnimationStateInstance : public StateInstance {
public:
    AnimationStateInstance(const LayerState* state, const LinearAnimation* animation, ArtboardInstance* artboard,
                           float speed);
    void advance(float seconds, StateMachineInstance& machine) override;
    void apply(float mix) const override { m_instance.apply(mix); }
    bool keepGoing() const override { return m_keepGoing; }
    float spilledTime() const override { return m_instance.spilledTime(); }
    void clearSpilledTime() override { m_instance.clearSpilledTime(); }
    LinearAnimationInstance* exitAnimation(const StateTransition&) override { return &m_instance; }
    LinearAnimationInstance& animationInstance() { return m_instance; }

private:
    LinearAnimationInstance m_instance;
    float m_speed;
    bool m_keepGoing = true;
};

// Blend states: several animations, each at its own mix.
class BlendStateInstance : public StateInstance {
public:
    BlendStateInstance(const LayerState* state, ArtboardInstance* artboard, StateMachineInstance& machine);
    void advance(float seconds, StateMachineInstance& machine) override;
    void apply(float mix) const override;
    bool keepGoing() const override { return true; }
    LinearAnimationInstance* exitAnimation(const StateTransition& transition) override;

private:
    struct Blended {
        const Core* record;
        std::unique_ptr<LinearAnimationInstance> instance;
        float mix = 0.0f;
    };
    void updateOneDimensional(float value);
    void updateDirect(StateMachineInstance& machine);
    void writeResetSnapshot() const;

    std::vector<Blended> m_blended;
    struct Snapshot {
        Core* object;
        uint32_t key;
        bool isColor;
        float value;
        uint32_t color;
    };
    std::vector<Snapshot> m_reset;
};

} // namespace rive
