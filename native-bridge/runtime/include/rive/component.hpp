#pragma once

#include "rive/generated/component_base.hpp"

namespace rive {

class Artboard;
class ContainerComponent;

// An artboard object with a name and a parent (resolved from parentId).
class Component : public ComponentBase {
public:
    ContainerComponent* parent() const { return m_parent; }
    Artboard* artboard() const { return m_artboard; }

    // Set while an artboard links its objects.
    void parent(ContainerComponent* value) { m_parent = value; }
    void artboard(Artboard* value) { m_artboard = value; }

private:
    ContainerComponent* m_parent = nullptr;
    Artboard* m_artboard = nullptr;
};

} // namespace rive
