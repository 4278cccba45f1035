#pragma once

#include "state_instance.hpp"

#include <cstdint>
#include <memory>
#include <vector>

namespace rive {

class ArtboardInstance;
class LayerState;
class StateMachineInstance;
class StateMachineLayer;
class StateTransition;

// The running copy of one layer: current state, the state it cross-fades
// from, and the active transition.
class StateMachineLayerInstance {
public:
    StateMachineLayerInstance(const StateMachineLayer* layer, ArtboardInstance* artboard,
                              StateMachineInstance& machine);

    // One layer step; true while the layer keeps going.
    bool advance(float seconds);
    // One state-change attempt (no time passes); true when a transition was taken.
    bool tryChangeState();
    // Back to the entry state.
    void reset();
    const LayerState* currentState() const { return m_current != nullptr ? m_current->state() : nullptr; }
    // Whether the state changed since the last clearStateChanged.
    bool stateChanged() const { return m_stateChanged; }
    void clearStateChanged() { m_stateChanged = false; }

private:
    enum class Allowed { no, waitingForExit, yes };
    Allowed evaluate(const StateTransition& transition) const;
    bool conditionHolds(const Core& condition) const;
    bool tryStateTransitions(const LayerState* from);
    void takeTransition(const StateTransition& transition);
    void changeState(const LayerState* state);
    float mixTime(const StateInstance* from) const;
    void updateMix(float seconds);
    void apply();
    void takeResetSnapshot();
    // A draw in [0, 1): the file's random source, else the layer's own
    // generator.
    float nextRandom();

    const StateMachineLayer* m_layer;
    ArtboardInstance* m_artboard;
    StateMachineInstance& m_machine;
    std::unique_ptr<StateInstance> m_current;
    std::unique_ptr<StateInstance> m_from;
    const StateTransition* m_transition = nullptr;
    bool m_transitionCompleted = false;
    float m_mix = 1.0f;
    float m_mixFrom = 1.0f;
    bool m_holdFrom = false;
    bool m_waitingForExit = false;
    const LinearAnimation* m_holdAnimation = nullptr;
    float m_holdTime = 0.0f;
    struct Snapshot {
        Core* object;
        uint32_t key;
        bool isColor;
        float value;
    };
    std::vector<Snapshot> m_resetSnapshot;
    uint32_t m_randomState = 1;
    bool m_stateChanged = false;
};

} // namespace rive
