#pragma once

#include "rive/generated/artboard_component_list_base.hpp"
#include "rive/math/mat2d.hpp"
#include "rive/math/vec2d.hpp"
#include "rive/refcnt.hpp"

#include <cmath>
#include <memory>
#include <vector>

namespace rive {

class Artboard;
class ArtboardInstance;
class DataContext;
class File;
class ScrollConstraint;
class StateMachineInstance;
class ViewModel;
class ViewModelInstance;

// Draws one artboard per item of the view-model list its listSource is bound
// to. Each item gets an instance of the artboard its view model maps to (the
// list's ArtboardListMapRule children first, else the first artboard of the
// file made for that view model), bound to the item's own view-model
// instance with the host's context above it, and played by that artboard's
// default state machine. Inside a layout the items are laid out as children
// of the list's layout parent; elsewhere each sits at its artboard's bound
// x, y (the x, y saved with an artboard is its place in the editor, left
// out). Items are drawn by their draw index (drawOrder).
class ArtboardComponentList : public ArtboardComponentListBase {
public:
    struct Item {
        rcp<ViewModelInstance> viewModel;
        const Artboard* chosen = nullptr;           // null: no artboard for the item's view model
        std::unique_ptr<ArtboardInstance> artboard; // null also while virtualised away
        std::unique_ptr<StateMachineInstance> machine;
        const Core* source = nullptr; // the list-item record (or null for generated items)
    };

    ArtboardComponentList();
    ~ArtboardComponentList() override;

    // The items, in list order (those without an artboard included).
    const std::vector<Item>& items() const { return m_items; }
    size_t itemCount() const { return m_items.size(); }
    ArtboardInstance* itemArtboard(size_t index) const;
    // Whether the item has an artboard to show (realised or not), and its
    // size (the instance's, else its artboard's).
    bool hasArtboard(size_t index) const { return index < m_items.size() && m_items[index].chosen != nullptr; }
    Vec2D itemSize(size_t index) const;
    Vec2D itemOrigin(size_t index) const;
    // Virtualised lists keep instances only for the items in view: an item
    // is made when it first comes into view, one that leaves is dropped,
    // one that comes back starts afresh. Other lists make every item's
    // instance with the item.
    void realize(size_t index, bool inView);
    // The scroll constraint on the list's layout parent that virtualises
    // it, or null.
    const ScrollConstraint* virtualizingScroll() const;
    StateMachineInstance* itemMachine(size_t index) const;
    // Item indices back to front: by the number each item's view model
    // marks as its draw index (lowest first, 0 without one), list order
    // among equals.
    std::vector<size_t> drawOrder() const;
    // Bumped whenever the items were rebuilt (layout rebuilds its nodes).
    uint32_t itemsVersion() const { return m_version; }

    // Follows the host's data context: when the bound list (or the number a
    // list converter makes one from) changed, items still in it keep their
    // instances and the others are made or dropped; a new context makes
    // every item afresh. True when the items changed.
    bool syncItems(const std::shared_ptr<DataContext>& context);
    // One time step of every item's machine and artboard (AdvanceFlag bits;
    // a collapsed list does nothing). True while anything keeps going.
    bool advanceItems(float seconds, uint32_t flags, bool collapsed, float hostOpacity);

    // Where an item's artboard sits in the list's parent space (set by the
    // host's update pass from layout, or its own x, y).
    const Mat2D& itemTransform(size_t index) const { return m_transforms[index]; }
    void itemTransform(size_t index, const Mat2D& transform) { m_transforms[index] = transform; }

    // An infinite scroll over content shorter than its viewport shows the
    // content on several repeats: each item's own instance sits on the first
    // and a copy of it on each further repeat in view. A copy is an instance
    // of its own, with its own machine, bound to the item's view model: what
    // the data says shows on every copy, while a hover or press stays with
    // the copy under the pointer. The host's update pass names the copies it
    // wants between beginCopies and endCopies (repeat by repeat, in list
    // order); a copy asked for again by item and repeat keeps its instance,
    // the others are dropped. Copies beyond kMaxCopies, or beyond the
    // objects they may clone, are not made.
    struct Copy {
        size_t item = 0;
        int32_t stepX = 0, stepY = 0; // whole content lengths from the item
        uint32_t repeat = 0;          // order of the repeat, nearest first
        Mat2D transform;
        std::unique_ptr<ArtboardInstance> artboard;
        std::unique_ptr<StateMachineInstance> machine;
    };
    static constexpr size_t kMaxCopies = 512;
    void beginCopies();
    // False once no more copies can be made this pass.
    bool showCopy(size_t item, int32_t stepX, int32_t stepY, uint32_t repeat, const Mat2D& transform);
    void endCopies();
    const std::vector<Copy>& copies() const { return m_copies; }
    // The item went round by whole content lengths (turnsX, turnsY) onto
    // another repeat. Where it has copies, instances stay with the places
    // they are drawn at: the copy on the repeat the item moved onto becomes
    // the item's own instance, the others are renumbered, and the place the
    // item left keeps its instance as a copy (the item starts afresh where
    // nothing was shown). Without copies the item keeps its instance.
    void wentRound(size_t item, int32_t turnsX, int32_t turnsY);
    // Where the item sat in its viewport at the last placement on a repeat
    // (NaN before the first).
    Vec2D lastLead(size_t item) const { return item < m_leads.size() ? m_leads[item] : Vec2D(NAN, NAN); }
    void lastLead(size_t item, Vec2D lead) {
        if (item < m_leads.size()) {
            m_leads[item] = lead;
        }
    }

    // Everything the list shows, back to front: by draw index, then repeat
    // (the items' own instances first), then list order. Drawing and
    // pointer events both follow it.
    struct Shown {
        size_t item = 0;
        ArtboardInstance* artboard = nullptr;
        StateMachineInstance* machine = nullptr;
        const Mat2D* transform = nullptr;
    };
    std::vector<Shown> shownBackToFront() const;

private:
    const File* file() const;
    const Artboard* artboardFor(const ViewModelInstance& instance) const;
    void makeArtboard(Item& item);
    // An instance of the item's artboard bound to its view model, and its machine.
    bool instantiate(const Item& item, std::unique_ptr<ArtboardInstance>& artboard,
                     std::unique_ptr<StateMachineInstance>& machine);
    // One item the bound list asks for: its list record (null for items
    // made from a number), view model and the instance it copies.
    struct Wanted {
        const Core* source = nullptr;
        const ViewModel* model = nullptr;
        const ViewModelInstance* made = nullptr;
    };
    void rebuild(const std::vector<Wanted>& wanted);

    std::vector<Item> m_items;
    std::vector<Mat2D> m_transforms;
    std::vector<Copy> m_copies;
    std::vector<Vec2D> m_leads;
    std::vector<Copy> m_staleCopies; // between beginCopies and endCopies
    size_t m_copyObjects = 0;
    std::vector<const void*> m_signature; // what the items were built from
    std::shared_ptr<DataContext> m_context;
    uint32_t m_version = 0;
};

} // namespace rive
