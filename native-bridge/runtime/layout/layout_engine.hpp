#pragma once

#include "rive/layout_measurable.hpp"
#include "rive/math/vec2d.hpp"

#include <cstdint>
#include <vector>

namespace rive {

// A length as a style gives it: points, a percentage of the parent's content
// size, automatic (from the content), or a share of the remaining grid space.
enum class LayoutUnit : uint8_t { undefined = 0, points = 1, percent = 2, automatic = 3, fraction = 4 };

struct LayoutValue {
    float value = 0.0f;
    LayoutUnit unit = LayoutUnit::undefined;

    static LayoutValue points(float v) { return {v, LayoutUnit::points}; }
    static LayoutValue percent(float v) { return {v, LayoutUnit::percent}; }
    static LayoutValue fraction(float v) { return {v, LayoutUnit::fraction}; }
    static LayoutValue automatic() { return {0.0f, LayoutUnit::automatic}; }
};

enum class LayoutKind : uint8_t { flex, grid, stack };
enum class FlexDirection : uint8_t { column, columnReverse, row, rowReverse };
enum class FlexWrap : uint8_t { noWrap, wrap, wrapReverse };
enum class LayoutAlign : uint8_t { start, center, end, stretch, spaceBetween, spaceAround, spaceEvenly, automatic };
enum class LayoutDirection : uint8_t { inherit, ltr, rtl };
enum class LayoutEdge : uint8_t { left, top, right, bottom };

// One grid track: a size, or minmax(min, max) when max is set.
struct GridTrackSize {
    LayoutValue min = LayoutValue::automatic();
    LayoutValue max; // undefined: no separate maximum
};

struct LayoutStyle {
    LayoutKind kind = LayoutKind::flex;
    FlexDirection flexDirection = FlexDirection::row;
    FlexWrap wrap = FlexWrap::noWrap;
    LayoutAlign justifyContent = LayoutAlign::start;
    LayoutAlign alignItems = LayoutAlign::stretch;
    LayoutAlign alignContent = LayoutAlign::start;
    LayoutAlign alignSelf = LayoutAlign::automatic;
    LayoutAlign justifyItems = LayoutAlign::stretch; // grid, inline axis
    LayoutAlign justifySelf = LayoutAlign::automatic;
    LayoutDirection direction = LayoutDirection::inherit;
    bool absolute = false;
    bool display = true;
    bool scrolls = false; // content may overflow the main axis
    float flexGrow = 0.0f;
    float flexShrink = 0.0f;
    LayoutValue flexBasis = LayoutValue::automatic();
    float aspectRatio = 0.0f; // width / height; 0 or less: none
    LayoutValue width = LayoutValue::automatic();
    LayoutValue height = LayoutValue::automatic();
    LayoutValue minWidth, minHeight, maxWidth, maxHeight;
    LayoutValue margin[4], padding[4], border[4], inset[4]; // by LayoutEdge
    LayoutValue gapColumn, gapRow;
    std::vector<GridTrackSize> columns, rows;
    std::vector<GridTrackSize> autoColumns, autoRows;
    int gridColumn = 0; // 1-based; 0 auto; negative counts from the end
    int gridRow = 0;
    int columnSpan = 1;
    int rowSpan = 1;
};

// A laid-out box: position relative to the parent's border box, and size.
struct LayoutBox {
    float left = 0.0f;
    float top = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

// A tree of styled nodes laid out by flexbox, grid or stack rules. Nodes are
// added parents first; compute() lays out one root at a given size. Sizes
// and positions are always finite: absurd styles give empty boxes instead of
// NaN, and nodes deeper than kMaxDepth take no space.
class LayoutTree {
public:
    static constexpr int kMaxDepth = 200;

    // Adds a node under parent (-1: a root) and returns its index.
    int add(const LayoutStyle& style, int parent);
    void clear() { m_nodes.clear(); }
    size_t size() const { return m_nodes.size(); }
    LayoutStyle& style(int node) { return m_nodes[static_cast<size_t>(node)].style; }
    const LayoutStyle& style(int node) const { return m_nodes[static_cast<size_t>(node)].style; }
    void measurable(int node, LayoutMeasurable* measure) { m_nodes[static_cast<size_t>(node)].measure = measure; }
    const std::vector<int>& children(int node) const { return m_nodes[static_cast<size_t>(node)].children; }

    // Lays out the tree under root. A NaN width or height lets that side
    // size to its content.
    void compute(int root, float width, float height);
    // The border-box size root would take within the given constraints,
    // without placing anything.
    Vec2D measure(int root, float width, LayoutMeasureMode widthMode, float height, LayoutMeasureMode heightMode);
    const LayoutBox& box(int node) const { return m_nodes[static_cast<size_t>(node)].box; }

private:
    struct Cached {
        float availWidth, availHeight, ownerWidth, ownerHeight;
        LayoutMeasureMode widthMode, heightMode;
        Vec2D size;
    };
    struct Node {
        LayoutStyle style;
        std::vector<int> children;
        LayoutMeasurable* measure = nullptr;
        LayoutBox box;
        bool rtl = false;
        std::vector<Cached> cache;
    };
    friend struct FlexPass;
    friend struct GridPass;

    // The border-box size of node for the given constraints; with perform
    // the children's boxes are set too.
    Vec2D layoutNode(int node, float availWidth, LayoutMeasureMode widthMode, float availHeight,
                     LayoutMeasureMode heightMode, float ownerWidth, float ownerHeight, bool perform, int depth);
    // One node's constraints once its own style has been applied.
    struct Sizing {
        float width, height;
        LayoutMeasureMode widthMode, heightMode;
        float minWidth, maxWidth, minHeight, maxHeight;
        float ownerWidth, ownerHeight;
    };
    Vec2D layoutFlex(int node, const Sizing& sizing, bool perform, int depth);
    Vec2D layoutGrid(int node, const Sizing& sizing, bool perform, int depth);
    // A child's border-box size for the given constraints, measured only.
    Vec2D measureChild(int child, float width, LayoutMeasureMode widthMode, float height, LayoutMeasureMode heightMode,
                       float ownerWidth, float ownerHeight, int depth) {
        return layoutNode(child, width, widthMode, height, heightMode, ownerWidth, ownerHeight, false, depth);
    }
    void layoutAbsolute(int node, Vec2D size, float ownerWidth, int depth);
    void zero(int node);

    std::vector<Node> m_nodes;
};

} // namespace rive
