/*
 * Places a node under the pointer or moves it along with it. Pointer positions are artboard
 * coordinates, so they go through the inverse of the parent's world transform first.
 */
#include "animation/listener_align_target.hpp"

#include "rive/artboard_instance.hpp"
#include "rive/generated/animation/listener_align_target_base.hpp"
#include "rive/generated/node_base.hpp"
#include "rive/math/mat2d.hpp"

namespace rive {

void alignTarget(ArtboardInstance* artboard, const ListenerAlignTarget& action, float x, float y, float previousX,
                 float previousY) {
    Core* object = artboard != nullptr ? artboard->resolve(action.targetId()) : nullptr;
    if (object == nullptr || !object->is<Node>()) {
        return;
    }
    auto* node = object->as<Node>();
    Mat2D parentWorld;
    if (node->parent() != nullptr && !artboard->worldTransform(node->parent(), parentWorld)) {
        // Without a usable parent transform, artboard space serves as parent space.
        parentWorld = Mat2D();
    }
    Mat2D inverse;
    if (!parentWorld.invert(&inverse)) {
        // A parent scaled to zero has no inverse, so the node stays put.
        return;
    }
    const Vec2D position = inverse * Vec2D(x, y);
    if (!action.preserveOffset()) {
        node->x(position.x);
        node->y(position.y);
        return;
    }
    const Vec2D previous = inverse * Vec2D(previousX, previousY);
    // Subtracting two converted points cancels the parent's translation, leaving only the
    // movement.
    node->x(node->x() + position.x - previous.x);
    node->y(node->y() + position.y - previous.y);
}

} // namespace rive
