#pragma once

#include "rive/generated/component_base.hpp"

#include <cstdint>

namespace rive {

class Artboard;
class ContainerComponent;

// What a property change leaves stale; the update pass clears it.
namespace ComponentDirt {
constexpr uint32_t None = 0;
constexpr uint32_t Transform = 1u << 0;  // local matrix inputs
constexpr uint32_t Path = 1u << 1;       // vertices, parametric sizes, path flags
constexpr uint32_t Paint = 1u << 2;      // colours, gradients, stroke settings, effects
constexpr uint32_t Opacity = 1u << 3;    // render opacity inputs
constexpr uint32_t DrawOrder = 1u << 4;  // draw targets and placements
constexpr uint32_t Other = 1u << 5;      // read at draw time, nothing to rebuild
} // namespace ComponentDirt

// The dirt a change of this property causes (Other for unknown keys).
uint32_t dirtForProperty(uint16_t propertyKey);

// An artboard object with a name and a parent (resolved from parentId).
class Component : public ComponentBase {
public:
    ContainerComponent* parent() const { return m_parent; }
    Artboard* artboard() const { return m_artboard; }

    // Set while an artboard links its objects.
    void parent(ContainerComponent* value) { m_parent = value; }
    void artboard(Artboard* value) { m_artboard = value; }

    uint32_t dirt() const { return m_dirt; }
    // Also tells the artboard, whose update pass looks for dirt only then.
    void addDirt(uint32_t value);
    void clearDirt() { m_dirt = ComponentDirt::None; }

protected:
    // Called by every generated setter after a value changed.
    void propertyChanged(uint16_t propertyKey);

private:
    ContainerComponent* m_parent = nullptr;
    Artboard* m_artboard = nullptr;
    uint32_t m_dirt = ComponentDirt::None;
};

} // namespace rive
