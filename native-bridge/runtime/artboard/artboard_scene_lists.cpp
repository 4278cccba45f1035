// The artboard's side of component lists: laying out again when a list's
// items change, placing each item's artboard (and its copies on the further
// repeats of an infinite scroll), drawing the items.
#include "artboard/artboard_scene.hpp"

#include "rive/artboard.hpp"
#include "rive/artboard_component_list.hpp"
#include "rive/artboard_instance.hpp"
#include "paint/contour_measure.hpp"
#include "rive/generated/constraints/list_follow_path_constraint_base.hpp"
#include "rive/constraints/scroll_constraint.hpp"
#include "rive/math/aabb.hpp"

#include <algorithm>
#include <cmath>
#include <memory>

namespace rive {

bool ArtboardScene::syncComponentLists() {
    const std::vector<ArtboardComponentList*>& lists = m_artboard.componentLists();
    if (lists.empty()) {
        return false;
    }
    m_listVersions.resize(lists.size(), 0);
    bool changed = false;
    for (size_t i = 0; i < lists.size(); ++i) {
        if (m_listVersions[i] != lists[i]->itemsVersion()) {
            m_listVersions[i] = lists[i]->itemsVersion();
            changed = true;
        }
    }
    if (changed && m_layout != nullptr) {
        // Items are layout nodes: the tree is made again around them.
        auto rebuilt = std::make_unique<ArtboardLayout>(m_artboard);
        rebuilt->carryOver(*m_layout);
        m_layout = std::move(rebuilt);
    }
    return changed;
}

namespace {
const ListFollowPathConstraint* followPath(const ArtboardComponentList& list) {
    for (const Component* child : list.children()) {
        if (child->is<ListFollowPathConstraint>() && child->as<ListFollowPathConstraint>()->strength() != 0.0f) {
            return child->as<ListFollowPathConstraint>();
        }
    }
    return nullptr;
}

// A distance along a path as a fraction: whole turns wrap, and a whole
// non-zero number of turns ends at the very end.
float wrapFraction(float d) {
    if (!std::isfinite(d)) {
        return 0.0f;
    }
    float f = std::fmod(d, 1.0f);
    if (f < 0.0f) {
        f += 1.0f;
    }
    return f == 0.0f && d != 0.0f ? 1.0f : f;
}

} // namespace

AABB worldBox(const Mat2D& world, float left, float top, float right, float bottom) {
    const Vec2D corners[] = {world * Vec2D(left, top), world * Vec2D(right, top), world * Vec2D(right, bottom),
                             world * Vec2D(left, bottom)};
    AABB box(corners[0].x, corners[0].y, corners[0].x, corners[0].y);
    for (const Vec2D& c : corners) {
        box.minX = std::min(box.minX, c.x);
        box.minY = std::min(box.minY, c.y);
        box.maxX = std::max(box.maxX, c.x);
        box.maxY = std::max(box.maxY, c.y);
    }
    return box;
}

void ArtboardScene::placeListItems() {
    for (ArtboardComponentList* list : m_artboard.componentLists()) {
        const uint32_t id = idOf(list);
        if (id >= m_world.size()) {
            continue;
        }
        const Component* parent = list->parent();
        const uint32_t parentId = parent != nullptr ? idOf(parent) : static_cast<uint32_t>(-1);
        // A virtualised list shows the items that meet its scroll viewport
        // (the layout around the scrolled content).
        bool virtualized = false;
        AABB view;
        if (list->virtualizingScroll() != nullptr && parent->parent() != nullptr) {
            const uint32_t viewportId = idOf(parent->parent());
            Vec2D size;
            if (viewportId < m_world.size() && layoutSize(viewportId, size)) {
                view = worldBox(m_world[viewportId], 0.0f, 0.0f, size.x, size.y);
                virtualized = true;
            }
        }
        // Items spread along a path from distance to distanceEnd, moved on
        // by distanceOffset (fractions of the path's length).
        const ListFollowPathConstraint* follow = followPath(*list);
        std::unique_ptr<ContourMeasure> path;
        if (follow != nullptr) {
            const Core* target = m_artboard.resolve(follow->targetId());
            const uint32_t targetId = target != nullptr && target->is<Component>() ? transformId(target->as<Component>())
                                                                                   : static_cast<uint32_t>(-1);
            RawPath outline;
            if (targetId < m_world.size() && !m_collapsed[targetId] && worldOutline(targetId, outline)) {
                path = std::make_unique<ContourMeasure>(outline);
            }
        }
        for (size_t i = 0; i < list->itemCount(); ++i) {
            if (!list->hasArtboard(i)) {
                continue;
            }
            const Vec2D size = list->itemSize(i);
            const Vec2D origin = list->itemOrigin(i);
            const LayoutBox* box = m_layout != nullptr ? m_layout->itemBox(id, i) : nullptr;
            if (box != nullptr && parentId < m_world.size()) {
                // The box's corner is the artboard's; its content's origin
                // sits at the artboard's origin inside it.
                const Vec2D corner = parentId == 0 ? rootCorner() : Vec2D();
                list->itemTransform(i, m_world[parentId] * Mat2D::fromTranslate(corner.x + box->left + size.x * origin.x,
                                                                                corner.y + box->top + size.y * origin.y));
            } else {
                // Outside layout an item sits at its artboard's own x, y.
                const ArtboardInstance* artboard = list->itemArtboard(i);
                list->itemTransform(i, m_world[id] * Mat2D::fromTranslate(artboard != nullptr ? artboard->x() : 0.0f,
                                                                          artboard != nullptr ? artboard->y() : 0.0f));
            }
            if (path != nullptr && path->totalLength() > 0.0f) {
                placeOnPath(*list, i, *follow, *path);
            }
            placeOnRepeat(*list, i);
            if (virtualized) {
                const AABB bounds = worldBox(list->itemTransform(i), -size.x * origin.x, -size.y * origin.y,
                                             size.x * (1.0f - origin.x), size.y * (1.0f - origin.y));
                list->realize(i, boxesMeet(bounds, view));
            } else {
                // A list marked virtualised without a viewport to measure
                // shows every item.
                list->realize(i, true);
            }
        }
        placeRepeatCopies(*list);
    }
}

void ArtboardScene::placeOnPath(ArtboardComponentList& list, size_t index, const ListFollowPathConstraint& follow,
                                const ContourMeasure& path) {
    const size_t count = list.itemCount();
    const float share = count > 1 ? static_cast<float>(index) / static_cast<float>(count - 1) : 0.0f;
    const float d = wrapFraction(follow.distance() + (follow.distanceEnd() - follow.distance()) * share +
                                 follow.distanceOffset());
    Vec2D position, tangent;
    if (!path.pointAt(d * path.totalLength(), position, tangent)) {
        return;
    }
    Mat2D placed = follow.orient() ? Mat2D::fromRotation(std::atan2(tangent.y, tangent.x)) : Mat2D();
    placed[4] = position.x;
    placed[5] = position.y;
    list.itemTransform(index, placed);
}

void ArtboardScene::drawList(Renderer& renderer, const DrawItem& item) {
    auto* list = item.drawable->as<ArtboardComponentList>();
    for (const ArtboardComponentList::Shown& shown : list->shownBackToFront()) {
        renderer.save();
        renderer.transform(*shown.transform);
        shown.artboard->draw(&renderer);
        renderer.restore();
    }
}

} // namespace rive
