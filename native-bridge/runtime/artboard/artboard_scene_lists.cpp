// The artboard's side of component lists: laying out again when a list's
// items change, placing each item's artboard, drawing the items.
#include "artboard/artboard_scene.hpp"

#include "rive/artboard.hpp"
#include "rive/artboard_component_list.hpp"
#include "rive/artboard_instance.hpp"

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
        m_layout = std::make_unique<ArtboardLayout>(m_artboard);
    }
    return changed;
}

void ArtboardScene::placeListItems() {
    for (ArtboardComponentList* list : m_artboard.componentLists()) {
        const uint32_t id = idOf(list);
        if (id >= m_world.size()) {
            continue;
        }
        const Component* parent = list->parent();
        const uint32_t parentId = parent != nullptr ? idOf(parent) : static_cast<uint32_t>(-1);
        for (size_t i = 0; i < list->itemCount(); ++i) {
            const ArtboardInstance* artboard = list->itemArtboard(i);
            if (artboard == nullptr) {
                continue;
            }
            const LayoutBox* box = m_layout != nullptr ? m_layout->itemBox(id, i) : nullptr;
            if (box != nullptr && parentId < m_world.size()) {
                // The box's corner is the artboard's; its content's origin
                // sits at the artboard's origin inside it.
                list->itemTransform(i, m_world[parentId] *
                                           Mat2D::fromTranslate(box->left + artboard->width() * artboard->originX(),
                                                                box->top + artboard->height() * artboard->originY()));
            } else {
                // Outside layout an item sits at its artboard's own x, y.
                list->itemTransform(i, m_world[id] * Mat2D::fromTranslate(artboard->x(), artboard->y()));
            }
        }
    }
}

void ArtboardScene::drawList(Renderer& renderer, const DrawItem& item) {
    auto* list = item.drawable->as<ArtboardComponentList>();
    for (size_t i = 0; i < list->itemCount(); ++i) {
        ArtboardInstance* artboard = list->itemArtboard(i);
        if (artboard == nullptr) {
            continue;
        }
        renderer.save();
        renderer.transform(list->itemTransform(i));
        artboard->draw(&renderer);
        renderer.restore();
    }
}

} // namespace rive
