#pragma once

#include "rive/generated/container_component_base.hpp"

#include <vector>

namespace rive {

// A component that other components name as their parent. Children are kept
// in artboard object order.
class ContainerComponent : public ContainerComponentBase {
public:
    const std::vector<Component*>& children() const { return m_children; }
    void addChild(Component* child) { m_children.push_back(child); }

    // Calls fn for each child; stops early when fn returns false.
    template <typename Fn> void forEachChild(Fn&& fn) const {
        for (Component* child : m_children) {
            if (!fn(child)) {
                return;
            }
        }
    }

private:
    std::vector<Component*> m_children;
};

} // namespace rive
