/*
 * Makes playable animations and state machines for one artboard instance: each factory looks up a
 * definition by index or name and wraps it, together with this artboard, in a new object the
 * caller owns, or returns null when the lookup finds nothing.
 */
#include "rive/artboard_instance.hpp"

#include "rive/animation/linear_animation_instance.hpp"
#include "rive/animation/state_machine_instance.hpp"
#include "rive/file.hpp"

namespace rive {

ArtboardInstance::ArtboardInstance() { m_isInstance = true; }
ArtboardInstance::~ArtboardInstance() = default;

// The artboard must not be null, as its file is read at once. The counted reference in m_fileRef
// keeps that file alive while this instance holds it.
void ArtboardInstance::source(const Artboard* artboard) {
    m_source = artboard;
    file(artboard->file());
    m_fileRef = ref_rcp(artboard->file());
}

std::unique_ptr<LinearAnimationInstance> ArtboardInstance::animationAt(size_t index) {
    LinearAnimation* definition = animation(index);
    return definition != nullptr ? std::make_unique<LinearAnimationInstance>(definition, this) : nullptr;
}

std::unique_ptr<LinearAnimationInstance> ArtboardInstance::animationNamed(const std::string& name) {
    LinearAnimation* definition = animation(name);
    return definition != nullptr ? std::make_unique<LinearAnimationInstance>(definition, this) : nullptr;
}

std::unique_ptr<StateMachineInstance> ArtboardInstance::stateMachineAt(size_t index) {
    StateMachine* definition = stateMachine(index);
    return definition != nullptr ? std::make_unique<StateMachineInstance>(definition, this) : nullptr;
}

std::unique_ptr<StateMachineInstance> ArtboardInstance::stateMachineNamed(const std::string& name) {
    StateMachine* definition = stateMachine(name);
    return definition != nullptr ? std::make_unique<StateMachineInstance>(definition, this) : nullptr;
}

std::unique_ptr<StateMachineInstance> ArtboardInstance::defaultStateMachine() {
    const int index = defaultStateMachineIndex();
    // A negative index means there is no default, and is caught before the cast: -1 as a size_t
    // would become the largest index.
    return index < 0 ? nullptr : stateMachineAt(static_cast<size_t>(index));
}

} // namespace rive
