// A band of rows replays only the draws that can reach it: a draw is left out
// when its box, or the box of a clip it is drawn in, misses the rows.
#include "renderer/cairo/draw_list.hpp"
#include "rive/renderer/recording_renderer.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>

namespace {

rive::rcp<rive::RenderPath> rect(float left, float top, float right, float bottom) {
    rive::RawPath path;
    path.moveTo({left, top});
    path.lineTo({right, top});
    path.lineTo({right, bottom});
    path.lineTo({left, bottom});
    path.close();
    return rive::make_rcp<rive::RenderPath>(std::move(path), rive::FillRule::nonZero);
}

rive::rcp<rive::RenderPaint> paint(rive::RenderPaintStyle style, float thickness = 1.0f) {
    auto p = rive::make_rcp<rive::RenderPaint>();
    p->style(style);
    p->thickness(thickness);
    p->join(rive::StrokeJoin::miter);
    return p;
}

size_t drawsReplayed(const rive::DrawList& list, float top, float bottom) {
    rive::RecordingRenderer recorder;
    list.replayRows(recorder, top, bottom);
    return static_cast<size_t>(std::count_if(recorder.log().begin(), recorder.log().end(), [](const std::string& line) {
        return line.rfind("drawPath", 0) == 0;
    }));
}

TEST(DrawListRows, LeavesOutOnlyDrawsThatCannotReachTheRows) {
    const auto fill = paint(rive::RenderPaintStyle::fill);
    struct Case {
        const char* name;
        std::function<void(rive::DrawList&)> record;
        size_t expected; // draws replayed for rows 100 to 164
    };
    const Case cases[] = {
        {"a fill across the rows", [&](rive::DrawList& l) { l.drawPath(rect(0, 90, 50, 110).get(), fill.get()); }, 1},
        {"a fill above the rows", [&](rive::DrawList& l) { l.drawPath(rect(0, 0, 50, 90).get(), fill.get()); }, 0},
        {"moved into the rows",
         [&](rive::DrawList& l) {
             l.transform(rive::Mat2D::fromTranslate(0.0f, 60.0f));
             l.drawPath(rect(0, 40, 50, 60).get(), fill.get());
         },
         1},
        // A miter can reach ten half widths beyond the path.
        {"a stroke's miter reaching the rows",
         [&](rive::DrawList& l) {
             l.drawPath(rect(0, 0, 50, 60).get(), paint(rive::RenderPaintStyle::stroke, 8.0f).get());
         },
         1},
        {"a fill across the rows inside a clip above them",
         [&](rive::DrawList& l) {
             l.save();
             l.clipPath(rect(0, 0, 50, 50).get());
             l.drawPath(rect(0, 0, 50, 500).get(), fill.get());
             l.restore();
             l.drawPath(rect(0, 0, 50, 500).get(), fill.get());
         },
         1},
        {"a clip apart from the rows and then a clip across them",
         [&](rive::DrawList& l) {
             l.clipPath(rect(500, 0, 600, 50).get());
             l.clipPath(rect(0, 0, 1000, 1000).get());
             l.drawPath(rect(0, 0, 1000, 1000).get(), fill.get());
         },
         0},
        {"a transform that is not finite",
         [&](rive::DrawList& l) {
             l.transform(rive::Mat2D(std::numeric_limits<float>::infinity(), 0, 0, 1, 0, 0));
             l.drawPath(rect(0, 0, 50, 50).get(), fill.get());
         },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rive::DrawList list;
        c.record(list);
        EXPECT_EQ(drawsReplayed(list, 100.0f, 164.0f), c.expected);
    }
}

} // namespace

namespace {

TEST(DrawListClips, AClipAppliedAgainSharesOneCopy) {
    // Drawables under many clips, drawn in an order that leaves and enters
    // them, apply the same clip again and again: a copy per application
    // grew with applications times path size (gigabytes on a small file).
    constexpr int kApplications = 1000;
    rive::RawPath raw;
    for (int i = 0; i < 500; ++i) {
        raw.moveTo({float(i), 0.0f});
        raw.lineTo({float(i) + 0.5f, 100.0f});
        raw.lineTo({float(i), 100.0f});
        raw.close();
    }
    auto clip = rive::make_rcp<rive::RenderPath>(std::move(raw), rive::FillRule::nonZero);
    auto other = rect(0, 0, 10, 10);
    const auto fill = paint(rive::RenderPaintStyle::fill);
    rive::DrawList list;
    for (int i = 0; i < kApplications; ++i) {
        list.save();
        list.clipPath(clip.get());
        list.clipPath(other.get());
        list.drawPath(other.get(), fill.get());
        list.restore();
    }
    EXPECT_EQ(list.clipCopies(), 2u);

    // Each application still reaches the target, with the clip's geometry.
    rive::RecordingRenderer recorder;
    list.replay(recorder);
    EXPECT_EQ(std::count_if(recorder.log().begin(), recorder.log().end(),
                            [](const std::string& line) { return line.rfind("clipPath 2000 verbs", 0) == 0; }),
              kApplications);

    // New geometry or another fill rule on the same path is a new copy.
    clip->rewind();
    clip->addRawPath(rect(0, 0, 20, 20)->rawPath());
    list.clipPath(clip.get());
    clip->fillRule(rive::FillRule::evenOdd);
    list.clipPath(clip.get());
    EXPECT_EQ(list.clipCopies(), 4u);
    rive::RecordingRenderer after;
    list.replay(after);
    ASSERT_GE(after.log().size(), 2u);
    EXPECT_NE(after.log()[after.log().size() - 2], after.log().back());
}

} // namespace
