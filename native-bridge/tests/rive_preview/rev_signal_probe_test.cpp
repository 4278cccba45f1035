/*
 * Checks the probe that looks through raw bytes for length-prefixed animation and state machine
 * names, and tests the bytes around an animation name for the key pattern of a linear animation.
 * Each table case builds a buffer and compares all six counters or just the block counters. The
 * remaining tests cover the wording and order of the diagnostics, and the table that maps report
 * keys to summary members.
 */
#include "rive_preview/probes/keyframe/rev_signal_probe.hpp"

#include "rive_preview/keyframe_signal_probe_fixture.hpp"

#include <gtest/gtest.h>

#include <string>

using namespace quorlin::rive_preview;
using kelvara::test::ProbeBytes;

namespace {

// The cases fill this by position and all members have one type, so swapping two members would
// change the meaning of the tables without a compiler error.
struct Counts {
    std::uint64_t animation, uniqueAnimation, blocks, uniqueBlocks, stateMachine, uniqueStateMachine;
};

void expectCounts(const RevSignalProbeSummary& s, const Counts& c) {
    EXPECT_EQ(s.animationNameAnchors, c.animation);
    EXPECT_EQ(s.uniqueAnimationNames, c.uniqueAnimation);
    EXPECT_EQ(s.rawLinearAnimationBlocks, c.blocks);
    EXPECT_EQ(s.rawUniqueLinearAnimationNames, c.uniqueBlocks);
    EXPECT_EQ(s.stateMachineNameAnchors, c.stateMachine);
    EXPECT_EQ(s.uniqueStateMachineNames, c.uniqueStateMachine);
}

// One length-prefixed string between neutral fillers.
ProbeBytes named(const std::string& text) {
    // The length is written as one value, so the text must be short enough for a one-byte prefix.
    // The cases with longer names write their two prefix bytes themselves.
    return ProbeBytes().fill().raw({static_cast<int>(text.size())}).text(text).fill();
}

RevSignalProbeSummary analyze(const ProbeBytes& b, Diagnostics& d) { return RevSignalProbe().analyze(b.bytes(), d); }

// For the cases that look only at the counters; the diagnostics are dropped.
RevSignalProbeSummary analyze(const ProbeBytes& b) {
    Diagnostics d;
    return analyze(b, d);
}

// Type key 31, fps key 54 and name key 55 before the prefix, then the text,
// `durationGap` bytes, 57, `loopGap` more bytes and 59.
ProbeBytes block(const std::string& name, std::size_t durationGap = 0, std::size_t loopGap = 0) {
    // With e as the first byte behind the text, 57 lands at e + durationGap and 59 at e +
    // durationGap + 1 + loopGap. A loop gap of 62 thus puts 59 at e + 63.
    ProbeBytes b;
    b.fill().raw({31, 54, 55, static_cast<int>(name.size())}).text(name);
    b.fill(durationGap).raw({57}).fill(loopGap).raw({59}).fill();
    return b;
}

} // namespace

TEST(RevSignalProbe, NameAnchors) {
    struct Case {
        const char* name;
        ProbeBytes bytes;
        Counts counts;
    };
    // Eight letters and 151 fillers make 159 characters, the length that the prefix 0x9F 0x01
    // stands for: 31 + 128. Two more make 161, which is no longer accepted.
    const std::string longTimeline = "timeline" + std::string(151, 'x');
    // Names are matched without regard to case but counted as unique by their exact spelling, so
    // "Idle" and "idle" are two. The single words must match in full, while "timeline" only has to
    // begin the text. A text with "state machine" in it counts as that alone, even when it begins
    // with "Timeline".
    const Case cases[] = {
        {"empty", ProbeBytes(), {0, 0, 0, 0, 0, 0}},
        {"neutral bytes", ProbeBytes().fill(500), {0, 0, 0, 0, 0, 0}},
        {"Idle and idle", named("Idle").raw(named("idle").bytes()), {2, 2, 0, 0, 0, 0}},
        {"idle twice", named("idle").raw(named("idle").bytes()), {2, 1, 0, 0, 0, 0}},
        {"every word", [] {
             ProbeBytes b;
             for (const char* w : {"run", "IDLE", "Walk", "jump", "staff", "attack", "action", "EyeBlink"}) {
                 b.raw(named(w).bytes());
             }
             return b;
         }(),
         {8, 8, 0, 0, 0, 0}},
        {"timeline prefixes", named("Timeline 1").raw(named("TIMELINE").bytes()).raw(named("timelineX").bytes()),
         {3, 3, 0, 0, 0, 0}},
        {"not names", [] {
             ProbeBytes b;
             // Each of these misses by a little: a word in front of "timeline", a trailing blank,
             // extra letters or digits, and a prefix one letter short.
             for (const char* w : {"my timeline", "idle ", "running", "Idle2", "timelin"}) {
                 b.raw(named(w).bytes());
             }
             return b;
         }(),
         {0, 0, 0, 0, 0, 0}},
        {"state machine only", named("Timeline State Machine").raw(named("state machine 1").bytes()),
         {0, 0, 0, 0, 2, 2}},
        {"one- and two-byte lengths", ProbeBytes().fill().raw({1, 'r', 2, 'r', 'u'}).fill(), {0, 0, 0, 0, 0, 0}},
        {"two-byte prefix of 159", ProbeBytes().fill().raw({0x9F, 0x01}).text(longTimeline).fill(), {1, 1, 0, 0, 0, 0}},
        {"two-byte prefix of 161", ProbeBytes().fill().raw({0xA1, 0x01}).text(longTimeline + "xx").fill(),
         {0, 0, 0, 0, 0, 0}},
        {"two-byte prefix without 0x01", ProbeBytes().fill().raw({0x84, 0x02}).text("idle").fill(), {0, 0, 0, 0, 0, 0}},
        {"unprintable byte", ProbeBytes().fill().raw({4, 'i', 'd', 0x01, 'e'}).fill(), {0, 0, 0, 0, 0, 0}},
        {"runs past the end", ProbeBytes().fill().raw({5}).text("idle"), {0, 0, 0, 0, 0, 0}},
        {"text ends at the end", ProbeBytes().fill().raw({4}).text("idle"), {1, 1, 0, 0, 0, 0}},
        // The blank inside "ab timeline..." is itself a prefix of 32 bytes.
        {"prefix inside a text", ProbeBytes().fill().raw({40}).text("ab timeline" + std::string(29, 'x')).fill(),
         {1, 1, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectCounts(analyze(c.bytes), c.counts);
    }
}

TEST(RevSignalProbe, LinearAnimationBlocks) {
    struct Case {
        const char* name;
        ProbeBytes bytes;
        std::uint64_t blocks;
    };
    // In the 160 case, 31 is at 0, the 157 fillers end at 157, then come 54 at 158, 55 at 159 and
    // the prefix at 160. One filler more puts the type key out of reach. Only the nearest 31
    // counts, and 54 must follow it. Behind the text, 57 must be found by e + 47 and 59 by e + 63,
    // in either order.
    const Case cases[] = {
        {"complete block", block("idle"), 1},
        {"state machine name runs no block test", block("Timeline State Machine"), 0},
        {"prefix at position 0", ProbeBytes().raw({4}).text("idle").raw({57, 59}), 0},
        {"no name key", ProbeBytes().raw({31, 54, 54, 4}).text("idle").raw({57, 59}), 0},
        {"type key 160 back", ProbeBytes().raw({31}).fill(157).raw({54, 55, 4}).text("idle").raw({57, 59}), 1},
        {"type key 161 back", ProbeBytes().raw({31}).fill(158).raw({54, 55, 4}).text("idle").raw({57, 59}), 0},
        {"no fps key after the nearest type key", ProbeBytes().raw({31, 54, 31, 55, 4}).text("idle").raw({57, 59}), 0},
        {"fps key before the type key only", ProbeBytes().raw({54, 31, 55, 4}).text("idle").raw({57, 59}), 0},
        {"duration at e + 47", block("idle", 47, 0), 1},
        {"duration at e + 48", block("idle", 48, 0), 0},
        {"loop at e + 63", block("idle", 0, 62), 1},
        {"loop at e + 64", block("idle", 0, 63), 0},
        {"loop before duration", ProbeBytes().raw({31, 54, 55, 4}).text("idle").raw({59, 57}), 1},
        {"text at the very end", ProbeBytes().raw({31, 54, 55, 4}).text("idle"), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto s = analyze(c.bytes);
        EXPECT_EQ(s.rawLinearAnimationBlocks, c.blocks);
        // No case holds more than one block, so the unique count must equal the block count.
        EXPECT_EQ(s.rawUniqueLinearAnimationNames, c.blocks);
    }
    ProbeBytes twice = block("Idle");
    twice.raw(block("Idle").bytes()).raw(block("idle").bytes());
    // Three blocks, but two spellings. Repeats raise the totals and leave the unique counts alone.
    expectCounts(analyze(twice), {3, 2, 3, 2, 0, 0});
}

TEST(RevSignalProbe, Diagnostics) {
    Diagnostics none;
    // A text that is no name at all must leave the diagnostics empty, with no message about zero
    // hits.
    analyze(named("running"), none);
    EXPECT_TRUE(none.entries().empty());

    Diagnostics both;
    ProbeBytes b = block("Idle");
    // Together with the block this makes three animation names in two spellings. The added names
    // have no keys around them, so the block count stays at 1.
    b.raw(named("Idle").bytes()).raw(named("walk").bytes()).raw(named("Main State Machine").bytes());
    analyze(b, both);
    ASSERT_EQ(both.entries().size(), 2u);
    EXPECT_EQ(both.entries()[0].severity, DiagnosticSeverity::info);
    EXPECT_EQ(both.entries()[0].code, "deep_inspect.rev_raw_timeline_name_anchors");
    EXPECT_EQ(both.entries()[0].message,
              "rev raw string scan found 3 animation/state name anchors across 2 unique names, plus 1 state machine "
              "name anchors across 1 unique names");
    EXPECT_EQ(both.entries()[1].severity, DiagnosticSeverity::info);
    EXPECT_EQ(both.entries()[1].code, "deep_inspect.rev_raw_linear_animation_blocks");
    EXPECT_EQ(both.entries()[1].message,
              "rev raw animation block scan found 1 LinearAnimation-like blocks across 1 unique animation names "
              "using type=31, name=55, duration=57, loop=59");

    Diagnostics stateMachines;
    analyze(named("State Machine 1"), stateMachines);
    // State machine names alone are enough for the first message, which then states zero animation
    // names. The block message is left out.
    ASSERT_EQ(stateMachines.entries().size(), 1u);
    EXPECT_EQ(stateMachines.entries()[0].message,
              "rev raw string scan found 0 animation/state name anchors across 0 unique names, plus 1 state machine "
              "name anchors across 1 unique names");
}

TEST(RevSignalProbe, ReportFieldsFollowTheRecordOrder) {
    // Each member gets its place in the record as its value, so a report field bound to the wrong
    // member shows up as a wrong number.
    RevSignalProbeSummary s;
    s.animationNameAnchors = 1;
    s.uniqueAnimationNames = 2;
    s.rawLinearAnimationBlocks = 3;
    s.rawUniqueLinearAnimationNames = 4;
    s.stateMachineNameAnchors = 5;
    s.uniqueStateMachineNames = 6;
    const char* keys[] = {"revAnimationNameAnchors",          "revUniqueAnimationNames",
                          "revRawLinearAnimationBlocks",      "revRawUniqueLinearAnimationNames",
                          "revStateMachineNameAnchors",       "revUniqueStateMachineNames"};
    const auto& fields = revSignalProbeReportFields();
    ASSERT_EQ(fields.size(), 6u);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        EXPECT_STREQ(fields[i].key, keys[i]);
        // The field holds a pointer to a member, which is applied to the summary here to read the
        // value.
        EXPECT_EQ(s.*fields[i].member, i + 1);
    }
}
