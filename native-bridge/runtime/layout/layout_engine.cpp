/*
 * Turns a tree of styles into boxes, with nodes held in one vector and addressed by index. add()
 * builds the tree parents first, an order compute() relies on when it passes direction down.
 * compute() and measure() both drop cached sizes and enter layoutNode(), which settles a node's
 * own size, asks a leaf's content or hands the children to the flex or grid pass, and returns a
 * size. Absolute children follow once that size is known. A node's box is written by whoever
 * called layoutNode() for it, and NaN stands for a side left open.
 */
#include "layout/layout_engine.hpp"

#include "layout/layout_math.hpp"

#include <algorithm>
#include <cmath>

namespace rive {

// The parent must already be in the tree. A negative or not yet existing parent index leaves the
// new node without a parent, so a parent's index is always lower than its child's.
int LayoutTree::add(const LayoutStyle& style, int parent) {
    const int index = static_cast<int>(m_nodes.size());
    m_nodes.emplace_back();
    m_nodes.back().style = style;
    if (parent >= 0 && parent < index) {
        m_nodes[static_cast<size_t>(parent)].children.push_back(index);
    }
    return index;
}

// Clears the boxes of a whole branch, so that a hidden or too deeply nested node leaves no boxes
// from an earlier pass below it.
void LayoutTree::zero(int node) {
    // Iterative: collapsed branches may be as deep as the file is long.
    std::vector<int> pending{node};
    while (!pending.empty()) {
        const int n = pending.back();
        pending.pop_back();
        m_nodes[static_cast<size_t>(n)].box = LayoutBox();
        for (int child : m_nodes[static_cast<size_t>(n)].children) {
            pending.push_back(child);
        }
    }
}

// Lays out the branch under root and writes its boxes. A width or height that isn't finite leaves
// that side to the root's style and content. An index outside the tree changes nothing.
void LayoutTree::compute(int root, float width, float height) {
    if (root < 0 || static_cast<size_t>(root) >= m_nodes.size()) {
        return;
    }
    // Cached sizes hold only within one pass: styles or measured content may have changed since
    // the last one.
    for (Node& node : m_nodes) {
        node.cache.clear();
    }
    // Direction is inherited down the tree; parents come before children.
    m_nodes[static_cast<size_t>(root)].rtl = m_nodes[static_cast<size_t>(root)].style.direction == LayoutDirection::rtl;
    for (size_t i = 0; i < m_nodes.size(); ++i) {
        for (int child : m_nodes[i].children) {
            Node& c = m_nodes[static_cast<size_t>(child)];
            // With an rtl root, a child and grandchild that both inherit become rtl too; a child
            // with a direction of its own starts afresh for its branch.
            c.rtl = c.style.direction == LayoutDirection::inherit ? m_nodes[i].rtl
                                                                   : c.style.direction == LayoutDirection::rtl;
        }
    }
    const float w = layout_math::finiteOrNan(width);
    const float h = layout_math::finiteOrNan(height);
    const auto wMode = layout_math::defined(w) ? LayoutMeasureMode::exactly : LayoutMeasureMode::undefined;
    const auto hMode = layout_math::defined(h) ? LayoutMeasureMode::exactly : LayoutMeasureMode::undefined;
    Node& r = m_nodes[static_cast<size_t>(root)];
    if (!r.style.display) {
        zero(root);
        return;
    }
    // The given size serves both as the space available and as the base for the root's
    // percentages. The root has no parent to write its box, so that is done here.
    const Vec2D size = layoutNode(root, w, wMode, h, hMode, w, h, true, 0);
    r.box.left = 0.0f;
    r.box.top = 0.0f;
    r.box.width = size.x;
    r.box.height = size.y;
}

// Sizes the branch through the same path as compute(), but with perform off, so a cached size may
// answer and absolute children are not visited. A hidden root or an index outside the tree takes
// the default size.
Vec2D LayoutTree::measure(int root, float width, LayoutMeasureMode widthMode, float height,
                          LayoutMeasureMode heightMode) {
    if (root < 0 || static_cast<size_t>(root) >= m_nodes.size() || !m_nodes[static_cast<size_t>(root)].style.display) {
        return Vec2D();
    }
    for (Node& node : m_nodes) {
        node.cache.clear();
    }
    const float w = layout_math::finiteOrNan(width);
    const float h = layout_math::finiteOrNan(height);
    return layoutNode(root, w, widthMode, h, heightMode, w, h, false, 0);
}

Vec2D LayoutTree::layoutNode(int index, float availWidth, LayoutMeasureMode widthMode, float availHeight,
                             LayoutMeasureMode heightMode, float ownerWidth, float ownerHeight, bool perform,
                             int depth) {
    using namespace layout_math;
    // Bounds the recursion. The branch below the limit gets cleared boxes and takes up no room.
    if (depth > kMaxDepth) {
        zero(index);
        return Vec2D();
    }
    availWidth = finiteOrNan(availWidth);
    availHeight = finiteOrNan(availHeight);
    // A mode of exactly or atMost means nothing without a length, so an open side always ends up
    // as undefined.
    if (!defined(availWidth)) {
        widthMode = LayoutMeasureMode::undefined;
    }
    if (!defined(availHeight)) {
        heightMode = LayoutMeasureMode::undefined;
    }
    Sizing sizing{};
    {
        Node& node = m_nodes[static_cast<size_t>(index)];
        const LayoutStyle& s = node.style;
        // The owner's width is the base for all four edges, top and bottom included.
        const Edges pad = resolveInsetEdges(s.padding, ownerWidth);
        const Edges bor = resolveInsetEdges(s.border, ownerWidth);
        // No minimum is no smaller than the padding and border.
        const float minW = std::max(orZero(resolve(s.minWidth, ownerWidth)), pad.horizontal() + bor.horizontal());
        const float minH = std::max(orZero(resolve(s.minHeight, ownerHeight)), pad.vertical() + bor.vertical());
        const float maxW = resolve(s.maxWidth, ownerWidth);
        const float maxH = resolve(s.maxHeight, ownerHeight);
        // The style's own sizes fix a side the caller left open.
        if (widthMode != LayoutMeasureMode::exactly) {
            // An exact length from the caller wins over the style, but a mere limit does not: a
            // style width of 200 under atMost 100 becomes exactly 200.
            const float own = resolve(s.width, ownerWidth);
            if (defined(own)) {
                availWidth = own;
                widthMode = LayoutMeasureMode::exactly;
            }
        }
        if (heightMode != LayoutMeasureMode::exactly) {
            const float own = resolve(s.height, ownerHeight);
            if (defined(own)) {
                availHeight = own;
                heightMode = LayoutMeasureMode::exactly;
            }
        }
        // The ratio is width over height and acts only when exactly one side is fixed. The fixed
        // side is clamped first: width 200 with a maximum of 120 and ratio 2 gives height 60. That
        // height is then held to its own limits, which may break the ratio.
        if (s.aspectRatio > 0.0f && std::isfinite(s.aspectRatio)) {
            if (widthMode == LayoutMeasureMode::exactly && heightMode != LayoutMeasureMode::exactly) {
                availHeight = clampSize(availWidth, minW, maxW) / s.aspectRatio;
                heightMode = LayoutMeasureMode::exactly;
            } else if (heightMode == LayoutMeasureMode::exactly && widthMode != LayoutMeasureMode::exactly) {
                availWidth = clampSize(availHeight, minH, maxH) * s.aspectRatio;
                widthMode = LayoutMeasureMode::exactly;
            }
        }
        if (widthMode == LayoutMeasureMode::exactly) {
            availWidth = clampSize(availWidth, minW, maxW);
        }
        if (heightMode == LayoutMeasureMode::exactly) {
            availHeight = clampSize(availHeight, minH, maxH);
        }
        sizing = {availWidth, availHeight, widthMode, heightMode, minW, maxW, minH, maxH, ownerWidth, ownerHeight};
        // A performing call can't stop at a known size, because the boxes below the node still
        // have to be written. The key is compared after style, ratio and limits are applied, so
        // different requests that settle on the same lengths share an entry.
        if (!perform) {
            for (const Cached& c : node.cache) {
                if (c.widthMode == widthMode && c.heightMode == heightMode && sameFloat(c.availWidth, availWidth) &&
                    sameFloat(c.availHeight, availHeight) && sameFloat(c.ownerWidth, ownerWidth) &&
                    sameFloat(c.ownerHeight, ownerHeight)) {
                    return c.size;
                }
            }
        }
        if (node.measure != nullptr && node.children.empty()) {
            // Content is measured inside padding and border, which are added back afterwards. With
            // atMost 100 and padding of 10 on each side the content is offered 80; if it answers
            // 120, the sum of 140 is cut to 100 below.
            const float innerW = defined(availWidth) ? std::max(0.0f, availWidth - pad.horizontal() - bor.horizontal())
                                                     : availWidth;
            const float innerH = defined(availHeight) ? std::max(0.0f, availHeight - pad.vertical() - bor.vertical())
                                                      : availHeight;
            // The callback must not add nodes to this tree: growing the vector would leave node
            // and s dangling, and node is used again below.
            Vec2D measured = node.measure->measureLayout(innerW, widthMode, innerH, heightMode);
            float w = widthMode == LayoutMeasureMode::exactly
                          ? availWidth
                          : clampSize(sanitize(measured.x) + pad.horizontal() + bor.horizontal(), minW, maxW);
            float h = heightMode == LayoutMeasureMode::exactly
                          ? availHeight
                          : clampSize(sanitize(measured.y) + pad.vertical() + bor.vertical(), minH, maxH);
            // The minimum outranks the limit, so a leaf with a minimum of 150 stays 150 under
            // atMost 100.
            if (widthMode == LayoutMeasureMode::atMost) {
                w = std::max(minW, std::min(w, availWidth));
            }
            if (heightMode == LayoutMeasureMode::atMost) {
                h = std::max(minH, std::min(h, availHeight));
            }
            const Vec2D size(sanitize(w), sanitize(h));
            node.cache.push_back({availWidth, availHeight, ownerWidth, ownerHeight, widthMode, heightMode, size});
            return size;
        }
    }
    const LayoutKind kind = m_nodes[static_cast<size_t>(index)].style.kind;
    Vec2D size = kind == LayoutKind::flex ? layoutFlex(index, sizing, perform, depth)
                                          : layoutGrid(index, sizing, perform, depth);
    size = Vec2D(sanitize(size.x), sanitize(size.y));
    // Absolute children resolve against the final size and don't alter it, so they come last and
    // are skipped when only measuring.
    if (perform) {
        layoutAbsolute(index, size, ownerWidth, depth);
    }
    Node& node = m_nodes[static_cast<size_t>(index)];
    // The oldest entry makes way, which keeps a node with children at eight entries at most.
    if (node.cache.size() >= 8) {
        node.cache.erase(node.cache.begin());
    }
    node.cache.push_back({availWidth, availHeight, ownerWidth, ownerHeight, widthMode, heightMode, size});
    return size;
}

// Sizes and places the absolute children of a node whose own size is settled; children in the
// normal flow are passed over.
void LayoutTree::layoutAbsolute(int index, Vec2D size, float ownerWidth, int depth) {
    using namespace layout_math;
    const LayoutStyle& s = m_nodes[static_cast<size_t>(index)].style;
    const Edges bor = resolveInsetEdges(s.border, ownerWidth);
    // The containing block is the padding box.
    const float boxW = std::max(0.0f, size.x - bor.horizontal());
    const float boxH = std::max(0.0f, size.y - bor.vertical());
    const bool row = s.flexDirection == FlexDirection::row || s.flexDirection == FlexDirection::rowReverse;
    const std::vector<int> children = m_nodes[static_cast<size_t>(index)].children;
    for (int child : children) {
        const LayoutStyle& cs = m_nodes[static_cast<size_t>(child)].style;
        if (!cs.absolute) {
            continue;
        }
        if (!cs.display) {
            zero(child);
            continue;
        }
        const Edges margin = resolveEdges(cs.margin, boxW);
        const float insetL = resolve(cs.inset[0], boxW);
        const float insetT = resolve(cs.inset[1], boxH);
        const float insetR = resolve(cs.inset[2], boxW);
        const float insetB = resolve(cs.inset[3], boxH);
        float w = resolve(cs.width, boxW);
        float h = resolve(cs.height, boxH);
        // Opposite insets stretch a side that has no length of its own: in a box 300 wide, insets
        // of 20 and 30 with margins of 5 each leave 240.
        if (!defined(w) && defined(insetL) && defined(insetR)) {
            w = std::max(0.0f, boxW - insetL - insetR - margin.horizontal());
        }
        if (!defined(h) && defined(insetT) && defined(insetB)) {
            h = std::max(0.0f, boxH - insetT - insetB - margin.vertical());
        }
        // The parent's size bounds an absolute box's content only on the
        // parent's cross axis (where text wraps); on the main axis the content
        // takes what it needs.
        const LayoutMeasureMode freeW = row ? LayoutMeasureMode::undefined : LayoutMeasureMode::atMost;
        const LayoutMeasureMode freeH = row ? LayoutMeasureMode::atMost : LayoutMeasureMode::undefined;
        // Performing here also places the child's own descendants. The returned size may differ
        // from w and h, since the child applies its limits, so placement below uses measured.
        const Vec2D measured = layoutNode(child, defined(w) ? w : row ? kNan : boxW,
                                          defined(w) ? LayoutMeasureMode::exactly : freeW,
                                          defined(h) ? h : row ? boxH : kNan,
                                          defined(h) ? LayoutMeasureMode::exactly : freeH, boxW, boxH, true, depth + 1);
        LayoutBox& box = m_nodes[static_cast<size_t>(child)].box;
        box.width = measured.x;
        box.height = measured.y;
        // Negative when the child is larger than the box: a child of 140 in 100 leaves -40, and
        // centring then shifts it by -20 so it overflows both sides equally.
        const float freeX = boxW - measured.x - margin.horizontal();
        const float freeY = boxH - measured.y - margin.vertical();
        // Without insets the parent's alignment places the box.
        const LayoutAlign alignX = row ? s.justifyContent : (cs.alignSelf == LayoutAlign::automatic ? s.alignItems : cs.alignSelf);
        const LayoutAlign alignY = row ? (cs.alignSelf == LayoutAlign::automatic ? s.alignItems : cs.alignSelf) : s.justifyContent;
        // Each absolute child is aligned alone, so the spacing modes with room around items amount
        // to centring; the remaining values keep it at the start.
        auto place = [](LayoutAlign align, float free) {
            switch (align) {
                case LayoutAlign::center: case LayoutAlign::spaceAround: case LayoutAlign::spaceEvenly: return free / 2.0f;
                case LayoutAlign::end: return free;
                default: return 0.0f;
            }
        };
        // The left inset wins when both are set, so with a width of its own the child ignores the
        // right one. Positions count from the parent's outer corner, hence the added border.
        if (defined(insetL)) {
            box.left = bor.left + insetL + margin.left;
        } else if (defined(insetR)) {
            // With a left border of 2, a box 300 wide, a right inset of 10, no margin and a child
            // of 50, left becomes 242.
            box.left = bor.left + boxW - insetR - margin.right - measured.x;
        } else {
            box.left = bor.left + margin.left + place(alignX, freeX);
        }
        if (defined(insetT)) {
            box.top = bor.top + insetT + margin.top;
        } else if (defined(insetB)) {
            box.top = bor.top + boxH - insetB - margin.bottom - measured.y;
        } else {
            box.top = bor.top + margin.top + place(alignY, freeY);
        }
        box.left = sanitizeSigned(box.left);
        box.top = sanitizeSigned(box.top);
    }
}

} // namespace rive
