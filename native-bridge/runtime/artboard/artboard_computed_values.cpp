// What binds read from a node's computed properties: where it sits and how
// big it is after the last update pass. They are views of the artboard's
// state, never stored in the node nor written by a bind.
#include "artboard/artboard_scene.hpp"
#include "rive/artboard.hpp"
#include "rive/generated/node_base.hpp"

namespace rive {

bool isComputedNodeKey(uint16_t key) {
    switch (key) {
        case NodeBase::computedLocalXPropertyKey:
        case NodeBase::computedLocalYPropertyKey:
        case NodeBase::computedWorldXPropertyKey:
        case NodeBase::computedWorldYPropertyKey:
        case NodeBase::computedRootXPropertyKey:
        case NodeBase::computedRootYPropertyKey:
        case NodeBase::computedWidthPropertyKey:
        case NodeBase::computedHeightPropertyKey:
            return true;
        default:
            return false;
    }
}

bool Artboard::computedValue(const Core* component, uint16_t key, float& out) {
    if (component == nullptr || !component->is<Node>() || !isComputedNodeKey(key)) {
        return false;
    }
    const uint32_t id = idOf(component);
    ArtboardScene* s = scene();
    if (!s->hasWorld(id)) {
        return false;
    }
    const Mat2D& world = s->world(id);
    switch (key) {
        case NodeBase::computedLocalXPropertyKey:
        case NodeBase::computedLocalYPropertyKey: {
            Mat2D inverse;
            const Mat2D local = s->parentWorld(id).invert(&inverse) ? inverse * world : world;
            out = key == NodeBase::computedLocalXPropertyKey ? local[4] : local[5];
            return true;
        }
        case NodeBase::computedWidthPropertyKey:
        case NodeBase::computedHeightPropertyKey: {
            Vec2D size;
            s->computedSize(id, size);
            out = key == NodeBase::computedWidthPropertyKey ? size.x : size.y;
            return true;
        }
        case NodeBase::computedWorldXPropertyKey:
        case NodeBase::computedRootXPropertyKey:
            // The root position of a nested artboard's node is given in its
            // own artboard's space: the host chain is not known here.
            out = world[4];
            return true;
        default:
            out = world[5];
            return true;
    }
}

} // namespace rive
