#include "rive/animation/state_machine_instance.hpp"

namespace rive {

StateMachineInstance::StateMachineInstance(const StateMachine* machine, ArtboardInstance* instance)
    : m_machine(machine), m_artboard(instance) {}

StateMachineInstance::~StateMachineInstance() = default;

} // namespace rive
