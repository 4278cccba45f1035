// The grid pass (and stack, a one-cell grid): item placement, track sizing
// with points, percentages, auto and fractions, and alignment in the areas.
#include "layout/layout_engine.hpp"
#include "layout/layout_math.hpp"

#include <algorithm>
#include <cmath>

namespace rive {

namespace {
using namespace layout_math;

// Tracks beyond this many are not created: placement is file-controlled.
constexpr int kMaxTracks = 1000;

// Where one in-flow child ends up. Spans are at least 1 and column + columnSpan stays within the
// column count, which the placement code in layoutGrid guarantees. Items of a stack keep the
// defaults and so all share cell 0, 0.
struct GridItem {
    int node = 0;
    int column = 0, row = 0;          // 0-based
    int columnSpan = 1, rowSpan = 1;
    Edges margin;
};

// size is the result and min the floor below it. A track can be both automatic and flexible;
// sizeTracks then treats it as flexible, because it tests fraction first.
struct Track {
    float size = 0.0f;
    float fraction = 0.0f; // > 0: a flexible track
    bool automatic = false;
    float min = 0.0f;
};

// The min side is read first and the max side may then override it. With inner NaN a percentage
// resolves to NaN, so a percentage minimum makes the track automatic.
Track trackOf(const GridTrackSize& sizing, float inner) {
    Track t;
    auto fixed = [&](const LayoutValue& v) { return resolve(v, inner); };
    if (sizing.min.unit == LayoutUnit::fraction) {
        t.fraction = std::isfinite(sizing.min.value) ? std::max(0.0f, sizing.min.value) : 0.0f;
    } else if (defined(fixed(sizing.min))) {
        t.size = t.min = sanitize(fixed(sizing.min));
    } else {
        t.automatic = true;
    }
    // A flexible maximum keeps the minimum set above: min 50 points with max 2fr gives min 50 and
    // fraction 2. Clearing automatic matters when the minimum was auto, as the track must then
    // share free space and not follow its content.
    if (sizing.max.unit == LayoutUnit::fraction) {
        t.fraction = std::isfinite(sizing.max.value) ? std::max(0.0f, sizing.max.value) : 0.0f;
        t.automatic = false;
    } else if (sizing.max.unit == LayoutUnit::automatic) {
        // Together with a fixed minimum this gives a track that starts at min and grows to its
        // content.
        t.automatic = true;
    }
    return t;
}

// Track list of one axis: the template, then implicit tracks from the auto list.
std::vector<Track> buildTracks(const std::vector<GridTrackSize>& explicitTracks,
                               const std::vector<GridTrackSize>& autoTracks, int count, float inner) {
    std::vector<Track> tracks;
    for (int i = 0; i < count; ++i) {
        if (static_cast<size_t>(i) < explicitTracks.size()) {
            tracks.push_back(trackOf(explicitTracks[static_cast<size_t>(i)], inner));
        } else if (!autoTracks.empty()) {
            // The auto list repeats from its start after the template ends: with 2 explicit and 3
            // auto tracks, track 5 takes auto entry (5 - 2) % 3 = 0.
            const size_t k = (static_cast<size_t>(i) - explicitTracks.size()) % autoTracks.size();
            tracks.push_back(trackOf(autoTracks[k], inner));
        } else {
            Track t;
            t.automatic = true;
            tracks.push_back(t);
        }
    }
    return tracks;
}

// Content-sized and flexible tracks take their sizes; contentSize(i) gives
// the largest outer size of the single-span items in track i.
template <typename ContentSize>
void sizeTracks(std::vector<Track>& tracks, float inner, float gap, ContentSize contentSize) {
    // Gaps lie between tracks only, so n tracks reserve n - 1 of them before any space is shared
    // out.
    float fixedSum = tracks.size() > 1 ? gap * static_cast<float>(tracks.size() - 1) : 0.0f;
    float fractions = 0.0f;
    for (size_t i = 0; i < tracks.size(); ++i) {
        Track& t = tracks[i];
        // A flexible track reserves just its minimum here. Skipping the rest also avoids
        // contentSize, which measures children and is costly.
        if (t.fraction > 0.0f) {
            fractions += t.fraction;
            fixedSum += t.min;
            continue;
        }
        if (t.automatic) {
            t.size = std::max(t.min, contentSize(i));
        }
        fixedSum += t.size;
    }
    if (fractions > 0.0f) {
        if (defined(inner)) {
            const float free = std::max(0.0f, inner - fixedSum);
            // With inner 300, gap 10 and tracks of 100 points, 1fr and 2fr, fixedSum is 120, free
            // is 180 and unit 60, giving 60 and 120. Dividing by at least 1 means fractions that
            // sum to less than 1 leave part of the space empty: a lone 0.5fr takes half of it.
            const float unit = free / std::max(fractions, 1.0f);
            for (Track& t : tracks) {
                if (t.fraction > 0.0f) {
                    // The minimum is already counted in fixedSum, so the share is added on top of
                    // it and the tracks still add up to inner.
                    t.size = std::max(t.min, t.min + unit * t.fraction);
                }
            }
        } else {
            // An indefinite container: each fraction as large as its content needs.
            float unit = 0.0f;
            for (size_t i = 0; i < tracks.size(); ++i) {
                if (tracks[i].fraction > 0.0f) {
                    // The neediest track sets the unit, so the ratios hold and no flexible track
                    // is smaller than its content: contents of 90 at 1fr and 120 at 2fr give unit
                    // 90 and sizes 90 and 180.
                    unit = std::max(unit, contentSize(i) / tracks[i].fraction);
                }
            }
            for (Track& t : tracks) {
                if (t.fraction > 0.0f) {
                    t.size = std::max(t.min, unit * t.fraction);
                }
            }
        }
    } else if (defined(inner)) {
        // Auto tracks stretch into the space left over.
        size_t autos = 0;
        for (const Track& t : tracks) {
            autos += t.automatic ? 1u : 0u;
        }
        // The surplus is split evenly, not in proportion to content: autos of 50 and 70 in 300
        // without a gap get 90 each and become 140 and 160. A negative surplus is ignored, so
        // tracks overflow and do not shrink.
        const float free = inner - fixedSum;
        if (autos > 0 && free > 0.0f) {
            for (Track& t : tracks) {
                if (t.automatic) {
                    t.size += free / static_cast<float>(autos);
                }
            }
        }
    }
}

// Gaps inside the range count, the one after it does not: tracks of 40 and 60 with gap 10 span
// 110. A range running past the last track is cut there.
float span(const std::vector<Track>& tracks, int start, int count, float gap) {
    float total = 0.0f;
    for (int i = start; i < start + count && i < static_cast<int>(tracks.size()); ++i) {
        total += tracks[static_cast<size_t>(i)].size + (i > start ? gap : 0.0f);
    }
    return total;
}

// Unlike span, this adds the gap after each track passed, because the result is where track index
// starts: after tracks of 40 and 60 with gap 10 that is 120.
float offset(const std::vector<Track>& tracks, int index, float gap) {
    float total = 0.0f;
    for (int i = 0; i < index && i < static_cast<int>(tracks.size()); ++i) {
        total += tracks[static_cast<size_t>(i)].size + gap;
    }
    return total;
}
} // namespace

Vec2D LayoutTree::layoutGrid(int index, const Sizing& z, bool perform, int depth) {
    // With both sides imposed the children cannot change the answer, so a pure measurement stops
    // before any placement or child measuring.
    if (!perform && z.widthMode == LayoutMeasureMode::exactly && z.heightMode == LayoutMeasureMode::exactly) {
        return Vec2D(z.width, z.height);
    }
    const LayoutStyle& s = m_nodes[static_cast<size_t>(index)].style;
    const bool stack = s.kind == LayoutKind::stack;
    const Edges pad = resolveInsetEdges(s.padding, z.ownerWidth);
    const Edges bor = resolveInsetEdges(s.border, z.ownerWidth);
    const float pbW = pad.horizontal() + bor.horizontal();
    const float pbH = pad.vertical() + bor.vertical();
    // inner is defined only for an exact size and is what percentages and fractions resolve
    // against. limit is also defined for an at-most size and merely caps how large children may
    // measure.
    const float innerW = z.widthMode == LayoutMeasureMode::exactly ? std::max(0.0f, z.width - pbW) : kNan;
    const float innerH = z.heightMode == LayoutMeasureMode::exactly ? std::max(0.0f, z.height - pbH) : kNan;
    const float limitW = defined(z.width) ? std::max(0.0f, z.width - pbW) : kNan;
    const float limitH = defined(z.height) ? std::max(0.0f, z.height - pbH) : kNan;
    // A percentage gap has no base while the container's size is open; orZero turns that NaN into
    // no gap, which would otherwise spread into the track sums.
    const float gapX = stack ? 0.0f : std::max(0.0f, orZero(resolve(s.gapColumn, innerW)));
    const float gapY = stack ? 0.0f : std::max(0.0f, orZero(resolve(s.gapRow, innerH)));

    // Placement.
    const int explicitColumns = stack ? 1 : std::min(static_cast<int>(s.columns.size()), kMaxTracks);
    // The column count is settled here and never grows, while rows are added as items need them.
    // At least one column must exist for the placement below to end.
    const int columnCount = std::max(1, explicitColumns);
    std::vector<GridItem> items;
    std::vector<std::vector<bool>> taken; // [row][column]
    // Rows not yet in taken count as free, which lets the search run past the last occupied row.
    // The column check comes first because it also keeps x within the row vectors.
    auto fits = [&](int r, int c, int rs, int cspan) {
        if (c + cspan > columnCount) {
            return false;
        }
        for (int y = r; y < r + rs; ++y) {
            for (int x = c; x < c + cspan; ++x) {
                if (y < static_cast<int>(taken.size()) && taken[static_cast<size_t>(y)][static_cast<size_t>(x)]) {
                    return false;
                }
            }
        }
        return true;
    };
    // Marks the cells of an item, adding rows first so that the indexing holds. Cells already
    // taken may be marked again, since explicitly placed items can overlap.
    auto take = [&](const GridItem& item) {
        while (static_cast<int>(taken.size()) < item.row + item.rowSpan) {
            taken.emplace_back(static_cast<size_t>(columnCount), false);
        }
        for (int y = item.row; y < item.row + item.rowSpan; ++y) {
            for (int x = item.column; x < item.column + item.columnSpan && x < columnCount; ++x) {
                taken[static_cast<size_t>(y)][static_cast<size_t>(x)] = true;
            }
        }
    };
    int cursorRow = 0, cursorColumn = 0;
    // Children are placed in one pass in their stored order, so an automatic item avoids only the
    // cells of children before it. Hidden and absolute children take no cell and add nothing to
    // the track sizes.
    for (int child : m_nodes[static_cast<size_t>(index)].children) {
        const LayoutStyle& cs = m_nodes[static_cast<size_t>(child)].style;
        if (!cs.display) {
            zero(child);
            continue;
        }
        if (cs.absolute) {
            continue;
        }
        GridItem item;
        item.node = child;
        item.margin = resolveEdges(cs.margin, innerW);
        if (!stack) {
            // Cutting the span to the column count here keeps columnCount - columnSpan from going
            // negative in the clamps below.
            item.columnSpan = std::min(std::max(1, cs.columnSpan), columnCount);
            item.rowSpan = std::min(std::max(1, cs.rowSpan), kMaxTracks);
            const int explicitRows = std::max(1, static_cast<int>(s.rows.size()));
            // Positive lines count from 1 at the start and negative ones from the end: with 3
            // columns, 2 gives index 1 and -1 gives index 2. Zero, or a negative line before the
            // first column such as -5, ends up as -1, which means automatic.
            int column = cs.gridColumn > 0 ? cs.gridColumn - 1 : cs.gridColumn < 0 ? columnCount + cs.gridColumn : -1;
            int r = cs.gridRow > 0 ? cs.gridRow - 1 : cs.gridRow < 0 ? explicitRows + cs.gridRow : -1;
            column = column >= 0 ? std::min(column, columnCount - item.columnSpan) : -1;
            r = r >= 0 ? std::min(r, kMaxTracks - item.rowSpan) : -1;
            if (column >= 0 && r >= 0) {
                item.column = column;
                item.row = r;
            } else if (r >= 0) {
                int c = 0;
                // Only the row is given, so the first free column in it is taken. The scan stops
                // at the last column where the span fits, and in a full row the item shares cells
                // there.
                while (c + item.columnSpan < columnCount && !fits(r, c, item.rowSpan, item.columnSpan)) {
                    ++c;
                }
                item.row = r;
                item.column = c;
            } else {
                // An item with its own column searches downward from row 0 and leaves the cursor
                // alone. Others continue from the cursor and never go back to fill earlier holes.
                int y = column >= 0 ? 0 : cursorRow;
                int x = column >= 0 ? column : cursorColumn;
                while (!fits(y, x, item.rowSpan, item.columnSpan) && y < kMaxTracks) {
                    // Move to the next row once the span no longer fits to the right. This also
                    // handles a cursor left at the end of a row: at column 3 of 3, fits fails and
                    // the search goes on at column 0 below.
                    if (column >= 0 || x + 1 + item.columnSpan > columnCount) {
                        ++y;
                        x = column >= 0 ? column : 0;
                    } else {
                        ++x;
                    }
                }
                // If the search reaches the track limit without a free place, the item goes into
                // the last rows its span allows, even if they are taken.
                item.row = std::min(y, kMaxTracks - item.rowSpan);
                item.column = x;
                if (column < 0) {
                    cursorRow = item.row;
                    cursorColumn = item.column + item.columnSpan;
                }
            }
        }
        take(item);
        items.push_back(item);
    }
    // Template rows exist even when no item reaches them, and items can push the count beyond the
    // template.
    const int rowCount = std::max({1, static_cast<int>(taken.size()), stack ? 1 : static_cast<int>(std::min(s.rows.size(), static_cast<size_t>(kMaxTracks)))});

    std::vector<GridTrackSize> one(1);
    std::vector<Track> columns = buildTracks(stack ? one : s.columns, stack ? one : s.autoColumns, columnCount, innerW);
    std::vector<Track> rows = buildTracks(stack ? one : s.rows, stack ? one : s.autoRows, rowCount, innerH);

    const float ownerW = innerW, ownerH = innerH;
    std::vector<float> itemWidth(items.size(), 0.0f);
    // Columns are sized before rows, because an item's height depends on the width its columns
    // give it. Items spanning several columns do not widen any of them.
    sizeTracks(columns, defined(innerW) ? innerW : kNan, gapX, [&](size_t c) {
        float most = 0.0f;
        for (size_t i = 0; i < items.size(); ++i) {
            if (items[i].column == static_cast<int>(c) && items[i].columnSpan == 1) {
                const Vec2D m = measureChild(items[i].node, limitW, defined(limitW) ? LayoutMeasureMode::atMost : LayoutMeasureMode::undefined,
                                             kNan, LayoutMeasureMode::undefined, ownerW, ownerH, depth + 1);
                most = std::max(most, m.x + items[i].margin.horizontal());
            }
        }
        return most;
    });
    sizeTracks(rows, defined(innerH) ? innerH : kNan, gapY, [&](size_t r) {
        float most = 0.0f;
        for (size_t i = 0; i < items.size(); ++i) {
            if (items[i].row == static_cast<int>(r) && items[i].rowSpan == 1) {
                // The item is measured at the width it will really have, its columns with the gaps
                // between them less its margins, so wrapped content reports the right height.
                const float w = std::max(0.0f, span(columns, items[i].column, items[i].columnSpan, gapX) - items[i].margin.horizontal());
                const Vec2D m = measureChild(items[i].node, w, LayoutMeasureMode::atMost, limitH,
                                             defined(limitH) ? LayoutMeasureMode::atMost : LayoutMeasureMode::undefined,
                                             ownerW, ownerH, depth + 1);
                most = std::max(most, m.y + items[i].margin.vertical());
            }
        }
        return most;
    });
    const float contentW = span(columns, 0, columnCount, gapX);
    const float contentH = span(rows, 0, rowCount, gapY);
    auto finalSize = [](float avail, LayoutMeasureMode mode, float content, float min, float max) {
        if (mode == LayoutMeasureMode::exactly) {
            return avail;
        }
        float size = clampSize(content, min, max);
        if (mode == LayoutMeasureMode::atMost) {
            // The available size caps the content but the minimum wins over both: content 500 with
            // 300 available and a minimum of 350 gives 350.
            size = std::max(defined(min) ? min : 0.0f, std::min(size, avail));
        }
        return size;
    };
    const float width = finalSize(z.width, z.widthMode, contentW + pbW, z.minWidth, z.maxWidth);
    const float height = finalSize(z.height, z.heightMode, contentH + pbH, z.minHeight, z.maxHeight);
    if (!perform) {
        return Vec2D(width, height);
    }
    // The container's size is final now, so percentages in the children resolve against a definite
    // base even where measuring had none.
    const float childOwnerW = std::max(0.0f, width - pbW);
    const float childOwnerH = std::max(0.0f, height - pbH);
    const bool rtl = m_nodes[static_cast<size_t>(index)].rtl;
    for (const GridItem& item : items) {
        const LayoutStyle& cs = m_nodes[static_cast<size_t>(item.node)].style;
        // A stack aligns its children in the whole content box and not in its single track, which
        // may be smaller or larger once the limits above have applied.
        const float areaW = stack ? childOwnerW : span(columns, item.column, item.columnSpan, gapX);
        const float areaH = stack ? childOwnerH : span(rows, item.row, item.rowSpan, gapY);
        const float areaX = stack ? 0.0f : offset(columns, item.column, gapX);
        const float areaY = stack ? 0.0f : offset(rows, item.row, gapY);
        const LayoutAlign alignX = cs.justifySelf == LayoutAlign::automatic ? s.justifyItems : cs.justifySelf;
        const LayoutAlign alignY = cs.alignSelf == LayoutAlign::automatic ? s.alignItems : cs.alignSelf;
        const float roomW = std::max(0.0f, areaW - item.margin.horizontal());
        const float roomH = std::max(0.0f, areaH - item.margin.vertical());
        // Stretching forces the size only where the child has none of its own; a width that
        // resolves is left to the child, with the room as an upper limit.
        const bool stretchW = alignX == LayoutAlign::stretch && !defined(resolve(cs.width, childOwnerW));
        const bool stretchH = alignY == LayoutAlign::stretch && !defined(resolve(cs.height, childOwnerH));
        const Vec2D size = layoutNode(item.node, roomW, stretchW ? LayoutMeasureMode::exactly : LayoutMeasureMode::atMost,
                                      roomH, stretchH ? LayoutMeasureMode::exactly : LayoutMeasureMode::atMost,
                                      childOwnerW, childOwnerH, true, depth + 1);
        // free is negative when the child is larger than its room. For 100 of room and a child of
        // 120, center gives -10, spilling over evenly, and end gives -20.
        auto place = [](LayoutAlign align, float free) {
            return align == LayoutAlign::center ? free / 2.0f : align == LayoutAlign::end ? free : 0.0f;
        };
        LayoutBox& box = m_nodes[static_cast<size_t>(item.node)].box;
        box.width = size.x;
        box.height = size.y;
        float x = areaX + item.margin.left + place(alignX, roomW - size.x);
        // Mirrors the finished position inside the content box: with 300 of width, a child of 100
        // at 20 moves to 180. It comes before padding and border are added, so those stay on their
        // own sides.
        if (rtl) {
            x = childOwnerW - x - size.x;
        }
        // Signed, because negative margins and overflow can put a child left of or above the
        // content box.
        box.left = sanitizeSigned(pad.left + bor.left + x);
        box.top = sanitizeSigned(pad.top + bor.top + areaY + item.margin.top + place(alignY, roomH - size.y));
    }
    return Vec2D(width, height);
}

} // namespace rive
