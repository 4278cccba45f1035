// The artboard's side of scrolling: the geometry each scroll constraint
// reads before its content moves, the length of thumbs that size
// themselves, the physics step, and the repeats of an infinite scroll's list
// items.
#include "artboard/artboard_scene.hpp"

#include "constraints/constraint_solver.hpp"

#include "rive/artboard.hpp"
#include "rive/artboard_component_list.hpp"
#include "rive/constraints/scroll_constraint.hpp"
#include "rive/container_component.hpp"
#include "rive/generated/constraints/scrolling/scroll_bar_constraint_base.hpp"

#include <cmath>

namespace rive {

namespace {
// The scroll constraint that moves a content layout, or null.
ScrollConstraint* scrollOfContent(const Component* content) {
    if (content == nullptr || !content->is<ContainerComponent>()) {
        return nullptr;
    }
    for (Component* child : content->as<ContainerComponent>()->children()) {
        if (child->is<ScrollConstraint>()) {
            return child->as<ScrollConstraint>();
        }
    }
    return nullptr;
}
} // namespace

void ArtboardScene::measureScrolls() {
    if (!m_scrollsFound) {
        m_scrollsFound = true;
        for (Core* object : m_objects) {
            if (object != nullptr && object->is<ScrollConstraint>()) {
                m_scrolls.push_back(object->as<ScrollConstraint>());
            }
            if (object != nullptr && object->is<ScrollBarConstraint>()) {
                m_scrollBars.push_back(object->as<ScrollBarConstraint>());
            }
        }
    }
    for (ScrollConstraint* scroll : m_scrolls) {
        const Component* content = scroll->parent();
        const Component* viewport = content != nullptr ? content->parent() : nullptr;
        ScrollMetrics metrics;
        if (viewport == nullptr || !layoutSize(idOf(content), metrics.content) ||
            !layoutSize(idOf(viewport), metrics.viewport)) {
            continue;
        }
        // Children start where layout put them in the content's box; a
        // component list's items count as children, in list order.
        for (const Component* child : content->as<ContainerComponent>()->children()) {
            const uint32_t childId = idOf(child);
            if (child->is<ArtboardComponentList>()) {
                for (size_t i = 0; i < child->as<ArtboardComponentList>()->itemCount(); ++i) {
                    if (const LayoutBox* box = m_layout->itemBox(childId, i)) {
                        metrics.startsX.push_back(box->left);
                        metrics.startsY.push_back(box->top);
                    }
                }
            } else if (const LayoutBox* box = m_layout->box(childId)) {
                if (!m_layout->hidden(childId)) {
                    metrics.startsX.push_back(box->left);
                    metrics.startsY.push_back(box->top);
                }
            }
        }
        scroll->measured(metrics);
    }
}

bool ArtboardScene::sizeScrollThumbs() {
    bool resized = false;
    for (const ScrollBarConstraint* bar : m_scrollBars) {
        // The thumb is the bar's layout, its track the thumb's parent.
        const Component* thumb = bar->parent();
        const Component* track = thumb != nullptr ? thumb->parent() : nullptr;
        Vec2D trackSize;
        if (track == nullptr || !layoutSize(idOf(track), trackSize)) {
            continue;
        }
        for (int axis : {ScrollConstraint::kAxisX, ScrollConstraint::kAxisY}) {
            float length = NAN;
            if (bar->strength() == 0.0f || !scrollBarAutoLength(*bar, trackSize, axis, length)) {
                length = NAN; // the thumb's own style sizes it
            }
            resized = m_layout->fixLength(idOf(thumb), axis == ScrollConstraint::kAxisX, length) || resized;
        }
    }
    return resized;
}

bool ArtboardScene::advanceScrolls(float elapsedSeconds) {
    bool moving = false;
    for (ScrollConstraint* scroll : m_scrolls) {
        moving = scroll->advanceScroll(elapsedSeconds) || moving;
    }
    return moving;
}

void ArtboardScene::placeOnRepeat(ArtboardComponentList& list, size_t index) {
    const Component* content = list.parent();
    const ScrollConstraint* scroll = scrollOfContent(content);
    if (scroll == nullptr || !scroll->infinite() || !scroll->hasMetrics() || content->parent() == nullptr) {
        return;
    }
    const uint32_t viewportId = idOf(content->parent());
    Mat2D inverse;
    if (viewportId >= m_world.size() || !m_world[viewportId].invert(&inverse)) {
        return;
    }
    // In the viewport's space: the item's leading edge goes onto the repeat
    // of the content that starts at most one item before the viewport.
    const Vec2D size = list.itemSize(index);
    const Vec2D origin = list.itemOrigin(index);
    const Mat2D& placed = list.itemTransform(index);
    const Vec2D at = inverse * Vec2D(placed[4], placed[5]);
    Vec2D shift;
    for (int axis : {ScrollConstraint::kAxisX, ScrollConstraint::kAxisY}) {
        const float length = axis == ScrollConstraint::kAxisX ? scroll->metrics().content.x : scroll->metrics().content.y;
        if (!scroll->scrollsAlong(axis) || !(length > 0.0f)) {
            continue;
        }
        const float extent = axis == ScrollConstraint::kAxisX ? size.x : size.y;
        const float lead = (axis == ScrollConstraint::kAxisX ? at.x - size.x * origin.x : at.y - size.y * origin.y);
        const float repeats = std::floor((lead + extent) / length);
        if (std::isfinite(repeats) && repeats != 0.0f) {
            (axis == ScrollConstraint::kAxisX ? shift.x : shift.y) = -repeats * length;
        }
    }
    if (shift != Vec2D()) {
        list.itemTransform(index, m_world[viewportId] * Mat2D::fromTranslate(shift.x, shift.y) * inverse * placed);
    }
}

} // namespace rive
