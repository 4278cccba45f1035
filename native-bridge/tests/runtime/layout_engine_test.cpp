// The layout engine against results worked out by hand from the CSS
// flexbox and grid rules.
#include "layout/layout_engine.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using rive::FlexDirection;
using rive::LayoutAlign;
using rive::LayoutStyle;
using rive::LayoutTree;
using rive::LayoutValue;

// Only the two sizes are set, so an item made here has the LayoutStyle defaults for everything
// else until a case changes a field.
LayoutStyle sized(float w, float h) {
    LayoutStyle s;
    s.width = LayoutValue::points(w);
    s.height = LayoutValue::points(h);
    return s;
}

struct Expected {
    // Nodes are numbered in the order they are added, so moving an add call inside a build
    // function changes which box this refers to.
    int node;
    float left, top, width, height;
};

// The build function must add the root first, because the test computes from node 0. Only the
// nodes listed in boxes are compared, so a case may leave out the ones it does not care about.
struct Case {
    std::string name;
    std::function<void(LayoutTree&)> build; // node 0 is the root
    float width, height;                     // NaN: content-sized
    std::vector<Expected> boxes;
};

std::vector<Case> cases() {
    const float nan = NAN;
    std::vector<Case> list;
    list.push_back({"row of fixed items from the start",
                    [](LayoutTree& t) {
                        // A parent of -1 makes the node a root; the later calls pass 0 to hang
                        // their items under it.
                        t.add(LayoutStyle(), -1);
                        for (int i = 0; i < 3; ++i) t.add(sized(50, 40), 0);
                    },
                    300, 100, {{1, 0, 0, 50, 40}, {2, 50, 0, 50, 40}, {3, 100, 0, 50, 40}}});
    // With both bases at zero the whole 300 is free space, and factors 1 and 2 split it into 100
    // and 200. The second item therefore starts at 100.
    list.push_back({"grow splits free space by factor",
                    [](LayoutTree& t) {
                        t.add(LayoutStyle(), -1);
                        for (float g : {1.0f, 2.0f}) {
                            LayoutStyle s;
                            s.flexGrow = g;
                            s.flexBasis = LayoutValue::points(0);
                            // A definite height keeps the item at 10 instead of letting the 100
                            // high root stretch it.
                            s.height = LayoutValue::points(10);
                            t.add(s, 0);
                        }
                    },
                    300, 100, {{1, 0, 0, 100, 10}, {2, 100, 0, 200, 10}}});
    // The bases add up to 400 in a width of 200, so 200 must go. With equal shrink factors the
    // weights are 100 and 300, which removes 50 and 150 and leaves 50 and 150.
    list.push_back({"shrink is weighted by the base size",
                    [](LayoutTree& t) {
                        t.add(LayoutStyle(), -1);
                        for (float w : {100.0f, 300.0f}) {
                            LayoutStyle s = sized(w, 10);
                            s.flexShrink = 1;
                            t.add(s, 0);
                        }
                    },
                    200, 100, {{1, 0, 0, 50, 10}, {2, 50, 0, 150, 10}}});
    // An even split gives 100 each, which breaks both limits: the max takes away 50 and the min
    // adds 40. The net is negative, so the max item freezes first at 50. The other two then share
    // 250 as 125 each, the last is raised to its min of 140, and the middle one gets the remaining
    // 110.
    list.push_back({"a max freezes its item and the rest share what is left",
                    [](LayoutTree& t) {
                        t.add(LayoutStyle(), -1);
                        for (int i = 0; i < 3; ++i) {
                            LayoutStyle s;
                            s.flexGrow = 1;
                            s.flexBasis = LayoutValue::points(0);
                            s.height = LayoutValue::points(10);
                            if (i == 0) s.maxWidth = LayoutValue::points(50);
                            if (i == 2) s.minWidth = LayoutValue::points(140);
                            t.add(s, 0);
                        }
                    },
                    300, 100, {{1, 0, 0, 50, 10}, {2, 50, 0, 110, 10}, {3, 160, 0, 140, 10}}});
    // Two items and one gap need 210 of the 250 available; a third would need 320, so it opens a
    // new line. That line starts at 50 + 5 = 55. The two lines use 105 of the 200 height, and the
    // spare 95 is expected to stay below them.
    list.push_back({"wrap breaks lines and stacks them with the row gap",
                    [](LayoutTree& t) {
                        LayoutStyle root;
                        root.wrap = rive::FlexWrap::wrap;
                        root.gapColumn = LayoutValue::points(10);
                        root.gapRow = LayoutValue::points(5);
                        root.alignItems = LayoutAlign::start;
                        t.add(root, -1);
                        for (int i = 0; i < 3; ++i) t.add(sized(100, 50), 0);
                    },
                    250, 200, {{1, 0, 0, 100, 50}, {2, 110, 0, 100, 50}, {3, 0, 55, 100, 50}}});
    // Three heights of 50 less two overlaps of 10 give 130 for the root, and each item starts 40
    // below the one before. Node 0 is listed too, because its own size is part of what is checked.
    list.push_back({"a negative gap overlaps the items, and a hugging column shrinks by it",
                    [](LayoutTree& t) {
                        LayoutStyle root;
                        root.flexDirection = FlexDirection::column;
                        root.gapRow = LayoutValue::points(-10);
                        t.add(root, -1);
                        for (int i = 0; i < 3; ++i) t.add(sized(40, 50), 0);
                    },
                    nan, nan, {{0, 0, 0, 40, 130}, {1, 0, 0, 40, 50}, {2, 0, 40, 40, 50}, {3, 0, 80, 40, 50}}});
    // The items use 50 of the 200 height, and the whole spare 150 goes between them, so the second
    // starts at 20 + 150 = 170. Across, the lefts are (100 - 40) / 2 = 30 and (100 - 60) / 2 = 20.
    list.push_back({"space between, centred across, in a column",
                    [](LayoutTree& t) {
                        LayoutStyle root;
                        root.flexDirection = FlexDirection::column;
                        root.justifyContent = LayoutAlign::spaceBetween;
                        root.alignItems = LayoutAlign::center;
                        t.add(root, -1);
                        t.add(sized(40, 20), 0);
                        t.add(sized(60, 30), 0);
                    },
                    100, 200, {{1, 30, 0, 40, 20}, {2, 20, 170, 60, 30}}});
    // Padding leaves a content height of 80, and the top margin of 4 comes off that before
    // stretching, which gives 76. The position adds padding and margin: 10 + 5 = 15 and 10 + 4 =
    // 14.
    list.push_back({"stretch fills the cross size; margins and padding hold space",
                    [](LayoutTree& t) {
                        LayoutStyle root;
                        for (auto& p : root.padding) p = LayoutValue::points(10);
                        t.add(root, -1);
                        LayoutStyle s;
                        s.width = LayoutValue::points(50);
                        // Edge arrays run left, top, right, bottom, so index 0 moves the box
                        // across and index 1 moves it down.
                        s.margin[0] = LayoutValue::points(5);
                        s.margin[1] = LayoutValue::points(4);
                        t.add(s, 0);
                    },
                    200, 100, {{1, 15, 14, 50, 76}}});
    // The left inset of 20 is counted from the root's edge, with no padding added. The bottom
    // inset gives a top of 200 - 30 - 50 = 120. The second child still sits at 10, 10, as if the
    // absolute one were not there.
    list.push_back({"absolute insets from the padding box, leaving siblings alone",
                    [](LayoutTree& t) {
                        LayoutStyle root;
                        for (auto& p : root.padding) p = LayoutValue::points(10);
                        t.add(root, -1);
                        LayoutStyle a = sized(50, 50);
                        a.absolute = true;
                        a.inset[0] = LayoutValue::points(20);
                        a.inset[3] = LayoutValue::points(30);
                        t.add(a, 0);
                        t.add(sized(30, 30), 0);
                    },
                    200, 200, {{1, 20, 120, 50, 50}, {2, 10, 10, 30, 30}}});
    // A content-sized absolute box: its content of 300 x 400 is bounded by
    // the 200 x 200 parent only across the parent's main axis.
    for (const FlexDirection direction : {FlexDirection::column, FlexDirection::row}) {
        const bool column = direction == FlexDirection::column;
        // The lambda takes the direction by value because build runs only after the whole list is
        // made, when the loop variable is gone.
        list.push_back({column ? "absolute content runs past a column parent's height"
                               : "absolute content runs past a row parent's width",
                        [direction](LayoutTree& t) {
                            LayoutStyle root;
                            root.flexDirection = direction;
                            t.add(root, -1);
                            LayoutStyle a;
                            a.absolute = true;
                            // The top inset moves the box down without tightening the bound: under
                            // a row parent the expected height is the full 200, not 190.
                            a.inset[1] = LayoutValue::points(10);
                            t.add(a, 0);
                            // This is a child of the absolute box, not of the root. It supplies
                            // the 300 x 400 content, since the absolute box has no size of its
                            // own.
                            t.add(sized(300, 400), 1);
                        },
                        200, 200,
                        {{1, 0, 10, column ? 200.0f : 300.0f, column ? 400.0f : 200.0f}}});
    }
    // The content box is 440 - 40 = 400 wide, so 25% is 100 and the 10% margin is 40. The left is
    // padding plus margin, 20 + 40 = 60, and half of the unpadded height of 200 is 100.
    list.push_back({"percentages of the parent's content box",
                    [](LayoutTree& t) {
                        LayoutStyle root;
                        root.padding[0] = LayoutValue::points(20);
                        root.padding[2] = LayoutValue::points(20);
                        t.add(root, -1);
                        LayoutStyle s;
                        s.width = LayoutValue::percent(25);
                        s.height = LayoutValue::percent(50);
                        s.margin[0] = LayoutValue::percent(10);
                        t.add(s, 0);
                    },
                    440, 200, {{1, 60, 0, 100, 100}}});
    // The ratio is width over height, so a width of 100 at ratio 2 gives a height of 50.
    list.push_back({"aspect ratio gives the missing side",
                    [](LayoutTree& t) {
                        LayoutStyle root;
                        // Without start alignment the item could be stretched to the root's height
                        // of 300, and the ratio would no longer be what decides its height.
                        root.alignItems = LayoutAlign::start;
                        t.add(root, -1);
                        LayoutStyle s;
                        s.width = LayoutValue::points(100);
                        s.aspectRatio = 2;
                        t.add(s, 0);
                    },
                    300, 300, {{1, 0, 0, 100, 50}}});
    // The first item ends at the right edge, 300 - 50 = 250, and the next one goes to its left,
    // 250 - 70 = 180.
    list.push_back({"right to left rows start at the right edge",
                    [](LayoutTree& t) {
                        LayoutStyle root;
                        root.direction = rive::LayoutDirection::rtl;
                        t.add(root, -1);
                        t.add(sized(50, 10), 0);
                        t.add(sized(70, 10), 0);
                    },
                    300, 100, {{1, 250, 0, 50, 10}, {2, 180, 0, 70, 10}}});
    // Two items fill 80 of the 100 height and a third would need 120, so it wraps. The first line
    // is as wide as its widest item, 50, and takes 250 to 300. Start means the right side here, so
    // the narrower item sits at 300 - 30 = 270, and the second line ends at 250, which puts its
    // item at 210.
    list.push_back({"right to left columns mirror the cross axis, wrapped lines from the right",
                    [](LayoutTree& t) {
                        LayoutStyle root;
                        root.direction = rive::LayoutDirection::rtl;
                        root.flexDirection = FlexDirection::column;
                        root.wrap = rive::FlexWrap::wrap;
                        root.alignItems = LayoutAlign::start;
                        t.add(root, -1);
                        t.add(sized(50, 40), 0);
                        t.add(sized(30, 40), 0);
                        t.add(sized(40, 40), 0);
                    },
                    300, 100, {{1, 250, 0, 50, 40}, {2, 270, 40, 30, 40}, {3, 210, 0, 40, 40}}});
    // Only the visible items count: 5 + 50 + 60 + 5 = 120 wide and 5 + 30 + 5 = 40 high. The
    // hidden node keeps its index and reports an all-zero box, and the item after it follows
    // directly at 55.
    list.push_back({"display none takes no space; a hug container wraps the rest",
                    [](LayoutTree& t) {
                        LayoutStyle root;
                        for (auto& p : root.padding) p = LayoutValue::points(5);
                        t.add(root, -1);
                        t.add(sized(50, 20), 0);
                        LayoutStyle hidden = sized(80, 80);
                        hidden.display = false;
                        t.add(hidden, 0);
                        t.add(sized(60, 30), 0);
                    },
                    nan, nan, {{0, 0, 0, 120, 40}, {1, 5, 5, 50, 20}, {2, 0, 0, 0, 0}, {3, 55, 5, 60, 30}}});
    // The fixed 60 and two gaps of 10 leave 210 of the 290, so one fraction is 70 and two are 140.
    // The columns start at 0, 70 and 150.
    list.push_back({"grid fractions share what fixed tracks and gaps leave",
                    [](LayoutTree& t) {
                        LayoutStyle root;
                        root.kind = rive::LayoutKind::grid;
                        root.gapColumn = LayoutValue::points(10);
                        root.columns = {{LayoutValue::points(60), {}}, {LayoutValue::fraction(1), {}},
                                        {LayoutValue::fraction(2), {}}};
                        root.rows = {{LayoutValue::points(40), {}}};
                        t.add(root, -1);
                        for (int i = 0; i < 4; ++i) t.add(LayoutStyle(), 0);
                        // Columns count from 1, so this is the one starting at 70. The fourth item
                        // falls into a second row that has no declared track, which takes the 160
                        // left under the 40 high first row.
                        t.style(4).gridColumn = 2;
                    },
                    290, 200,
                    {{1, 0, 0, 60, 40}, {2, 70, 0, 70, 40}, {3, 150, 0, 140, 40}, {4, 70, 40, 70, 160}}});
    // Row -1 is the last row, so the wide item lands at top 20 and covers both 50 wide columns.
    // The item added after it has no placement and goes to the first free cell, which is in the
    // row above.
    list.push_back({"grid placement spans and counts from the end",
                    [](LayoutTree& t) {
                        LayoutStyle root;
                        root.kind = rive::LayoutKind::grid;
                        root.columns = {{LayoutValue::points(50), {}}, {LayoutValue::points(50), {}}};
                        root.rows = {{LayoutValue::points(20), {}}, {LayoutValue::points(20), {}}};
                        t.add(root, -1);
                        LayoutStyle wide;
                        wide.gridRow = -1;
                        wide.columnSpan = 2;
                        t.add(wide, 0);
                        t.add(LayoutStyle(), 0);
                    },
                    100, 40, {{1, 0, 20, 100, 20}, {2, 0, 0, 50, 20}}});
    return list;
}

TEST(LayoutEngine, MatchesHandWorkedResults) {
    // The loop keeps the returned temporary list alive until it ends, so the reference to each
    // case stays valid.
    for (const Case& c : cases()) {
        LayoutTree tree;
        c.build(tree);
        // Boxes are read only after this call, which works them out from the styles; the case's
        // NaN sizes go straight through to ask for a content-sized root.
        tree.compute(0, c.width, c.height);
        for (const Expected& e : c.boxes) {
            const rive::LayoutBox& b = tree.box(e.node);
            EXPECT_NEAR(b.left, e.left, 0.01f) << c.name << " node " << e.node;
            EXPECT_NEAR(b.top, e.top, 0.01f) << c.name << " node " << e.node;
            EXPECT_NEAR(b.width, e.width, 0.01f) << c.name << " node " << e.node;
            EXPECT_NEAR(b.height, e.height, 0.01f) << c.name << " node " << e.node;
        }
    }
}

// A leaf sized by its content (text), answering a fixed extent that wraps
// to the width it is offered.
class Paragraph : public rive::LayoutMeasurable {
public:
    // The height arguments are unnamed because the answer depends on the width alone.
    rive::Vec2D measureLayout(float width, rive::LayoutMeasureMode widthMode, float,
                              rive::LayoutMeasureMode) override {
        // 120 wide on one line; two lines of 60 when given less.
        const bool wraps = widthMode != rive::LayoutMeasureMode::undefined && width < 120.0f;
        // An offer of exactly 120 still fits on one line; an undefined width mode never wraps,
        // whatever number comes with it.
        return wraps ? rive::Vec2D(60.0f, 40.0f) : rive::Vec2D(120.0f, 20.0f);
    }
};

// The container's height shows that the measured height reaches the parent: 20 + 10 = 30 for one
// line and 40 + 10 = 50 for two.
TEST(LayoutEngine, ContentMeasuredLeavesSizeTheirBoxAndHuggingParents) {
    struct Row {
        const char* name;
        float containerWidth; // of a fixed-width column with 10 bottom padding; NaN: hug
        rive::LayoutBox leaf;
        float containerHeight;
    };
    const float nan = NAN;
    const Row rows[] = {
        {"room for one line", 200.0f, {0, 0, 120, 20}, 30.0f},
        {"wrapped to the offered width", 100.0f, {0, 0, 60, 40}, 50.0f},
        {"a hugging container takes the leaf's size", nan, {0, 0, 120, 20}, 30.0f},
    };
    for (const Row& row : rows) {
        // Declared before the tree so that it is destroyed after it; the tree is handed a plain
        // pointer to this object.
        Paragraph paragraph;
        LayoutTree tree;
        LayoutStyle root;
        // Start alignment keeps the container at its content height instead of stretching it to
        // the root's 500.
        root.alignItems = LayoutAlign::start;
        tree.add(root, -1);
        LayoutStyle box;
        box.alignItems = LayoutAlign::start;
        // NaN does not compare equal to anything, itself included, so the hugging row has to be
        // picked out with isnan. Its width then stays at the style's default.
        if (!std::isnan(row.containerWidth)) {
            box.width = LayoutValue::points(row.containerWidth);
        }
        box.padding[3] = LayoutValue::points(10);
        tree.add(box, 0);
        tree.add(LayoutStyle(), 1);
        // The measurable is attached to a node that already exists, and before compute, which
        // needs it to size the leaf.
        tree.measurable(2, &paragraph);
        tree.compute(0, 500, 500);
        const rive::LayoutBox& leaf = tree.box(2);
        EXPECT_NEAR(leaf.width, row.leaf.width, 0.01f) << row.name;
        EXPECT_NEAR(leaf.height, row.leaf.height, 0.01f) << row.name;
        EXPECT_NEAR(tree.box(1).height, row.containerHeight, 0.01f) << row.name;
    }
}

// Absurd styles lay out in bounded time with every box finite.
TEST(LayoutEngine, AbsurdStylesGiveFiniteBoxes) {
    LayoutTree tree;
    LayoutStyle root;
    root.wrap = rive::FlexWrap::wrap;
    root.gapColumn = LayoutValue::percent(NAN);
    tree.add(root, -1);
    LayoutStyle zero = sized(0, 0);
    // Items of no size never fill a line, so wrapping has to cope with many of them in one place.
    for (int i = 0; i < 50; ++i) tree.add(zero, 0);
    LayoutStyle negative = sized(-100, -5);
    negative.flexGrow = -3;
    negative.margin[0] = LayoutValue::points(INFINITY);
    tree.add(negative, 0);
    // This width is within a factor of four of the largest float, so a few additions or one
    // multiplication can overflow. The NaN height and infinite ratio below give no usable way to
    // derive the other side.
    LayoutStyle huge = sized(1e38f, NAN);
    huge.aspectRatio = INFINITY;
    huge.padding[0] = LayoutValue::percent(1e30f);
    tree.add(huge, 0);
    // Percentages of content-sized parents, ten thousand levels deep.
    int parent = 0;
    // Compounding 110% per level would pass the float range after about 930 levels, far short of
    // the depth built here. The depth also puts a load on any recursion in the layout.
    for (int i = 0; i < 10000; ++i) {
        LayoutStyle s;
        s.width = LayoutValue::percent(110);
        s.minHeight = LayoutValue::points(1);
        // The index returned by add becomes the next parent, which makes a single chain and not
        // ten thousand siblings.
        parent = tree.add(s, parent);
    }
    // Both sizes are NaN, so the root is content-sized and offers no finite size to bound what
    // lies below.
    tree.compute(0, NAN, NAN);
    for (size_t i = 0; i < tree.size(); ++i) {
        const rive::LayoutBox& b = tree.box(static_cast<int>(i));
        // An assertion that stops the test is used here because one bad value could spread through
        // the chain and report thousands of nodes.
        ASSERT_TRUE(std::isfinite(b.left) && std::isfinite(b.top) && std::isfinite(b.width) && std::isfinite(b.height))
            << "node " << i;
        ASSERT_GE(b.width, 0.0f);
        ASSERT_GE(b.height, 0.0f);
    }
}

} // namespace
