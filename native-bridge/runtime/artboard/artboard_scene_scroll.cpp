// The artboard's side of scrolling: the geometry each scroll constraint
// reads before its content moves, the length of thumbs that size
// themselves, the physics step, and the repeats of an infinite scroll's list
// items (moved onto the repeat in view, and copied onto the further repeats
// a viewport longer than its content shows).
#include "artboard/artboard_scene.hpp"

#include "constraints/constraint_solver.hpp"

#include "rive/artboard.hpp"
#include "rive/artboard_component_list.hpp"
#include "rive/constraints/scroll_constraint.hpp"
#include "rive/container_component.hpp"
#include "rive/generated/constraints/scrolling/scroll_bar_constraint_base.hpp"
#include "rive/math/aabb.hpp"

#include <algorithm>
#include <cmath>

namespace rive {

namespace {
// Repeats one list shows at most, its items' own included: a tiny content in
// a large viewport would otherwise ask for thousands. Past the cap the
// repeats farthest from the viewport's leading edge stay empty.
constexpr uint32_t kMaxRepeats = 64;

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
    // An item moves smoothly with the scroll until it goes round: a jump of
    // about a whole length since the last placement.
    const Vec2D lead = inverse * Vec2D(list.itemTransform(index)[4], list.itemTransform(index)[5]);
    const Vec2D last = list.lastLead(index);
    const Vec2D length = scroll->metrics().content;
    auto turns = [](float from, float to, float along) {
        const float n = along > 0.0f ? std::round((to - from) / along) : 0.0f;
        return std::isfinite(n) && std::abs(n) <= 1.0f ? static_cast<int32_t>(n) : 0;
    };
    list.wentRound(index, scroll->scrollsAlong(ScrollConstraint::kAxisX) ? turns(last.x, lead.x, length.x) : 0,
                   scroll->scrollsAlong(ScrollConstraint::kAxisY) ? turns(last.y, lead.y, length.y) : 0);
    list.lastLead(index, lead);
}

void ArtboardScene::placeRepeatCopies(ArtboardComponentList& list) {
    list.beginCopies();
    const Component* content = list.parent();
    const ScrollConstraint* scroll = scrollOfContent(content);
    const uint32_t viewportId =
        scroll != nullptr && content->parent() != nullptr ? idOf(content->parent()) : static_cast<uint32_t>(-1);
    Vec2D viewSize;
    Mat2D inverse;
    if (scroll == nullptr || !scroll->infinite() || !scroll->hasMetrics() || viewportId >= m_world.size() ||
        !layoutSize(viewportId, viewSize) || !m_world[viewportId].invert(&inverse)) {
        list.endCopies();
        return;
    }
    const Mat2D& viewport = m_world[viewportId];
    const AABB view(0.0f, 0.0f, viewSize.x, viewSize.y);
    const Vec2D length = scroll->metrics().content;
    // Each item sits on the repeat that ends within the viewport's first
    // content length; further repeats follow one length apart up to the
    // viewport's far edge.
    auto reach = [&](int axis) -> uint32_t {
        const float along = axis == ScrollConstraint::kAxisX ? length.x : length.y;
        const float seen = axis == ScrollConstraint::kAxisX ? viewSize.x : viewSize.y;
        if (!scroll->scrollsAlong(axis) || !(along > 0.0f) || !std::isfinite(seen / along)) {
            return 0;
        }
        return static_cast<uint32_t>(std::min<float>(std::ceil(seen / along) + 1.0f, kMaxRepeats));
    };
    const uint32_t reachX = reach(ScrollConstraint::kAxisX);
    const uint32_t reachY = reach(ScrollConstraint::kAxisY);
    // Nearest repeats first: ring by ring out from the items' own.
    uint32_t repeat = 0;
    for (uint32_t ring = 1; ring <= std::max(reachX, reachY) && repeat + 1 < kMaxRepeats; ++ring) {
        for (uint32_t sy = 0; sy <= std::min(ring, reachY); ++sy) {
            for (uint32_t sx = 0; sx <= std::min(ring, reachX); ++sx) {
                if (std::max(sx, sy) != ring || repeat + 1 >= kMaxRepeats) {
                    continue;
                }
                ++repeat;
                const Mat2D shift =
                    viewport * Mat2D::fromTranslate(static_cast<float>(sx) * length.x, static_cast<float>(sy) * length.y) *
                    inverse;
                for (size_t i = 0; i < list.itemCount(); ++i) {
                    if (!list.hasArtboard(i)) {
                        continue;
                    }
                    const Mat2D placed = shift * list.itemTransform(i);
                    const Vec2D size = list.itemSize(i);
                    const Vec2D origin = list.itemOrigin(i);
                    // In the viewport's space the copy sits where the item
                    // does, moved by whole content lengths.
                    const Mat2D local = inverse * placed;
                    const AABB box = worldBox(local, -size.x * origin.x, -size.y * origin.y,
                                              size.x * (1.0f - origin.x), size.y * (1.0f - origin.y));
                    if (!boxesMeet(box, view)) {
                        continue;
                    }
                    if (!list.showCopy(i, static_cast<int32_t>(sx), static_cast<int32_t>(sy), repeat, placed)) {
                        list.endCopies();
                        return;
                    }
                }
            }
        }
    }
    list.endCopies();
}

} // namespace rive
