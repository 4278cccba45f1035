#pragma once

#include "rive/animation/linear_animation_instance.hpp"
#include "rive/animation/state_machine_instance.hpp"

#include <memory>
#include <vector>

namespace rive {

class Core;
class NestedArtboard;

// What one nested-animation record of a nested artboard plays on the
// nested artboard's instance: a state machine or a linear animation.
struct NestedPlayer {
    NestedArtboard* host = nullptr;
    const Core* record = nullptr;
    std::unique_ptr<StateMachineInstance> machine;
    std::unique_ptr<LinearAnimationInstance> animation;
    // The NestedBool/NestedNumber children and the value last pushed for each.
    struct InputLink {
        Core* record = nullptr;
        float pushed = 0.0f;
    };
    std::vector<InputLink> inputs;
};

} // namespace rive
