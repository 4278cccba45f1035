// What binds read from a node's computed properties: where it sits and how
// big it is after the last update pass. Root values are in the space of the
// top-level artboard: a node of a nested artboard is placed through its
// hosts (a nested layout that reports where a node sits on the whole screen,
// for a sibling of its host to follow). They are views of the artboard's
// state, never stored in the node nor written by a bind.
#include "artboard/artboard_scene.hpp"
#include "rive/artboard.hpp"
#include "rive/generated/node_base.hpp"
#include "rive/nested_artboard.hpp"

namespace rive {

namespace {
// Nesting is bounded when instances are made; this only guards the walk.
constexpr size_t kMaxHostDepth = 256;
} // namespace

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
        case NodeBase::computedRootXPropertyKey:
        case NodeBase::computedRootYPropertyKey: {
            const Mat2D root = rootPlacement() * world;
            out = key == NodeBase::computedRootXPropertyKey ? root[4] : root[5];
            return true;
        }
        case NodeBase::computedWorldXPropertyKey:
            out = world[4];
            return true;
        default:
            out = world[5];
            return true;
    }
}

Mat2D Artboard::rootPlacement() const {
    // Each host draws its instance at the host's world, turned and scaled by
    // the instance's own rotation and scale; the hosts' worlds are those of
    // their last update pass (reading them never runs a pass of the host).
    Mat2D placement;
    const Artboard* at = this;
    for (size_t depth = 0; at->m_host != nullptr && depth < kMaxHostDepth; ++depth) {
        const Artboard* hostBoard = at->m_host->artboard();
        if (hostBoard == nullptr || hostBoard->m_scene == nullptr) {
            break;
        }
        const ArtboardScene& hostScene = *hostBoard->m_scene;
        const uint32_t id = hostScene.idOf(at->m_host);
        if (!hostScene.hasWorld(id)) {
            break;
        }
        if (at->rotation() != 0.0f || at->scaleX() != 1.0f || at->scaleY() != 1.0f) {
            placement = Mat2D::compose(0.0f, 0.0f, at->rotation(), at->scaleX(), at->scaleY()) * placement;
        }
        placement = hostScene.world(id) * placement;
        at = hostBoard;
    }
    return placement;
}

} // namespace rive
