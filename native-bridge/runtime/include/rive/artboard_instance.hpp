#pragma once

#include "rive/artboard.hpp"

#include <memory>
#include <vector>

namespace rive {

class LinearAnimationInstance;
class StateMachineInstance;

// A playable copy of a source artboard: its own component objects (same ids),
// shared animations, state machines, assets and view models.
class ArtboardInstance : public Artboard {
public:
    ArtboardInstance();
    ~ArtboardInstance() override;

    std::unique_ptr<LinearAnimationInstance> animationAt(size_t index);
    std::unique_ptr<LinearAnimationInstance> animationNamed(const std::string& name);
    std::unique_ptr<StateMachineInstance> stateMachineAt(size_t index);
    std::unique_ptr<StateMachineInstance> stateMachineNamed(const std::string& name);
    // The default state machine (see defaultStateMachineIndex), or null.
    std::unique_ptr<StateMachineInstance> defaultStateMachine();

    const Artboard* source() const { return m_source; }

    // Instancing: the source it copies (keeps the file alive) and the copies
    // of the source's objects it owns.
    void source(const Artboard* artboard);
    void adoptObject(std::unique_ptr<Core> object) { m_ownedObjects.push_back(std::move(object)); }

private:
    const Artboard* m_source = nullptr;
    rcp<File> m_fileRef; // keeps the shared definitions alive
    std::vector<std::unique_ptr<Core>> m_ownedObjects;
};

} // namespace rive
