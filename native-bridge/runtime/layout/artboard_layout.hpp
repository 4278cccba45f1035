#pragma once

#include "layout/layout_engine.hpp"

#include <cstdint>
#include <unordered_map>
#include <memory>
#include <vector>

namespace rive {

class Artboard;
class ArtboardComponentList;
class Core;

// The layout of one artboard: its layout components (the artboard itself as
// the root), nested artboard layouts and layout participants, read from
// their styles into a LayoutTree. The artboard's update pass calls update()
// and reads each object's box to place it.
class ArtboardLayout {
public:
    explicit ArtboardLayout(const Artboard& artboard);
    ~ArtboardLayout();

    bool empty() const { return m_objectOfNode.size() <= 1; }
    // Reads the current style values and lays out again; true when any box
    // moved or changed size.
    bool update();
    // The size the artboard's content takes within the given constraints,
    // on the sides its own style hugs; the other sides keep the artboard's
    // size. Nothing is placed.
    Vec2D measureContent(float width, LayoutMeasureMode widthMode, float height, LayoutMeasureMode heightMode);
    // Moves boxes whose layout animates its changes on by elapsed seconds;
    // true when any box moved.
    bool advance(float elapsedSeconds);
    // Takes over the shown boxes and running motions of a layout of the same
    // artboard made before its component lists changed: objects and list
    // items (by index) found in both carry on; new ones take their first box
    // at once.
    void carryOver(const ArtboardLayout& previous);
    // The laid-out box of an object, relative to its layout parent's box, or
    // null when the object takes no part in layout.
    const LayoutBox* box(uint32_t id) const {
        return id < m_nodeOfObject.size() && m_nodeOfObject[id] >= 0 ? &m_boxes[static_cast<size_t>(m_nodeOfObject[id])]
                                                                      : nullptr;
    }
    // True when the object's box is laid out by a parent layout (its own
    // position is then the box's).
    bool placedByParent(uint32_t id) const {
        return id < m_nodeOfObject.size() && m_nodeOfObject[id] > 0 && m_parentNode[static_cast<size_t>(m_nodeOfObject[id])] >= 0;
    }
    // True when the object's box is laid out by the artboard itself (the box
    // is then relative to the artboard's top-left corner, not its origin).
    bool placedByRoot(uint32_t id) const {
        return id < m_nodeOfObject.size() && m_nodeOfObject[id] > 0 && m_parentNode[static_cast<size_t>(m_nodeOfObject[id])] == 0;
    }
    // The box of a component list's item (relative to the list's layout
    // parent), or null when the item takes no part in layout.
    const LayoutBox* itemBox(uint32_t listId, size_t index) const;
    // Lays an object out at a length along one side whatever its style says
    // (a scroll bar's thumb sized by its scroll); NaN gives the side back to
    // the style. True when the length changed; the next update uses it.
    bool fixLength(uint32_t id, bool horizontal, float length);
    // A layout component hidden by display none.
    bool hidden(uint32_t id) const;
    // Object ids of every node, the artboard first.
    const std::vector<uint32_t>& objects() const { return m_objectOfNode; }
    LayoutTree& tree() { return m_tree; }

private:
    void addNode(uint32_t id, int parentNode);
    // Component list items under a layout are its children, in list order.
    void addListItems(uint32_t listId, const ArtboardComponentList& list, int parentNode);
    bool itemStyle(size_t node, LayoutStyle& style) const;
    // The style with the fixed lengths applied.
    LayoutStyle styleOf(size_t node) const;
    LayoutStyle ownStyleOf(size_t node) const;
    const Core* ownAnimationStyle(size_t node) const;
    void resolveAnimationStyles();

    struct Motion {
        LayoutBox from, to, pending;
        float elapsed = 0.0f;
        float duration = 0.0f; // the style's time as of the last step
        bool active = false;
        // The pending box was found by a pass that followed no step of time.
        bool untimed = false;
    };
    std::vector<Motion> m_motion; // node -> transition of an animated box
    // node -> has a box that a step of time has seen (else a new box is
    // taken at once)
    std::vector<uint8_t> m_placed;
    // The last advance was a step of time (not a zero-time settle).
    bool m_timedStep = true;
    // node -> the style that eases its changes (its own or an ancestor's), or null
    std::vector<const Core*> m_animation;
    bool m_laidOut = false;

    const Artboard& m_artboard;
    LayoutTree m_tree;
    std::vector<int> m_nodeOfObject;      // object id -> node, or -1
    std::vector<uint32_t> m_objectOfNode; // node -> object id
    std::vector<int> m_parentNode;        // node -> parent node, or -1 for roots
    std::vector<LayoutBox> m_boxes;       // node -> box after the last update
    std::vector<Vec2D> m_fixedLength;     // node -> fixed width and height, NaN where the style sizes it
    struct ItemNode {
        const ArtboardComponentList* list = nullptr;
        size_t index = 0;
    };
    std::vector<ItemNode> m_itemOfNode;                           // node -> list item (list null: none)
    std::unordered_map<uint32_t, std::vector<int>> m_itemNodes; // list id -> node per item, or -1
    // Texts, nested artboard layouts and shape-only layouts measure their
    // content through these.
    std::vector<std::unique_ptr<LayoutMeasurable>> m_measures;
};

} // namespace rive
