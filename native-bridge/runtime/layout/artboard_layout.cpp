/*
 * Mirrors an artboard's components as a tree of layout nodes, computes a box for each node and
 * eases box changes over time. The constructor builds the nodes, update() styles them, computes
 * the tree and stores the boxes, and advance() moves the boxes that have an animation style. Node
 * numbers index a set of parallel arrays and the tree alike, and a parent's number is below its
 * children's, which the styling passes depend on. measureContent() is a second way in, by which a
 * nested artboard that hugs its content is sized from inside its host's layout. carryOver() hands
 * boxes and motions from one layout of an artboard to the next.
 */
#include "layout/artboard_layout.hpp"

#include "layout/text_measure_cache.hpp"
#include "shapes/outline_bounds.hpp"
#include "shapes/path_outline.hpp"
#include "rive/animation/interpolator.hpp"
#include "rive/artboard.hpp"
#include "rive/artboard_component_list.hpp"
#include "rive/constraints/scroll_constraint.hpp"
#include "rive/generated/layout/grid_item_placement_base.hpp"
#include "rive/generated/layout/grid_track_base.hpp"
#include "rive/generated/layout/layout_component_style_base.hpp"
#include "rive/generated/layout/layout_participant_base.hpp"
#include "rive/generated/layout_component_base.hpp"
#include "rive/nested_artboard.hpp"
#include "rive/text/text.hpp"
#include "rive/generated/nested_artboard_layout_base.hpp"
#include "rive/generated/shapes/parametric_path_base.hpp"
#include "rive/generated/shapes/points_common_path_base.hpp"
#include "rive/generated/shapes/shape_base.hpp"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace rive {

namespace {

// Scale types other than these two take the fixed size in applySide.
constexpr uint32_t kScaleFill = 1;
constexpr uint32_t kScaleHug = 2;

// Compares exactly, with no tolerance, so even the smallest difference counts as a new layout.
bool sameBox(const LayoutBox& a, const LayoutBox& b) {
    return a.left == b.left && a.top == b.top && a.width == b.width && a.height == b.height;
}

// Code 3 drops the number: valueOf(12, 3) is automatic, not 12. An unlisted code gives the default
// LayoutValue, which styleOf also uses to say that a side has no bound.
LayoutValue valueOf(float value, uint32_t units) {
    switch (units) {
        case 1: return LayoutValue::points(value);
        case 2: return LayoutValue::percent(value);
        case 3: return LayoutValue::automatic();
        default: return LayoutValue();
    }
}

// Anything other than 1 and 2 falls to start, so an unexpected code still gives a usable
// alignment.
LayoutAlign alignOf(uint32_t third) {
    return third == 1 ? LayoutAlign::center : third == 2 ? LayoutAlign::end : LayoutAlign::start;
}

// The two switches number their units differently: code 1 is points for the minimum but automatic
// for the maximum, and points there is code 2. An unlisted maximum keeps the default of
// GridTrackSize.
GridTrackSize trackOf(const GridTrack& track) {
    GridTrackSize size;
    switch (track.trackType()) {
        case 1: size.min = LayoutValue::points(track.trackValue()); break;
        case 2: size.min = LayoutValue::percent(track.trackValue()); break;
        case 3: size.min = LayoutValue::fraction(track.trackValue()); break;
        default: size.min = LayoutValue::automatic(); break;
    }
    switch (track.trackMaxType()) {
        case 1: size.max = LayoutValue::automatic(); break;
        case 2: size.max = LayoutValue::points(track.trackMaxValue()); break;
        case 3: size.max = LayoutValue::percent(track.trackMaxValue()); break;
        case 4: size.max = LayoutValue::fraction(track.trackMaxValue()); break;
        default: break;
    }
    return size;
}

// Whether a layout sizes its width to its content.
bool hugsWidth(const Component* component) {
    // Callers pass a parent that may be null. A component outside an artboard, or a style id that
    // resolves to something else, also counts as not hugging.
    if (component == nullptr || !component->is<LayoutComponent>() || component->artboard() == nullptr) {
        return false;
    }
    const Core* style = component->artboard()->resolve(component->as<LayoutComponent>()->styleId());
    return style != nullptr && style->is<LayoutComponentStyle>() &&
           style->as<LayoutComponentStyle>()->layoutWidthScaleType() == kScaleHug;
}

// An object that is not a layout itself joins one through a LayoutParticipant child, which carries
// its sizing. The first such child wins; null means the object has none.
const LayoutParticipant* participantOf(const Core* object) {
    if (object == nullptr || !object->is<ContainerComponent>()) {
        return nullptr;
    }
    for (const Component* child : object->as<ContainerComponent>()->children()) {
        if (child->is<LayoutParticipant>()) {
            return child->as<LayoutParticipant>();
        }
    }
    return nullptr;
}

// The sizing of one side of an item: fixed (points or percent), fill (grow
// along the parent's main axis, stretch across it) or hug (content).
void applySide(LayoutStyle& item, bool horizontal, const LayoutStyle* parent, uint32_t scaleType, LayoutValue fixed,
               float weight) {
    LayoutValue& side = horizontal ? item.width : item.height;
    // Without a parent the direction counts as a row. For a width in a column parent, horizontal
    // is true and parentRow false, so the width lies across the main axis and fill becomes stretch
    // rather than grow.
    const bool parentRow = parent == nullptr || parent->flexDirection == FlexDirection::row ||
                           parent->flexDirection == FlexDirection::rowReverse;
    const bool mainAxis = horizontal == parentRow;
    // This test has to come before the general fill case, which would set grow factors that only a
    // flex parent uses.
    if (scaleType == kScaleFill && parent != nullptr && parent->kind != LayoutKind::flex) {
        // Grid and stack areas: fill stretches over the area.
        side = LayoutValue::automatic();
        (horizontal ? item.justifySelf : item.alignSelf) = LayoutAlign::stretch;
    } else if (scaleType == kScaleFill) {
        side = LayoutValue::automatic();
        if (mainAxis) {
            // A negative or non-finite weight becomes 0. With a basis of 0 the flexbox rules share
            // the free length by weight alone: weights 1 and 3 in 400 free points give 100 and
            // 300.
            item.flexGrow = std::isfinite(weight) ? std::max(0.0f, weight) : 0.0f;
            item.flexShrink = 1.0f;
            item.flexBasis = LayoutValue::points(0.0f);
        } else {
            item.alignSelf = LayoutAlign::stretch;
        }
    } else if (scaleType == kScaleHug) {
        side = LayoutValue::automatic();
    } else {
        side = fixed;
    }
}

// A viewport: content moved by a scroll constraint may outgrow it.
bool holdsScrolledContent(const ContainerComponent& layout) {
    // The constraint is a child of the content it moves, so the viewport is two levels above it
    // and both levels have to be searched.
    for (const Component* child : layout.children()) {
        if (!child->is<LayoutComponent>()) {
            continue;
        }
        for (const Component* grandChild : child->as<ContainerComponent>()->children()) {
            if (grandChild->is<ScrollConstraint>()) {
                return true;
            }
        }
    }
    return false;
}

// A nested artboard layout that hugs: its size is its instance's content.
// The instance can be swapped or dropped by a bind, so it is looked up at
// every measure and its layout rebuilt when it changed.
class NestedContentMeasure : public LayoutMeasurable {
public:
    explicit NestedContentMeasure(const NestedArtboardLayout& nested) : m_nested(nested) {}
    Vec2D measureLayout(float width, LayoutMeasureMode widthMode, float height, LayoutMeasureMode heightMode) override;

private:
    // Held by reference, so the nested artboard component must outlive this measure.
    const NestedArtboardLayout& m_nested;
    // Together with m_objects this identifies what m_layout was built from. Both are compared and
    // not followed; the address of the object list also tells apart an instance whose list has
    // moved.
    const Artboard* m_instance = nullptr;
    const Core* const* m_objects = nullptr;
    std::unique_ptr<ArtboardLayout> m_layout;
};

// A layout component whose content is plain shapes (no layout items): on
// the sides it hugs, it takes the size of the largest of them. A shape's
// size is its paths' box in its own space, turned and scaled as the shape
// is: a parametric path's declared box, a path drawn point by point its
// outline's.
class ShapeContentMeasure : public LayoutMeasurable {
public:
    explicit ShapeContentMeasure(std::vector<const Shape*> shapes) : m_shapes(std::move(shapes)) {}
    // The offered width and height are ignored, as shapes do not wrap or shrink to fit. The sides
    // are taken separately: shapes of 40 x 10 and 20 x 30 measure 40 x 30.
    Vec2D measureLayout(float, LayoutMeasureMode, float, LayoutMeasureMode) override {
        Vec2D size;
        for (const Shape* shape : m_shapes) {
            const Vec2D extent = shapeExtent(*shape);
            size.x = std::max(size.x, extent.x);
            size.y = std::max(size.y, extent.y);
        }
        return size;
    }

private:
    Vec2D shapeExtent(const Shape& shape) {
        // Composed with no translation, so where the shape stands in the layout does not affect
        // its size, while its rotation and scale do.
        const Mat2D turned = Mat2D::compose(0.0f, 0.0f, shape.rotation(), shape.scaleX(), shape.scaleY());
        AABB box;
        bool any = false;
        for (const Component* child : shape.children()) {
            if (!child->is<Path>()) {
                continue;
            }
            const auto* path = child->as<Path>();
            // The outline is shared by all paths, so it has to be emptied first or the points of
            // the path before would widen this box.
            m_outline.rewind();
            if (path->is<ParametricPath>()) {
                const auto* p = path->as<ParametricPath>();
                const float w = p->width(), h = p->height();
                // The origin is a fraction of the size: a width of 100 with originX 0.5 puts the
                // left edge at -50 and the right edge at 50.
                const float left = -p->originX() * w, top = -p->originY() * h;
                m_outline.moveTo(Vec2D(left, top));
                m_outline.lineTo(Vec2D(left + w, top));
                m_outline.lineTo(Vec2D(left + w, top + h));
                m_outline.lineTo(Vec2D(left, top + h));
            } else {
                // A path that has no closed flag of its own counts as closed.
                const bool closed = !path->is<PointsCommonPath>() || path->as<PointsCommonPath>()->isClosed();
                buildOutline(pathVertices(*path), closed, m_outline);
            }
            const Mat2D local =
                turned * Mat2D::compose(path->x(), path->y(), path->rotation(), path->scaleX(), path->scaleY());
            AABB pathBox;
            // A path without bounds is left out instead of adding an empty box to the union.
            if (!outlineBounds(m_outline, local, pathBox)) {
                continue;
            }
            // The first box is taken as it is, so the default AABB does not enter the union. Boxes
            // spanning x from 10 to 20 and from 30 to 50 join to 10 to 50, a width of 40.
            box = any ? AABB(std::min(box.minX, pathBox.minX), std::min(box.minY, pathBox.minY),
                             std::max(box.maxX, pathBox.maxX), std::max(box.maxY, pathBox.maxY))
                      : pathBox;
            any = true;
        }
        if (!any) {
            return Vec2D();
        }
        const Vec2D extent(box.width(), box.height());
        // An infinite extent would win the maximum in measureLayout and size the whole layout, so
        // a non-finite side counts as 0.
        return Vec2D(std::isfinite(extent.x) ? extent.x : 0.0f, std::isfinite(extent.y) ? extent.y : 0.0f);
    }

    std::vector<const Shape*> m_shapes;
    RawPath m_outline; // reused across measures
};

std::vector<const Shape*> measuredShapesOf(const LayoutComponent& layout) {
    std::vector<const Shape*> shapes;
    for (const Component* child : layout.children()) {
        // A shape with a participant is a layout item with a node of its own, so it must not be
        // counted again as content.
        if (!child->is<Shape>() || participantOf(child) != nullptr) {
            continue;
        }
        for (const Component* path : child->as<Shape>()->children()) {
            if (path->is<Path>()) {
                shapes.push_back(child->as<Shape>());
                // One path is enough to list the shape; going on would list it once per path.
                break;
            }
        }
    }
    return shapes;
}

// Nested artboards within nested artboards measure through their own
// layouts; deeper than this they keep their artboard's size.
constexpr int kMaxNestedMeasureDepth = 8;
// Counts the nested measures now running on this thread. It is shared between the
// NestedContentMeasure objects because measureContent can come back here through an inner
// artboard. At a count of 8 the next one in answers with its artboard's own size.
thread_local int nestedMeasureDepth = 0;

} // namespace

Vec2D NestedContentMeasure::measureLayout(float width, LayoutMeasureMode widthMode, float height,
                                          LayoutMeasureMode heightMode) {
    const Artboard* instance = m_nested.artboardInstance();
    if (instance == nullptr) {
        // The cached layout refers to the instance it was built for, so it is dropped with it.
        // With m_layout null, the next instance gets a new layout whatever m_objects still holds.
        m_layout.reset();
        m_instance = nullptr;
        return Vec2D();
    }
    // Nested artboards within nested artboards measure through their own
    // layouts; deeper than this they keep their artboard's size.
    if (nestedMeasureDepth >= kMaxNestedMeasureDepth) {
        return Vec2D(instance->width(), instance->height());
    }
    const Core* const* objects = instance->objects().data();
    // Building a layout walks the whole instance, so it is kept between measures until the
    // instance or its object list is another one.
    if (m_layout == nullptr || instance != m_instance || objects != m_objects) {
        m_layout = std::make_unique<ArtboardLayout>(*instance);
        m_instance = instance;
        m_objects = objects;
    }
    ++nestedMeasureDepth;
    const Vec2D size = m_layout->measureContent(width, widthMode, height, heightMode);
    --nestedMeasureDepth;
    return size;
}

ArtboardLayout::~ArtboardLayout() = default;

ArtboardLayout::ArtboardLayout(const Artboard& artboard) : m_artboard(artboard) {
    const std::vector<Core*>& objects = artboard.objects();
    // -1 marks an object without a node; the lookups by object id test for it.
    m_nodeOfObject.assign(objects.size(), -1);
    // Parents first, without recursion: hierarchies can be as deep as the
    // file is long.
    std::unordered_map<const Core*, uint32_t> ids;
    // Components are reached by pointer but nodes are recorded by object id, so this gives the way
    // back. Empty slots in the object list are skipped.
    for (size_t i = 0; i < objects.size(); ++i) {
        if (objects[i] != nullptr) {
            ids.emplace(objects[i], static_cast<uint32_t>(i));
        }
    }
    std::vector<std::pair<const Component*, int>> pending;
    // Object 0 becomes node 0 and has no parent; measureContent relies on that node being the
    // root.
    addNode(0, -1);
    // Pushed in reverse because the stack gives back the last entry first: children A, B, C are
    // pushed as C, B, A, and A is handled with everything below it before B. Siblings thus get
    // nodes in their own order, and parents before their children.
    for (auto it = artboard.children().rbegin(); it != artboard.children().rend(); ++it) {
        pending.emplace_back(*it, 0);
    }
    while (!pending.empty()) {
        auto [component, parentNode] = pending.back();
        pending.pop_back();
        auto found = ids.find(component);
        const uint32_t id = found != ids.end() ? found->second : static_cast<uint32_t>(-1);
        // A component missing from the object list has the largest uint32_t as its id and fails
        // the first test. The second keeps a component that already has a node from getting
        // another.
        if (id >= objects.size() || m_nodeOfObject[id] >= 0) {
            continue;
        }
        // Stays -1 for a component that takes no part. Its children are queued with that -1 and
        // not with parentNode, so a layout below a plain group does not join the layout above the
        // group.
        int node = -1;
        const bool takesPart = component->is<LayoutComponent>() || component->is<NestedArtboardLayout>() ||
                               participantOf(component) != nullptr;
        // Content-measured participants (text) are leaves of their layout.
        auto* measurable = dynamic_cast<LayoutMeasurable*>(const_cast<Component*>(component));
        if (takesPart || (measurable != nullptr && parentNode >= 0)) {
            // A layout under something that is not a layout is its own root.
            addNode(id, parentNode);
            node = m_nodeOfObject[id];
            // The pointer is null for a component that cannot measure itself. The cases below may
            // set a measure again on the same node, and the later one replaces this.
            m_tree.measurable(node, measurable);
            if (component->is<Text>()) {
                // The tree is given a plain pointer while m_measures owns the object. Each measure
                // is allocated by itself, so its address holds when the vector grows.
                m_measures.push_back(std::make_unique<TextMeasureCache>(
                    *const_cast<Component*>(component)->as<Text>(), hugsWidth(component->parent())));
                m_tree.measurable(node, m_measures.back().get());
            }
            if (component->is<NestedArtboardLayout>()) {
                const auto* nested = component->as<NestedArtboardLayout>();
                // One hugging side is enough to need the measure; applySide still gives the other
                // side its own sizing.
                if (nested->instanceWidthScaleType() == kScaleHug || nested->instanceHeightScaleType() == kScaleHug) {
                    m_measures.push_back(std::make_unique<NestedContentMeasure>(*nested));
                    m_tree.measurable(node, m_measures.back().get());
                }
            }
        }
        // The items become children of the layout around the list, not of the list, which may have
        // no node at all. Outside a layout the items get no nodes.
        if (component->is<ArtboardComponentList>() && parentNode >= 0) {
            addListItems(id, *component->as<ArtboardComponentList>(), parentNode);
        }
        if (!component->is<ContainerComponent>()) {
            continue;
        }
        const auto& children = component->as<ContainerComponent>()->children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            pending.emplace_back(*it, node);
        }
    }
    // Runs after the walk because a layout is known to be a leaf only once every node has been
    // added. Node 0, the artboard itself, is left out.
    for (size_t node = 1; node < m_objectOfNode.size(); ++node) {
        const Core* object = objects[m_objectOfNode[node]];
        if (!object->is<LayoutComponent>() || !m_tree.children(static_cast<int>(node)).empty()) {
            continue;
        }
        std::vector<const Shape*> shapes = measuredShapesOf(*object->as<LayoutComponent>());
        if (!shapes.empty()) {
            m_measures.push_back(std::make_unique<ShapeContentMeasure>(std::move(shapes)));
            m_tree.measurable(static_cast<int>(node), m_measures.back().get());
        }
    }
    m_boxes.assign(m_objectOfNode.size(), LayoutBox());
    // NaN means that no length is fixed, which leaves 0 free to be a real fixed length.
    m_fixedLength.assign(m_objectOfNode.size(), Vec2D(NAN, NAN));
    m_motion.assign(m_objectOfNode.size(), Motion());
    m_placed.assign(m_objectOfNode.size(), 0);
}

Vec2D ArtboardLayout::measureContent(float width, LayoutMeasureMode widthMode, float height,
                                     LayoutMeasureMode heightMode) {
    // Ascending order matters, as styleOf reads the parent's style back from the tree. This
    // restyles the tree but leaves m_boxes and the motions alone.
    for (size_t node = 0; node < m_objectOfNode.size(); ++node) {
        m_tree.style(static_cast<int>(node)) = styleOf(node);
    }
    LayoutStyle& root = m_tree.style(0);
    const Core* found = m_artboard.resolve(m_artboard.styleId());
    const auto* s = found != nullptr && found->is<LayoutComponentStyle>() ? found->as<LayoutComponentStyle>() : nullptr;
    const bool hugWidth = s != nullptr && s->layoutWidthScaleType() == kScaleHug;
    const bool hugHeight = s != nullptr && s->layoutHeightScaleType() == kScaleHug;
    // A root is styled with its own size in points, which would hide its content's size, so a
    // hugging side is opened up after the styling pass.
    if (hugWidth) {
        root.width = LayoutValue::automatic();
    }
    if (hugHeight) {
        root.height = LayoutValue::automatic();
    }
    // The host's limits are passed on for hugging sides alone; another side is already settled by
    // the root's style.
    const Vec2D size = m_tree.measure(0, hugWidth ? width : NAN, hugWidth ? widthMode : LayoutMeasureMode::undefined,
                                      hugHeight ? height : NAN, hugHeight ? heightMode : LayoutMeasureMode::undefined);
    // For a 300 x 200 artboard that hugs its width alone, the result is the content's width by
    // 200.
    return Vec2D(hugWidth ? size.x : m_artboard.width(), hugHeight ? size.y : m_artboard.height());
}

void ArtboardLayout::addNode(uint32_t id, int parentNode) {
    // The new node's number is the array length before the push. Every array here and the tree
    // must gain exactly one entry per node, or the numbers no longer agree.
    const int node = static_cast<int>(m_objectOfNode.size());
    m_nodeOfObject[id] = node;
    m_objectOfNode.push_back(id);
    m_parentNode.push_back(parentNode);
    m_itemOfNode.push_back(ItemNode());
    m_tree.add(LayoutStyle(), parentNode);
}

void ArtboardLayout::addListItems(uint32_t listId, const ArtboardComponentList& list, int parentNode) {
    std::vector<int>& nodes = m_itemNodes[listId];
    for (size_t i = 0; i < list.itemCount(); ++i) {
        if (!list.hasArtboard(i)) {
            // The placeholder keeps positions in this list equal to item indices. If items 0 and 2
            // have artboards and the next free node is 7, the list becomes 7, -1, 8.
            nodes.push_back(-1); // no artboard: takes no space
            continue;
        }
        const int node = static_cast<int>(m_objectOfNode.size());
        nodes.push_back(node);
        // Item nodes carry the id of their list, so several nodes can share one object id. They
        // are not entered in m_nodeOfObject; itemBox finds them through m_itemNodes instead.
        m_objectOfNode.push_back(listId);
        m_parentNode.push_back(parentNode);
        m_itemOfNode.push_back({&list, i});
        m_tree.add(LayoutStyle(), parentNode);
    }
}

const LayoutBox* ArtboardLayout::itemBox(uint32_t listId, size_t index) const {
    auto found = m_itemNodes.find(listId);
    // Null covers an unknown list, an index past the items seen at construction, and an item
    // without an artboard. Otherwise the pointer leads into m_boxes, so it shows later updates and
    // is valid as long as this layout.
    if (found == m_itemNodes.end() || index >= found->second.size() || found->second[index] < 0) {
        return nullptr;
    }
    return &m_boxes[static_cast<size_t>(found->second[index])];
}

bool ArtboardLayout::itemStyle(size_t node, LayoutStyle& style) const {
    const ItemNode& item = m_itemOfNode[node];
    // False leaves the style untouched and tells ownStyleOf to go on with an ordinary object.
    if (item.list == nullptr) {
        return false;
    }
    // An item keeps its artboard's size.
    const Vec2D size = item.list->itemSize(item.index);
    style.width = LayoutValue::points(size.x);
    style.height = LayoutValue::points(size.y);
    return true;
}

bool ArtboardLayout::hidden(uint32_t id) const {
    // An object without a node is not hidden by layout. The answer comes from the last styling
    // pass and covers the object's own display setting, not that of the layouts above it.
    if (id >= m_nodeOfObject.size() || m_nodeOfObject[id] < 0) {
        return false;
    }
    return !m_tree.style(m_nodeOfObject[id]).display;
}

bool ArtboardLayout::fixLength(uint32_t id, bool horizontal, float length) {
    if (id >= m_nodeOfObject.size() || m_nodeOfObject[id] < 0) {
        return false;
    }
    float& fixed = horizontal ? m_fixedLength[static_cast<size_t>(m_nodeOfObject[id])].x
                              : m_fixedLength[static_cast<size_t>(m_nodeOfObject[id])].y;
    // A negative length becomes 0, and NaN or infinity releases the side. The new length takes
    // effect at the next styling pass.
    const float value = std::isfinite(length) ? std::max(0.0f, length) : NAN;
    // NaN is not equal to itself, so without the second test releasing a free side again would be
    // reported as a change.
    if (value == fixed || (std::isnan(value) && std::isnan(fixed))) {
        return false;
    }
    fixed = value;
    return true;
}

LayoutStyle ArtboardLayout::styleOf(size_t node) const {
    LayoutStyle style = ownStyleOf(node);
    const int parentNode = m_parentNode[node];
    // The parent must already be styled in this pass, otherwise its direction here is the one from
    // the pass before.
    const LayoutStyle* parent = parentNode >= 0 ? &m_tree.style(parentNode) : nullptr;
    const bool parentRow = parent == nullptr || parent->flexDirection == FlexDirection::row ||
                           parent->flexDirection == FlexDirection::rowReverse;
    for (const bool horizontal : {true, false}) {
        const float length = horizontal ? m_fixedLength[node].x : m_fixedLength[node].y;
        if (std::isnan(length)) {
            continue;
        }
        // Exactly this long: no bounds, and no growing or shrinking along a
        // flex parent's main axis.
        (horizontal ? style.width : style.height) = LayoutValue::points(length);
        (horizontal ? style.minWidth : style.minHeight) = LayoutValue();
        (horizontal ? style.maxWidth : style.maxHeight) = LayoutValue();
        // Only here could the parent still change the length; across the main axis the points set
        // above are enough.
        if (parent != nullptr && parent->kind == LayoutKind::flex && horizontal == parentRow) {
            style.flexGrow = 0.0f;
            style.flexShrink = 0.0f;
            style.flexBasis = LayoutValue::automatic();
        }
    }
    return style;
}

LayoutStyle ArtboardLayout::ownStyleOf(size_t node) const {
    LayoutStyle style;
    const Core* object = m_artboard.resolve(m_objectOfNode[node]);
    const int parentNode = m_parentNode[node];
    const LayoutStyle* parentStyle = parentNode >= 0 ? &m_tree.style(parentNode) : nullptr;
    // List items have to be handled first: their node resolves to the list itself, whose type says
    // nothing about the item's size.
    if (object == nullptr || itemStyle(node, style)) {
        return style;
    }
    if (object->is<LayoutComponent>()) {
        const auto* layout = object->as<LayoutComponent>();
        const Core* found = m_artboard.resolve(layout->styleId());
        const LayoutComponentStyle* s =
            found != nullptr && found->is<LayoutComponentStyle>() ? found->as<LayoutComponentStyle>() : nullptr;
        // Without a style the component is a box of its own size with default settings, and any
        // grid placement below it is not read.
        if (s == nullptr) {
            style.width = LayoutValue::points(layout->width());
            style.height = LayoutValue::points(layout->height());
            return style;
        }
        // As a container.
        style.kind = s->layoutTypeValue() == 1 ? LayoutKind::grid
                     : s->layoutTypeValue() == 2 ? LayoutKind::stack
                                                 : LayoutKind::flex;
        // The stored number is cast straight to the enum, so the order of FlexDirection must match
        // the file's codes. A number out of range falls back to a row; wrap and direction below
        // work likewise.
        style.flexDirection = s->flexDirectionValue() <= 3 ? static_cast<FlexDirection>(s->flexDirectionValue())
                                                           : FlexDirection::row;
        style.wrap = s->flexWrapValue() <= 2 ? static_cast<FlexWrap>(s->flexWrapValue()) : FlexWrap::noWrap;
        style.direction = s->directionValue() <= 2 ? static_cast<LayoutDirection>(s->directionValue())
                                                   : LayoutDirection::inherit;
        style.scrolls = s->overflowValue() == 2 || holdsScrolledContent(*layout);
        const uint32_t alignment = s->layoutAlignmentType();
        const bool row = style.flexDirection == FlexDirection::row || style.flexDirection == FlexDirection::rowReverse;
        LayoutAlign horizontal, vertical;
        // Codes 9 to 11 spread the items along the main axis and align them across it by start,
        // center or end. Code 10 in a column gives spaceBetween vertically and center
        // horizontally.
        if (alignment >= 9 && alignment <= 11) {
            horizontal = row ? LayoutAlign::spaceBetween : alignOf(alignment - 9);
            vertical = row ? alignOf(alignment - 9) : LayoutAlign::spaceBetween;
        } else {
            // Codes 0 to 8 form a 3 x 3 table read row by row. For 5, the remainder 5 % 3 = 2
            // gives end horizontally and 5 / 3 = 1 gives center vertically.
            horizontal = alignOf(alignment % 3);
            vertical = alignOf(alignment / 3 % 3);
        }
        // The alignment was read as horizontal and vertical; flex wants it along and across the
        // main axis, so the two swap in a column.
        style.justifyContent = row ? horizontal : vertical;
        style.alignItems = row ? vertical : horizontal;
        // Wrapped lines gather where the items would.
        style.alignContent = style.alignItems;
        if (style.kind != LayoutKind::flex) {
            // Grid and stack place items in their areas by the same alignment.
            style.justifyItems = horizontal == LayoutAlign::spaceBetween ? LayoutAlign::start : horizontal;
            // This replaces alignItems after alignContent has copied it. A single item in an area
            // has nothing to be spread against, so spaceBetween becomes start.
            style.alignItems = vertical == LayoutAlign::spaceBetween ? LayoutAlign::start : vertical;
            if (style.kind == LayoutKind::grid && s->justifyItemsValue() == 7) {
                style.justifyItems = LayoutAlign::stretch;
            }
        }
        style.gapColumn = valueOf(s->gapHorizontal(), s->gapHorizontalUnitsValue());
        style.gapRow = valueOf(s->gapVertical(), s->gapVerticalUnitsValue());
        // Padding, border, margin and inset share one order: left, top, right, bottom.
        style.padding[0] = valueOf(s->paddingLeft(), s->paddingLeftUnitsValue());
        style.padding[1] = valueOf(s->paddingTop(), s->paddingTopUnitsValue());
        style.padding[2] = valueOf(s->paddingRight(), s->paddingRightUnitsValue());
        style.padding[3] = valueOf(s->paddingBottom(), s->paddingBottomUnitsValue());
        style.border[0] = valueOf(s->borderLeft(), s->borderLeftUnitsValue());
        style.border[1] = valueOf(s->borderTop(), s->borderTopUnitsValue());
        style.border[2] = valueOf(s->borderRight(), s->borderRightUnitsValue());
        style.border[3] = valueOf(s->borderBottom(), s->borderBottomUnitsValue());
        for (const Component* child : layout->children()) {
            if (!child->is<GridTrack>()) {
                continue;
            }
            const auto* track = child->as<GridTrack>();
            // Tracks are children of the layout, not of its style, and keep their child order
            // within the collection they name.
            switch (track->collection()) {
                case 0: style.columns.push_back(trackOf(*track)); break;
                case 1: style.rows.push_back(trackOf(*track)); break;
                case 2: style.autoColumns.push_back(trackOf(*track)); break;
                case 3: style.autoRows.push_back(trackOf(*track)); break;
                default: break;
            }
        }
        // As an item.
        style.margin[0] = valueOf(s->marginLeft(), s->marginLeftUnitsValue());
        style.margin[1] = valueOf(s->marginTop(), s->marginTopUnitsValue());
        style.margin[2] = valueOf(s->marginRight(), s->marginRightUnitsValue());
        style.margin[3] = valueOf(s->marginBottom(), s->marginBottomUnitsValue());
        style.absolute = s->positionTypeValue() == 2;
        style.inset[0] = valueOf(s->positionLeft(), s->positionLeftUnitsValue());
        style.inset[1] = valueOf(s->positionTop(), s->positionTopUnitsValue());
        style.inset[2] = valueOf(s->positionRight(), s->positionRightUnitsValue());
        style.inset[3] = valueOf(s->positionBottom(), s->positionBottomUnitsValue());
        style.display = s->displayValue() != 1;
        style.aspectRatio = s->aspectRatio();
        // Other units leave the default basis. This comes before applySide, which replaces the
        // basis with 0 for an item that fills along the main axis.
        if (s->flexBasisUnitsValue() == 1 || s->flexBasisUnitsValue() == 2) {
            style.flexBasis = valueOf(s->flexBasis(), s->flexBasisUnitsValue());
        }
        style.minWidth = valueOf(s->minWidth(), s->minWidthUnitsValue());
        style.maxWidth = valueOf(s->maxWidth(), s->maxWidthUnitsValue());
        style.minHeight = valueOf(s->minHeight(), s->minHeightUnitsValue());
        style.maxHeight = valueOf(s->maxHeight(), s->maxHeightUnitsValue());
        // Also set before applySide, so that a filling width in a grid or stack can override it
        // with stretch.
        style.justifySelf = s->justifySelfValue() <= 2 ? alignOf(s->justifySelfValue())
                            : s->justifySelfValue() == 7 ? LayoutAlign::stretch
                                                         : LayoutAlign::automatic;
        if (parentNode < 0) {
            // A root keeps its own size.
            style.width = LayoutValue::points(layout->width());
            style.height = LayoutValue::points(layout->height());
        } else {
            applySide(style, true, parentStyle, s->layoutWidthScaleType(),
                      valueOf(layout->width(), s->widthUnitsValue()), layout->fractionalWidth());
            applySide(style, false, parentStyle, s->layoutHeightScaleType(),
                      valueOf(layout->height(), s->heightUnitsValue()), layout->fractionalHeight());
        }
    } else if (object->is<NestedArtboardLayout>()) {
        const auto* nested = object->as<NestedArtboardLayout>();
        const Artboard* source = nested->sourceArtboard();
        // A negative instance size means that none was set. With -1 and a source artboard 320
        // wide, the width is 320, and the unit below is forced to points because the stored unit
        // does not belong to that number. Without a source it is 0.
        const float w = nested->instanceWidth() >= 0.0f ? nested->instanceWidth() : source != nullptr ? source->width() : 0.0f;
        const float h = nested->instanceHeight() >= 0.0f ? nested->instanceHeight() : source != nullptr ? source->height() : 0.0f;
        applySide(style, true, parentStyle, nested->instanceWidthScaleType(),
                  valueOf(w, nested->instanceWidth() >= 0.0f ? nested->instanceWidthUnitsValue() : 1), 1.0f);
        applySide(style, false, parentStyle, nested->instanceHeightScaleType(),
                  valueOf(h, nested->instanceHeight() >= 0.0f ? nested->instanceHeightUnitsValue() : 1), 1.0f);
    } else if (const LayoutParticipant* p = participantOf(object)) {
        // The sizes come from the participant child rather than from the object it belongs to.
        applySide(style, true, parentStyle, p->layoutWidthScaleType(), valueOf(p->width(), p->widthUnitsValue()),
                  p->fractionalWidth());
        applySide(style, false, parentStyle, p->layoutHeightScaleType(), valueOf(p->height(), p->heightUnitsValue()),
                  p->fractionalHeight());
        style.minWidth = valueOf(p->minWidth(), p->minWidthUnitsValue());
        style.maxWidth = valueOf(p->maxWidth(), p->maxWidthUnitsValue());
        style.minHeight = valueOf(p->minHeight(), p->minHeightUnitsValue());
        style.maxHeight = valueOf(p->maxHeight(), p->maxHeightUnitsValue());
        style.display = p->displayValue() != 1;
    }
    if (object->is<ContainerComponent>()) {
        for (const Component* child : object->as<ContainerComponent>()->children()) {
            if (child->is<GridItemPlacement>()) {
                const auto* placement = child->as<GridItemPlacement>();
                // There is no break, so the last placement among the children decides.
                style.gridColumn = placement->gridColumn();
                style.gridRow = placement->gridRow();
                // The limit is applied before the cast, since a large unsigned span would not fit
                // an int: 5000 becomes 1000.
                style.columnSpan = static_cast<int>(std::min<uint32_t>(placement->gridColumnSpan(), 1000u));
                style.rowSpan = static_cast<int>(std::min<uint32_t>(placement->gridRowSpan(), 1000u));
            }
        }
    }
    return style;
}

bool ArtboardLayout::update() {
    // Styles in node order: an item's sizing depends on its parent's direction.
    for (size_t node = 0; node < m_objectOfNode.size(); ++node) {
        m_tree.style(static_cast<int>(node)) = styleOf(node);
    }
    // The box loop below reads m_animation, so it has to be current before boxes are handed out.
    resolveAnimationStyles();
    for (size_t node = 0; node < m_objectOfNode.size(); ++node) {
        // Computing a root lays out everything below it. A root with a size in points passes it
        // on; NaN leaves that side to be found from the content.
        if (m_parentNode[node] < 0) {
            const LayoutStyle& s = m_tree.style(static_cast<int>(node));
            m_tree.compute(static_cast<int>(node), s.width.unit == LayoutUnit::points ? s.width.value : NAN,
                           s.height.unit == LayoutUnit::points ? s.height.value : NAN);
        }
    }
    bool changed = false;
    for (size_t node = 0; node < m_objectOfNode.size(); ++node) {
        const LayoutBox& now = m_tree.box(static_cast<int>(node));
        Motion& motion = m_motion[node];
        // Animated boxes take a new layout on the next step of time; a box
        // never seen by one (a new list item) takes it at once.
        if (m_laidOut && m_placed[node] != 0 && m_animation[node] != nullptr) {
            if (!sameBox(now, motion.pending)) {
                motion.pending = now;
                // Records whether the new target turned up in a pass without time, in which case
                // advance() waits one more step before starting.
                motion.untimed = !m_timedStep;
            }
            continue;
        }
        // Origin and targets all move to the new box, so a node that gains an animation style
        // later starts from where it stands.
        motion.from = motion.to = motion.pending = now;
        motion.active = false;
        // The first layout is seen as placed; later boxes once time passes.
        if (!m_laidOut || m_timedStep) {
            m_placed[node] = 1;
        }
        LayoutBox& last = m_boxes[node];
        // The result covers boxes placed here. A change held back for an animated node is not
        // reported until advance() moves its box.
        if (!sameBox(now, last)) {
            last = now;
            changed = true;
        }
    }
    m_laidOut = true;
    return changed;
}

void ArtboardLayout::carryOver(const ArtboardLayout& previous) {
    // Object ids and list positions mean the same thing only within one artboard, and a layout
    // that has not run yet has no boxes to give.
    if (&previous.m_artboard != &m_artboard || !previous.m_laidOut) {
        return;
    }
    for (size_t node = 0; node < m_objectOfNode.size(); ++node) {
        int match = -1;
        const ItemNode& item = m_itemOfNode[node];
        if (item.list != nullptr) {
            auto found = previous.m_itemNodes.find(m_objectOfNode[node]);
            if (found != previous.m_itemNodes.end() && item.index < found->second.size()) {
                // List items are matched by position in their list, other nodes by object id. A
                // node without a match keeps its empty state and takes its first box at once,
                // without easing.
                match = found->second[item.index];
            }
        } else if (m_objectOfNode[node] < previous.m_nodeOfObject.size()) {
            match = previous.m_nodeOfObject[m_objectOfNode[node]];
        }
        if (match < 0) {
            continue;
        }
        const auto from = static_cast<size_t>(match);
        m_boxes[node] = previous.m_boxes[from];
        m_fixedLength[node] = previous.m_fixedLength[from];
        m_motion[node] = previous.m_motion[from];
        m_placed[node] = previous.m_placed[from];
    }
    // Keeps the next update() from counting as a first layout, which would make the carried boxes
    // jump to their targets and end running motions.
    m_laidOut = true;
    m_timedStep = previous.m_timedStep;
}

const Core* ArtboardLayout::ownAnimationStyle(size_t node) const {
    const Core* object = m_artboard.resolve(m_objectOfNode[node]);
    if (object == nullptr || !object->is<LayoutComponent>()) {
        return nullptr;
    }
    const Core* found = m_artboard.resolve(object->as<LayoutComponent>()->styleId());
    if (found == nullptr || !found->is<LayoutComponentStyle>()) {
        return nullptr;
    }
    // Null for any other type sends resolveAnimationStyles to the parent's style.
    return found->as<LayoutComponentStyle>()->animationStyleType() == 2 ? found : nullptr;
}

void ArtboardLayout::resolveAnimationStyles() {
    // The nearest style at or above a node that eases its own changes (type
    // 2) animates the node; parents come before their children.
    m_animation.assign(m_objectOfNode.size(), nullptr);
    for (size_t node = 0; node < m_objectOfNode.size(); ++node) {
        const Core* own = ownAnimationStyle(node);
        const int parent = m_parentNode[node];
        const Core* chosen = own != nullptr ? own : parent >= 0 ? m_animation[static_cast<size_t>(parent)] : nullptr;
        // An own style that does not ease stops the inheritance too. Under a parent easing over
        // 0.5 seconds, a child with its own time of 0 jumps, and so do the nodes below it that
        // have no easing style of their own.
        if (chosen == own && own != nullptr) {
            const auto* style = own->as<LayoutComponentStyle>();
            const bool eases = style->interpolationType() != 0 && style->interpolationTime() > 0.0f &&
                               std::isfinite(style->interpolationTime());
            chosen = eases ? own : nullptr;
        }
        m_animation[node] = chosen;
    }
}

bool ArtboardLayout::advance(float elapsedSeconds) {
    // Only a step of time moves boxes or takes up a new layout; the settling
    // passes of a frame advance by zero.
    if (!(elapsedSeconds > 0.0f) || !std::isfinite(elapsedSeconds)) {
        // Written so that NaN fails the test as well. The flag tells the next update() that no
        // time has passed.
        m_timedStep = false;
        return false;
    }
    m_timedStep = true;
    // The animation list is filled by update(), so there is nothing to move before its first run,
    // even after carryOver().
    if (!m_laidOut || m_animation.size() != m_objectOfNode.size()) {
        return false;
    }
    bool changed = false;
    for (size_t node = 0; node < m_objectOfNode.size(); ++node) {
        const Core* found = m_animation[node];
        if (found == nullptr) {
            continue;
        }
        const auto* style = found->as<LayoutComponentStyle>();
        Motion& motion = m_motion[node];
        if (motion.active) {
            // A step shows the motion as the steps before it left it: its
            // own time (and a new duration) count from the next step, so a
            // motion taken up in a step shows its start then.
            float t = motion.duration > 0.0f ? std::min(1.0f, motion.elapsed / motion.duration) : 1.0f;
            // Other types go on with the linear t.
            if (style->interpolationType() == 2 || style->interpolationType() == 3) {
                // Cubic and elastic styles ease through their interpolator.
                t = interpolatorEase(m_artboard.resolve(style->interpolatorId()), t);
            }
            LayoutBox shown;
            shown.left = motion.from.left + (motion.to.left - motion.from.left) * t;
            shown.top = motion.from.top + (motion.to.top - motion.from.top) * t;
            // An eased t can run past the ends, as elastic easing does. Position may overshoot,
            // but a size must not turn negative.
            shown.width = std::max(0.0f, motion.from.width + (motion.to.width - motion.from.width) * t);
            shown.height = std::max(0.0f, motion.from.height + (motion.to.height - motion.from.height) * t);
            if (!sameBox(shown, m_boxes[node])) {
                m_boxes[node] = shown;
                changed = true;
            }
            // Tested before this step's time is added, so the end is shown before the motion
            // stops. A 0.5 second motion taken up in a step of 0.25 shows halfway in the next step
            // and its end in the one after.
            motion.active = motion.elapsed < motion.duration;
            motion.elapsed += elapsedSeconds;
            motion.duration = style->interpolationTime();
        }
        if (motion.untimed) {
            // Found by a settling pass: taken up as though found in this step.
            motion.untimed = false;
            continue;
        }
        // Compared with the target and not with the shown box, so a motion already heading there
        // is not restarted.
        if (!sameBox(motion.pending, motion.to)) {
            // Starts from the box now shown, so a motion interrupted halfway turns towards its new
            // target without a jump.
            motion.from = m_boxes[node];
            motion.to = motion.pending;
            motion.elapsed = elapsedSeconds;
            motion.duration = style->interpolationTime();
            motion.active = true;
        }
    }
    return changed;
}

} // namespace rive
