// The flexbox pass: flex base sizes, line breaking, resolving flexible
// lengths, cross sizes and alignment, after the CSS flexible box rules.
#include "layout/layout_engine.hpp"
#include "layout/layout_math.hpp"

#include <algorithm>
#include <cmath>

namespace rive {

namespace {
using namespace layout_math;

// A reversed direction shares its axis with the plain one. Sizing therefore treats both alike, and
// the reversal matters only once boxes are placed.
bool isRow(FlexDirection d) { return d == FlexDirection::row || d == FlexDirection::rowReverse; }

// One in-flow child on its way through the pass. Main and cross stand for width and height in a
// row and are swapped in a column. Sizes are border-box sizes, with margins kept apart, so any sum
// along an axis has to add marginMain or marginCross itself. The main size moves from base (before
// limits) to hypothetical (within limits) to target (after flexing).
struct FlexItem {
    int node = 0;
    Edges margin;
    float marginMain = 0.0f, marginCross = 0.0f;
    float base = 0.0f, hypothetical = 0.0f, target = 0.0f;
    // NaN means no limit. layoutFlex raises both minimums to at least the item's padding plus
    // border, while a maximum may stay NaN, so test it with defined() before comparing.
    float minMain = kNan, maxMain = kNan, minCross = kNan, maxCross = kNan;
    float cross = 0.0f;
    float grow = 0.0f, shrink = 0.0f;
    // Once set, target is final and counts as used space for the items that are still flexing.
    bool frozen = false;
    bool stretch = false; // takes its line's cross size
    LayoutAlign align = LayoutAlign::start;
};

// A half-open range [begin, end) into the item vector. Lines are index ranges, so items must not
// be reordered or removed after line breaking. cross is an outer size that includes the items'
// margins.
struct FlexLine {
    size_t begin = 0, end = 0;
    float cross = 0.0f;
};

// Grows or shrinks the items of one line towards the available main size.
void resolveFlexibleLengths(std::vector<FlexItem>& items, const FlexLine& line, float available, float gaps) {
    // The choice between growing and shrinking is made once, from the clamped sizes plus margins
    // and gaps, and holds for all rounds even if clamping later changes the sign of the free
    // space.
    float hypotheticalOuter = gaps;
    for (size_t i = line.begin; i < line.end; ++i) {
        hypotheticalOuter += items[i].hypothetical + items[i].marginMain;
    }
    const bool growing = hypotheticalOuter < available;
    for (size_t i = line.begin; i < line.end; ++i) {
        FlexItem& item = items[i];
        item.target = item.hypothetical;
        const float factor = growing ? item.grow : item.shrink;
        // An item is settled from the start if it has no factor for this direction, or if its own
        // limit already pushed it the other way. With base 120 and a maximum of 100, a growing
        // line leaves it at 100.
        item.frozen = !(factor > 0.0f) || (growing && item.base > item.hypothetical) ||
                      (!growing && item.base < item.hypothetical);
    }
    // Each round freezes at least one item, so this ends.
    for (size_t round = 0; round <= line.end - line.begin; ++round) {
        float used = gaps;
        float factors = 0.0f;
        float scaledShrink = 0.0f;
        bool anyOpen = false;
        for (size_t i = line.begin; i < line.end; ++i) {
            const FlexItem& item = items[i];
            if (item.frozen) {
                used += item.target + item.marginMain;
            } else {
                anyOpen = true;
                // Open items count with their base size, not the target of the previous round, so
                // each round shares the space out afresh among the items still open.
                used += item.base + item.marginMain;
                factors += growing ? item.grow : item.shrink;
                // Shrinking is weighted by base size, so that a large item gives up more than a
                // small one with the same factor.
                scaledShrink += item.shrink * item.base;
            }
        }
        if (!anyOpen) {
            break;
        }
        float free = available - used;
        // A single item with base 0 and grow 0.5 in 100 points of free space ends at 50 rather
        // than filling the line.
        if (factors > 0.0f && factors < 1.0f) {
            // Factors summing below one hand out only that share.
            const float share = (available - used) * factors;
            // Free space is negative when shrinking, so magnitudes are compared to pick the
            // smaller change.
            if (std::fabs(share) < std::fabs(free)) {
                free = share;
            }
        }
        float violation = 0.0f;
        for (size_t i = line.begin; i < line.end; ++i) {
            FlexItem& item = items[i];
            if (item.frozen) {
                continue;
            }
            float size = item.base;
            if (growing && factors > 0.0f) {
                // With 300 available, bases 50 and 100 and grow factors 1 and 3, the free 150
                // splits into 37.5 and 112.5, giving 87.5 and 212.5.
                size += free * item.grow / factors;
            } else if (!growing && scaledShrink > 0.0f) {
                // With 200 available, bases 100 and 200 and equal shrink factors, the missing 100
                // is taken as about 33.3 and 66.7. Testing scaledShrink avoids dividing by zero
                // when the open items have empty bases.
                size += free * (item.shrink * item.base) / scaledShrink;
            }
            const float clamped = std::max(0.0f, clampSize(size, item.minMain, item.maxMain));
            // The sum tells which kind of limit dominated: positive when minimums added more than
            // maximums removed, negative in the opposite case.
            violation += clamped - size;
            item.target = clamped;
        }
        for (size_t i = line.begin; i < line.end; ++i) {
            FlexItem& item = items[i];
            if (item.frozen) {
                continue;
            }
            const float unclampedish = item.target;
            const bool atMin = defined(item.minMain) && unclampedish <= item.minMain;
            const bool atMax = defined(item.maxMain) && unclampedish >= item.maxMain;
            // Only items on the dominating side are settled, because settling them changes the
            // space left for the rest. Two items with base 0 and grow 1 in 200 points first get
            // 100 each. If one has a maximum of 60, the violation is -40 and that item freezes at
            // 60, and the next round gives the other 140. A violation of zero settles the whole
            // line. The last test covers items held at zero that have no minimum of their own.
            if (violation == 0.0f || (violation > 0.0f && atMin) || (violation < 0.0f && atMax) ||
                (violation > 0.0f && unclampedish <= 0.0f)) {
                item.frozen = true;
            }
        }
    }
}

// Offsets before the first item and between items for distributing free space.
void distribute(LayoutAlign align, float free, size_t count, float& leading, float& between) {
    // Start, stretch and any other value not listed below keep both offsets at zero.
    leading = 0.0f;
    between = 0.0f;
    switch (align) {
        case LayoutAlign::center: leading = free / 2.0f; break;
        // Free space may be negative. The offset is then negative too, and the content overflows
        // at the start side, or at both sides for center.
        case LayoutAlign::end: leading = free; break;
        case LayoutAlign::spaceBetween:
            if (count > 1 && free > 0.0f) {
                // For 60 free points and three items, spaceBetween puts 30 between them,
                // spaceAround puts 20 between and 10 at the ends, and spaceEvenly puts 15
                // everywhere. The count test keeps a single item from dividing by zero.
                between = free / static_cast<float>(count - 1);
            }
            break;
        case LayoutAlign::spaceAround:
            if (count > 0 && free > 0.0f) {
                between = free / static_cast<float>(count);
                leading = between / 2.0f;
            } else {
                // Without space to hand out, the content is centred, so an overflow is split over
                // both ends.
                leading = free / 2.0f;
            }
            break;
        case LayoutAlign::spaceEvenly:
            if (count > 0 && free > 0.0f) {
                between = free / static_cast<float>(count + 1);
                leading = between;
            } else {
                leading = free / 2.0f;
            }
            break;
        default: break;
    }
}
} // namespace

Vec2D LayoutTree::layoutFlex(int index, const Sizing& z, bool perform, int depth) {
    // A measurement with both sides fixed has its answer already, so the children are not visited.
    // A performing call must go on, since their boxes still have to be set.
    if (!perform && z.widthMode == LayoutMeasureMode::exactly && z.heightMode == LayoutMeasureMode::exactly) {
        return Vec2D(z.width, z.height);
    }
    // This reference, like the child list below, points into m_nodes and is used across recursive
    // calls. Adding nodes during layout could move that storage and leave it dangling.
    const LayoutStyle& s = m_nodes[static_cast<size_t>(index)].style;
    const bool rtl = m_nodes[static_cast<size_t>(index)].rtl;
    // Padding and border percentages refer to the owner's width on all four sides, vertical ones
    // included.
    const Edges pad = resolveInsetEdges(s.padding, z.ownerWidth);
    const Edges bor = resolveInsetEdges(s.border, z.ownerWidth);
    const float pbW = pad.horizontal() + bor.horizontal();
    const float pbH = pad.vertical() + bor.vertical();
    const bool row = isRow(s.flexDirection);
    const float innerW = defined(z.width) ? std::max(0.0f, z.width - pbW) : kNan;
    const float innerH = defined(z.height) ? std::max(0.0f, z.height - pbH) : kNan;
    // Children's percentages refer to this node's content box when known.
    const float ownerInnerW = z.widthMode == LayoutMeasureMode::exactly ? innerW : kNan;
    // An at-most limit is not a known size, so percentages of it stay unresolved while sizing
    // instead of being taken from the limit.
    const float ownerInnerH = z.heightMode == LayoutMeasureMode::exactly ? innerH : kNan;
    const LayoutMeasureMode mainMode = row ? z.widthMode : z.heightMode;
    const LayoutMeasureMode crossMode = row ? z.heightMode : z.widthMode;
    const float mainInner = row ? innerW : innerH;
    const float crossInner = row ? innerH : innerW;
    const float ownerMain = row ? ownerInnerW : ownerInnerH;
    const float ownerCross = row ? ownerInnerH : ownerInnerW;
    const float pbMain = row ? pbW : pbH;
    const float pbCross = row ? pbH : pbW;
    // A negative gap overlaps the items.
    const float gapMain = orZero(resolve(row ? s.gapColumn : s.gapRow, ownerMain));
    const float gapCross = orZero(resolve(row ? s.gapRow : s.gapColumn, ownerCross));
    // Without any main limit there is nothing to wrap against, so a wrapping container is treated
    // as a single line.
    const bool multiLine = s.wrap != FlexWrap::noWrap && mainMode != LayoutMeasureMode::undefined;

    // Maps main and cross back to width and height, so the code below can be written once for rows
    // and columns. Measuring does not set the child's box.
    auto childSize = [&](int child, float main, LayoutMeasureMode mm, float cross, LayoutMeasureMode cm) {
        return row ? measureChild(child, main, mm, cross, cm, ownerInnerW, ownerInnerH, depth + 1)
                   : measureChild(child, cross, cm, main, mm, ownerInnerW, ownerInnerH, depth + 1);
    };

    std::vector<FlexItem> items;
    const std::vector<int>& children = m_nodes[static_cast<size_t>(index)].children;
    for (int child : children) {
        const LayoutStyle& cs = m_nodes[static_cast<size_t>(child)].style;
        // A hidden child is left out of the items, so it takes neither space nor a gap.
        if (!cs.display) {
            zero(child);
            continue;
        }
        // An absolute child does not affect line breaking, free space or the content size.
        if (cs.absolute) {
            continue;
        }
        FlexItem item;
        item.node = child;
        item.margin = resolveEdges(cs.margin, ownerInnerW);
        item.marginMain = row ? item.margin.horizontal() : item.margin.vertical();
        item.marginCross = row ? item.margin.vertical() : item.margin.horizontal();
        const Edges cpad = resolveInsetEdges(cs.padding, ownerInnerW);
        const Edges cbor = resolveInsetEdges(cs.border, ownerInnerW);
        const float cpbMain = row ? cpad.horizontal() + cbor.horizontal() : cpad.vertical() + cbor.vertical();
        const float cpbCross = row ? cpad.vertical() + cbor.vertical() : cpad.horizontal() + cbor.horizontal();
        // The minimum includes padding and border, so shrinking cannot make an item smaller than
        // its own edges.
        item.minMain = std::max(orZero(resolve(row ? cs.minWidth : cs.minHeight, ownerMain)), cpbMain);
        item.maxMain = resolve(row ? cs.maxWidth : cs.maxHeight, ownerMain);
        item.minCross = std::max(orZero(resolve(row ? cs.minHeight : cs.minWidth, ownerCross)), cpbCross);
        item.maxCross = resolve(row ? cs.maxHeight : cs.maxWidth, ownerCross);
        // Negative or non-finite factors become zero here, which keeps them out of the divisions
        // in resolveFlexibleLengths.
        item.grow = std::isfinite(cs.flexGrow) ? std::max(0.0f, cs.flexGrow) : 0.0f;
        item.shrink = std::isfinite(cs.flexShrink) ? std::max(0.0f, cs.flexShrink) : 0.0f;
        item.align = cs.alignSelf == LayoutAlign::automatic ? s.alignItems : cs.alignSelf;
        const float ownCross = resolve(row ? cs.height : cs.width, ownerCross);
        const bool ratio = cs.aspectRatio > 0.0f && std::isfinite(cs.aspectRatio);
        // A definite cross size or an aspect ratio takes precedence over stretching.
        item.stretch = item.align == LayoutAlign::stretch && !defined(ownCross) && !ratio;

        // The basis comes from the first source that gives a value: flexBasis, the main-axis size,
        // the aspect ratio with a definite cross size, and last a measurement of the content. In a
        // row, a height of 50 with a ratio of 2 gives a basis of 100.
        float basis = resolve(cs.flexBasis, ownerMain);
        if (!defined(basis)) {
            basis = resolve(row ? cs.width : cs.height, ownerMain);
        }
        if (!defined(basis) && ratio && defined(ownCross)) {
            basis = row ? ownCross * cs.aspectRatio : ownCross / cs.aspectRatio;
        }
        if (!defined(basis)) {
            float crossSize = kNan;
            LayoutMeasureMode cm = LayoutMeasureMode::undefined;
            if (defined(ownCross)) {
                crossSize = ownCross;
                cm = LayoutMeasureMode::exactly;
            } else if (item.stretch && crossMode == LayoutMeasureMode::exactly && !multiLine) {
                crossSize = std::max(0.0f, crossInner - item.marginCross);
                cm = LayoutMeasureMode::exactly;
            } else if (defined(crossInner) && !s.scrolls) {
                // Scrolled content may outgrow its viewport both ways.
                crossSize = std::max(0.0f, crossInner - item.marginCross);
                cm = LayoutMeasureMode::atMost;
            }
            float mainSize = kNan;
            LayoutMeasureMode mm = LayoutMeasureMode::undefined;
            if (defined(mainInner) && !s.scrolls) {
                mainSize = std::max(0.0f, mainInner - item.marginMain);
                mm = LayoutMeasureMode::atMost;
            }
            const Vec2D measured = childSize(child, mainSize, mm, crossSize, cm);
            basis = row ? measured.x : measured.y;
        }
        item.base = std::max(sanitize(basis), cpbMain);
        item.hypothetical = clampSize(item.base, item.minMain, item.maxMain);
        items.push_back(item);
    }

    // Lines.
    std::vector<FlexLine> lines;
    {
        FlexLine line;
        float used = 0.0f;
        for (size_t i = 0; i < items.size(); ++i) {
            const float outer = items[i].hypothetical + items[i].marginMain;
            // The gap counts only between items of the same line. With 100 points, a gap of 10 and
            // three items of 40, the sums are 40, 90 and 140, so the third item starts a new line
            // at 40.
            const float next = (i == line.begin ? 0.0f : used + gapMain) + outer;
            // An item wider than the container still gets a line, because a break needs at least
            // one item before it. The small tolerance keeps rounding errors from wrapping items
            // that fit exactly.
            if (multiLine && i > line.begin && next > mainInner + 0.001f) {
                line.end = i;
                lines.push_back(line);
                line = FlexLine();
                line.begin = i;
                used = outer;
            } else {
                used = next;
            }
        }
        line.end = items.size();
        // A container without items still gets one empty line, so lines[0] exists below.
        if (line.end > line.begin || lines.empty()) {
            lines.push_back(line);
        }
    }

    // Main sizes.
    const float minInnerMain = (row ? z.minWidth : z.minHeight) - pbMain;
    const float maxInnerMain = (row ? z.maxWidth : z.maxHeight) - pbMain;
    float mainContent = 0.0f;
    std::vector<float> lineUsed(lines.size(), 0.0f);
    for (size_t l = 0; l < lines.size(); ++l) {
        const FlexLine& line = lines[l];
        const size_t count = line.end - line.begin;
        const float gaps = count > 1 ? gapMain * static_cast<float>(count - 1) : 0.0f;
        float outer = gaps;
        float shrink = 0.0f;
        for (size_t i = line.begin; i < line.end; ++i) {
            outer += items[i].hypothetical + items[i].marginMain;
            shrink += items[i].shrink;
        }
        float available = mainInner;
        if (mainMode != LayoutMeasureMode::exactly) {
            // Below the minimum, the items may grow into it: with 60 points of content and a
            // minimum of 100, an item with a grow factor takes up the other 40.
            if (defined(minInnerMain) && outer < minInnerMain) {
                available = minInnerMain;
            } else if (defined(maxInnerMain) && outer > maxInnerMain) {
                available = maxInnerMain;
            } else if (mainMode == LayoutMeasureMode::undefined || !(outer > mainInner && shrink > 0.0f)) {
                // A content-sized container does not grow its items; it
                // only shrinks them to stay within its limit.
                available = outer;
            }
        }
        // If the inner size is unknown, the content size stands in, so that no NaN reaches the
        // free space.
        if (!defined(available)) {
            available = outer;
        }
        resolveFlexibleLengths(items, line, available, gaps);
        float used = gaps;
        for (size_t i = line.begin; i < line.end; ++i) {
            used += items[i].target + items[i].marginMain;
        }
        lineUsed[l] = used;
        mainContent = std::max(mainContent, used);
    }

    // Cross sizes.
    for (FlexLine& line : lines) {
        line.cross = 0.0f;
        for (size_t i = line.begin; i < line.end; ++i) {
            FlexItem& item = items[i];
            const LayoutStyle& cs = m_nodes[static_cast<size_t>(item.node)].style;
            float own = resolve(row ? cs.height : cs.width, ownerCross);
            if (!defined(own) && cs.aspectRatio > 0.0f && std::isfinite(cs.aspectRatio)) {
                // The ratio is applied to the flexed size, so a row item that grew to 200 with a
                // ratio of 2 becomes 100 high.
                own = row ? item.target / cs.aspectRatio : item.target * cs.aspectRatio;
            }
            if (defined(own)) {
                item.cross = clampSize(own, item.minCross, item.maxCross);
            } else if (item.stretch && crossMode == LayoutMeasureMode::exactly && !multiLine) {
                item.cross = clampSize(std::max(0.0f, crossInner - item.marginCross), item.minCross, item.maxCross);
            } else {
                // Content is measured at the final main size, which is why this step has to follow
                // flexing: text in a narrowed item may need more height. A stretched item in a
                // multi-line container also comes through here, and its content helps to set the
                // line size it later fills.
                const float limit =
                    defined(crossInner) && !s.scrolls ? std::max(0.0f, crossInner - item.marginCross) : kNan;
                const Vec2D measured =
                    childSize(item.node, item.target, LayoutMeasureMode::exactly, limit,
                              defined(limit) ? LayoutMeasureMode::atMost : LayoutMeasureMode::undefined);
                item.cross = clampSize(row ? measured.y : measured.x, item.minCross, item.maxCross);
            }
            line.cross = std::max(line.cross, item.cross + item.marginCross);
        }
    }
    // A single line takes the whole fixed cross size, whatever its content needs, so that items
    // align and stretch against the container and not against the largest sibling.
    if (!multiLine && crossMode == LayoutMeasureMode::exactly && !lines.empty()) {
        lines[0].cross = crossInner;
    }
    float crossContent = 0.0f;
    for (const FlexLine& line : lines) {
        crossContent += line.cross;
    }
    if (lines.size() > 1) {
        crossContent += gapCross * static_cast<float>(lines.size() - 1);
    }

    // This node's size.
    auto finalSize = [](float avail, LayoutMeasureMode mode, float content, float min, float max) {
        if (mode == LayoutMeasureMode::exactly) {
            return avail;
        }
        float size = clampSize(content, min, max);
        if (mode == LayoutMeasureMode::atMost) {
            size = std::max(defined(min) ? min : 0.0f, std::min(size, avail));
        }
        return size;
    };
    const float width = finalSize(z.width, z.widthMode, (row ? mainContent : crossContent) + pbW, z.minWidth, z.maxWidth);
    const float height =
        finalSize(z.height, z.heightMode, (row ? crossContent : mainContent) + pbH, z.minHeight, z.maxHeight);
    if (!perform) {
        return Vec2D(width, height);
    }

    // The inner sizes are taken again from the result, because a content-sized axis had no fixed
    // size until now.
    const float finalMain = std::max(0.0f, (row ? width : height) - pbMain);
    const float finalCross = std::max(0.0f, (row ? height : width) - pbCross);
    const float childOwnerW = std::max(0.0f, width - pbW);
    const float childOwnerH = std::max(0.0f, height - pbH);
    // Multi-line containers place their lines by align-content.
    float crossLead = 0.0f, crossBetween = 0.0f;
    if (multiLine) {
        const float free = finalCross - crossContent;
        if (s.alignContent == LayoutAlign::stretch && free > 0.0f && !lines.empty()) {
            for (FlexLine& line : lines) {
                // The lines share the spare space equally. Lines of 30 and 40 with a gap of 10 in
                // 100 points leave 20, so they become 40 and 50. This must come before placement,
                // where stretched items read the line size.
                line.cross += free / static_cast<float>(lines.size());
            }
        } else {
            distribute(s.alignContent, free, lines.size(), crossLead, crossBetween);
        }
    }
    // A row in right-to-left order runs from the right, and reversing it turns it back to run from
    // the left.
    const bool reverseMain = row ? ((s.flexDirection == FlexDirection::rowReverse) != rtl)
                                 : s.flexDirection == FlexDirection::columnReverse;
    // Right to left, a column's cross axis starts at the right edge.
    const bool reverseCross = (s.wrap == FlexWrap::wrapReverse) != (rtl && !row);
    // The start edge is the one the flow begins at, so a reversed axis uses the padding and border
    // of the opposite side.
    const float mainStart = row ? (reverseMain ? pad.right + bor.right : pad.left + bor.left)
                                : (reverseMain ? pad.bottom + bor.bottom : pad.top + bor.top);
    const float crossStart = row ? (reverseCross ? pad.bottom + bor.bottom : pad.top + bor.top)
                                 : (reverseCross ? pad.right + bor.right : pad.left + bor.left);
    const float mainExtent = row ? width : height;
    const float crossExtent = row ? height : width;
    float lineCross = crossLead;
    for (size_t l = 0; l < lines.size(); ++l) {
        const FlexLine& line = lines[l];
        const size_t count = line.end - line.begin;
        float lead = 0.0f, between = 0.0f;
        // Each line shares out its own leftover main space, so a short last line may be spaced
        // differently from a full one.
        distribute(s.justifyContent, finalMain - lineUsed[l], count, lead, between);
        float cursor = lead;
        for (size_t i = line.begin; i < line.end; ++i) {
            FlexItem& item = items[i];
            if (item.stretch) {
                // Stretching waits until here because line sizes may have changed since the items
                // were measured. The item's own limits still hold, so it may stay smaller than its
                // line or exceed it.
                item.cross = clampSize(std::max(0.0f, line.cross - item.marginCross), item.minCross, item.maxCross);
            }
            const float leadMargin = row ? (reverseMain ? item.margin.right : item.margin.left)
                                         : (reverseMain ? item.margin.bottom : item.margin.top);
            const float crossMargin = row ? (reverseCross ? item.margin.bottom : item.margin.top)
                                          : (reverseCross ? item.margin.right : item.margin.left);
            const float flowMain = cursor + leadMargin;
            // The cursor moves by the full outer size, while flowMain includes just the margin on
            // the side the flow comes from.
            cursor += item.target + item.marginMain + gapMain + between;
            float crossOffset = 0.0f;
            // Alignment values other than center and end leave the item at the start of its line.
            // An item larger than its line has negative free space and overflows accordingly.
            const float crossFree = line.cross - item.cross - item.marginCross;
            if (item.align == LayoutAlign::center) {
                crossOffset = crossFree / 2.0f;
            } else if (item.align == LayoutAlign::end) {
                crossOffset = crossFree;
            }
            const float flowCross = lineCross + crossOffset + crossMargin;
            // Positions are computed along the flow and mirrored here for a reversed axis. In a
            // width of 100 without edges, items of 30 and 20 with a gap of 10 land at 70 and 40.
            const float mainPos =
                reverseMain ? mainExtent - mainStart - flowMain - item.target : mainStart + flowMain;
            const float crossPos =
                reverseCross ? crossExtent - crossStart - flowCross - item.cross : crossStart + flowCross;
            const float w = row ? item.target : item.cross;
            const float h = row ? item.cross : item.target;
            // Both sides are now exact, and percentages inside the child refer to this node's
            // final content box, even on an axis that was unknown while measuring.
            const Vec2D size = layoutNode(item.node, w, LayoutMeasureMode::exactly, h, LayoutMeasureMode::exactly,
                                          childOwnerW, childOwnerH, true, depth + 1);
            LayoutBox& box = m_nodes[static_cast<size_t>(item.node)].box;
            box.width = size.x;
            box.height = size.y;
            box.left = row ? mainPos : crossPos;
            box.top = row ? crossPos : mainPos;
            // Relative offsets move the box without moving its siblings.
            const LayoutStyle& cs = m_nodes[static_cast<size_t>(item.node)].style;
            const float l0 = resolve(cs.inset[0], childOwnerW);
            const float r0 = resolve(cs.inset[2], childOwnerW);
            const float t0 = resolve(cs.inset[1], childOwnerH);
            const float b0 = resolve(cs.inset[3], childOwnerH);
            // Left wins over right and top over bottom when both are given. A right or bottom
            // offset is negated, since it moves the box away from that edge.
            box.left += defined(l0) ? l0 : defined(r0) ? -r0 : 0.0f;
            box.top += defined(t0) ? t0 : defined(b0) ? -b0 : 0.0f;
            box.left = sanitizeSigned(box.left);
            box.top = sanitizeSigned(box.top);
        }
        // The gap is added after the last line as well, but nothing reads lineCross after that.
        lineCross += line.cross + gapCross + crossBetween;
    }
    return Vec2D(width, height);
}

} // namespace rive
