// Dragging scrolls with the pointer: a press inside an interactive scroll's
// viewport grips it, and the content follows once the pointer moved past the
// scroll's threshold; a release hands the drag's velocity to the physics. A
// press on a scroll bar's thumb drags the thumb along its track, which
// scrolls the content by the same share.
#include "rive/animation/state_machine_instance.hpp"

#include "constraints/constraint_solver.hpp"
#include "rive/artboard_instance.hpp"
#include "rive/constraints/scroll_constraint.hpp"
#include "rive/container_component.hpp"
#include "rive/generated/constraints/scrolling/scroll_bar_constraint_base.hpp"
#include "rive/generated/node_base.hpp"
#include "rive/math/mat2d.hpp"

#include <algorithm>

namespace rive {

namespace {
// Counts the component itself plus its ancestors, so null gives 0 and a root gives 1. The cap of
// 4096 ends the walk even if the parent links form a loop.
size_t depthOf(const Component* component) {
    size_t depth = 0;
    for (const Component* at = component; at != nullptr && depth < 4096; at = at->parent()) {
        ++depth;
    }
    return depth;
}

float along(Vec2D v, int axis) { return axis == ScrollConstraint::kAxisX ? v.x : v.y; }

// The axis a bar's thumb is dragged along.
int barAxis(const ScrollBarConstraint& bar) {
    return bar.directionValue() == 0 ? ScrollConstraint::kAxisX : ScrollConstraint::kAxisY;
}
} // namespace

// Rebuilds the list from nothing, so a press in progress is forgotten. The grips keep plain
// pointers into the artboard's objects and must be rebuilt if those objects are replaced.
void StateMachineInstance::buildScrollGrips() {
    m_scrollGrips.clear();
    for (Core* object : m_artboard->objects()) {
        if (object == nullptr) {
            continue;
        }
        ScrollGrip grip;
        if (object->is<ScrollConstraint>()) {
            grip.scroll = object->as<ScrollConstraint>();
            // The constraint sits on the content it moves; the content's parent is the viewport
            // that takes the press.
            const Component* content = grip.scroll->parent();
            grip.area = content != nullptr ? content->parent() : nullptr;
        } else if (object->is<ScrollBarConstraint>()) {
            grip.bar = object->as<ScrollBarConstraint>();
            grip.scroll = scrollOfBar(*grip.bar);
            // A bar constraint sits on the thumb, so the thumb is the grip's area and the thumb's
            // parent is the track.
            grip.area = grip.bar->parent();
        }
        // Grips lacking either pointer are dropped here, which is why dragScrolls uses scroll and
        // area without testing them.
        if (grip.scroll != nullptr && grip.area != nullptr) {
            m_scrollGrips.push_back(grip);
        }
    }
    // Bars above the content they scroll; an inner scroll before its outer.
    std::stable_sort(m_scrollGrips.begin(), m_scrollGrips.end(), [](const ScrollGrip& a, const ScrollGrip& b) {
        if ((a.bar != nullptr) != (b.bar != nullptr)) {
            return a.bar != nullptr;
        }
        // A deeper area sorts first. Equal depths keep object order because the sort is stable, so
        // the choice between siblings does not vary between builds.
        return depthOf(a.area) > depthOf(b.area);
    });
}

HitResult StateMachineInstance::dragScrolls(PointerKind kind, float x, float y, float seconds) {
    if (m_artboard == nullptr || m_scrollGrips.empty()) {
        return HitResult::none;
    }
    toArtboardSpace(x, y);
    // The point in the space a grip measures its drag in.
    auto localPoint = [&](const ScrollGrip& grip, Vec2D& out) {
        // The thumb itself moves during a drag, so its drag is measured in the track's space; in
        // the thumb's own space the moving origin would distort the distance. A viewport does not
        // move with its content and can serve directly.
        const Component* space = grip.bar != nullptr ? grip.area->parent() : grip.area;
        Mat2D world, inverse;
        if (space == nullptr || !m_artboard->worldTransform(space, world) || !world.invert(&inverse)) {
            return false;
        }
        out = inverse * Vec2D(x, y);
        return true;
    };
    auto layoutSizeOf = [&](const Component* component, Vec2D& out) {
        return m_artboard->computedValue(component, NodeBase::computedWidthPropertyKey, out.x) &&
               m_artboard->computedValue(component, NodeBase::computedHeightPropertyKey, out.y);
    };
    HitResult result = HitResult::none;
    switch (kind) {
        case PointerKind::down:
            for (ScrollGrip& grip : m_scrollGrips) {
                Vec2D local;
                // Written for every grip, so a press left from earlier is cleared as well. Several
                // grips can be pressed at once, such as nested scrolls; the first move that counts
                // as a drag decides between them.
                grip.pressed = grip.scroll->interactive() && !m_artboard->collapsed(grip.area) &&
                               m_artboard->hitTest(grip.area, x, y) && localPoint(grip, local);
                if (!grip.pressed) {
                    continue;
                }
                grip.pressPoint = local;
                if (grip.bar == nullptr) {
                    grip.scroll->pressed(local);
                } else {
                    const int axis = barAxis(*grip.bar);
                    const float span = grip.scroll->range(axis);
                    // Offsets run negative as the content scrolls: an offset of -50 over a range
                    // of 200 gives 0.25. With no range the fraction is 0, which avoids the
                    // division.
                    grip.pressFraction = span > 0.0f ? -grip.scroll->offset(axis) / span : 0.0f;
                    grip.scroll->hold(true);
                }
            }
            break;
        case PointerKind::move: {
            const ScrollGrip* dragging = nullptr;
            for (ScrollGrip& grip : m_scrollGrips) {
                Vec2D local;
                if (!grip.pressed || !localPoint(grip, local)) {
                    continue;
                }
                if (grip.bar == nullptr) {
                    // Grips are asked in sorted order and the first that reports a drag wins, so
                    // an inner scroll goes before its outer one. A press still below its threshold
                    // lets the next grip try.
                    if (grip.scroll->dragged(local, seconds)) {
                        dragging = &grip;
                        result = HitResult::hit;
                        break;
                    }
                    continue;
                }
                // The thumb travels the track less its own length.
                Vec2D thumb, track;
                if (!layoutSizeOf(grip.area, thumb) || !layoutSizeOf(grip.area->parent(), track)) {
                    continue;
                }
                const int axis = barAxis(*grip.bar);
                float length = 0.0f, position = 0.0f;
                if (!scrollBarGeometry(*grip.bar, thumb, track, axis, length, position)) {
                    continue;
                }
                // With a track of 200 and a thumb of 50 the travel is 150, so moving the pointer
                // by 30 adds 0.2 to the fraction taken at the press.
                const float travel = along(track, axis) - length;
                // A thumb as long as its track has nowhere to go, and dividing by the travel would
                // be meaningless. The grip still claims the drag below, so content under the bar
                // does not start scrolling.
                if (travel > 0.0f) {
                    const float moved = along(local - grip.pressPoint, axis);
                    grip.scroll->scrollToFraction(axis, grip.pressFraction + moved / travel);
                    result = HitResult::hit;
                }
                dragging = &grip;
                break;
            }
            if (dragging != nullptr) {
                // One drag at a time: the others let go without a fling.
                for (ScrollGrip& grip : m_scrollGrips) {
                    // Pressed bars are left alone: they were put on hold at the press, and the
                    // release branch undoes that hold only for grips still marked as pressed.
                    if (&grip != dragging && grip.pressed && grip.bar == nullptr) {
                        grip.pressed = false;
                        grip.scroll->cancelPress();
                    }
                }
            }
            break;
        }
        case PointerKind::up:
        case PointerKind::exit:
            for (ScrollGrip& grip : m_scrollGrips) {
                if (!grip.pressed) {
                    continue;
                }
                grip.pressed = false;
                if (grip.bar != nullptr) {
                    grip.scroll->hold(false);
                } else {
                    // Asked before released() is called, because the answer concerns the drag that
                    // is ending. A press that never became a drag leaves the result at none.
                    if (grip.scroll->isDragging()) {
                        result = HitResult::hit;
                    }
                    grip.scroll->released();
                }
            }
            break;
    }
    return result;
}

} // namespace rive
