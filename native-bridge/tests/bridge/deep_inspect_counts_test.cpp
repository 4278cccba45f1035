// Record tallies, timeline corrections and count heuristics of the deep inspection.

#include "deep_inspect/deep_inspect_heuristics.hpp"
#include "deep_inspect/deep_inspect_stages.hpp"
#include "deep_inspect/deep_inspect_tallies.hpp"
#include "support/diagnostic_codes.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace kelvara::bridge::deep_inspect;
using kelvara::test::codesOf;
using quorlin::rive_preview::Diagnostics;
using quorlin::rive_preview::DiagnosticSeverity;
using quorlin::rive_preview::RuntimePropertyValue;
using quorlin::rive_preview::RuntimeRecord;

// Sets just the type key and leaves the rest of the record at its defaults, which is enough for
// tallies that count records by key. The ownership test adds properties to finished records by
// index.
RuntimeRecord record(std::uint64_t typeKey) {
    RuntimeRecord r;
    r.typeKey = typeKey;
    return r;
}

// Keeps the keys in the order given. That order is part of the input: the ordered ownership probe
// decides what a KeyedProperty or KeyFrame belongs to by the records in front of it.
std::vector<RuntimeRecord> records(std::initializer_list<std::uint64_t> typeKeys) {
    std::vector<RuntimeRecord> list;
    for (const auto key : typeKeys)
        list.push_back(record(key));
    return list;
}

// Returns the first entry whose code matches exactly, or nullptr, so that tests can assert absence
// as well as presence. The result points into the Diagnostics passed in, so that object has to
// stay alive and unchanged while the pointer is read.
const quorlin::rive_preview::Diagnostic* find(const Diagnostics& diagnostics, const std::string& code) {
    for (const auto& entry : diagnostics.entries()) {
        if (entry.code == code)
            return &entry;
    }
    return nullptr;
}

// The file kind selects the revision path, where probe fields and name signals feed the counters
// in addition to the records.
DeepInspectRun revRun() {
    DeepInspectRun run;
    run.fileKind = kFileKindRev;
    return run;
}

// Gives the record types different amounts, so that a key counted under the wrong counter shows up
// as a wrong number: 3 of key 31, 5 of key 25, 9 of key 26 and 40 of key 30.
TEST(DeepInspectTallies, RiveRunCountsRecordTypes) {
    DeepInspectRun run;
    run.fileKind = kFileKindRive;
    std::vector<std::uint64_t> keys(3, 31);
    keys.insert(keys.end(), 5, 25);
    keys.insert(keys.end(), 9, 26);
    keys.insert(keys.end(), 40, 30);
    // Keys 37, 50, 84, 142 and 450 count as key frames beside the 40 records of key 30, hence 45.
    // Key 43 is the one Skin, 44 appears twice for two Tendons and 45 is the one Weight. Keys 109,
    // 108 and 111 together give one mesh and two vertices. Keys 1 and 2 raise none of the counters
    // checked below.
    keys.insert(keys.end(), {37, 50, 84, 142, 450, 43, 44, 44, 45, 109, 108, 111, 1, 2});
    for (const auto key : keys)
        run.records.push_back(record(key));
    // The tallies have to run before the heuristics, which work on the counters they leave behind.
    // In a run that is not a revision, the heuristics set Skin and Tendon from the record counts,
    // so both calls are needed for the expectations below.
    applyRecordTallies(run);
    applyCountHeuristics(run);

    const Counters& c = run.counters;
    EXPECT_EQ(c.animations, 3u);
    EXPECT_EQ(c.keyedObjects, 5u);
    EXPECT_EQ(c.keyedProperties, 9u);
    EXPECT_EQ(c.keyFrames, 45u);
    EXPECT_EQ(c.mesh, 1u);
    EXPECT_EQ(c.vertices, 2u);
    EXPECT_EQ(c.weight, 1u);
    EXPECT_EQ(c.skin, 1u);
    EXPECT_EQ(c.tendon, 2u);
    EXPECT_TRUE(run.diagnostics.entries().empty());
}

// Walks through the sources of the Weight count. One Weight record with 1 value field, 5 index
// fields and 2 closures is accepted; a third closure drops it to 0. Four explicit weights with 4
// influence slots give 8, but 5 slots give 0. In the last row the 6 skinned vertices win over both
// the 2 records and the explicit weights that would give 8.
TEST(DeepInspectTallies, RevWeightCountFromProbeFields) {
    const struct {
        std::uint64_t weightRecords, skinnedVertices, explicitWeight, slots, valueFields, indexFields, closures;
        std::uint64_t expected;
        // True in the rows where Weight records exist but the final count is 0. With no Weight
        // records, as in the fourth row, a count of 0 raises no warning because nothing was
        // discarded.
        bool discardWarning;
    } cases[] = {
        {1, 0, 0, 0, 1, 5, 2, 1, false},
        {1, 0, 0, 0, 1, 5, 3, 0, true},
        {0, 0, 4, 4, 0, 0, 0, 8, false},
        {0, 0, 4, 5, 0, 0, 0, 0, false},
        {2, 0, 4, 5, 0, 0, 0, 0, true},
        {2, 6, 4, 4, 0, 0, 0, 6, false},
    };
    for (const auto& t : cases) {
        DeepInspectRun run = revRun();
        // Type key 45 is the Weight record, the same key that the .riv tally counts.
        for (std::uint64_t i = 0; i < t.weightRecords; ++i)
            run.records.push_back(record(45));
        run.weight.revSkinnedMeshChildListVertices = t.skinnedVertices;
        run.weight.explicitWeight = t.explicitWeight;
        run.weight.revExplicitWeightInfluenceSlots = t.slots;
        run.weight.revDecodedWeightValueFields = t.valueFields;
        run.weight.revDecodedWeightIndexFields = t.indexFields;
        run.weight.revRawTendonClosureClusters = t.closures;
        applyRecordTallies(run);
        EXPECT_EQ(run.counters.weight, t.expected) << t.weightRecords << "/" << t.closures;
        const auto* warning = find(run.diagnostics, "deep_inspect.rev_runtime_weight_probe_discarded");
        EXPECT_EQ(warning != nullptr, t.discardWarning);
        // The severity and text can be read only when the warning exists; the check above has
        // already reported a wrong presence or absence without stopping the loop.
        if (warning != nullptr) {
            EXPECT_EQ(warning->severity, DiagnosticSeverity::warning);
            EXPECT_EQ(warning->message, "rev-like runtime stream probe found " + std::to_string(t.weightRecords) +
                                            " Weight records, but they are not promoted because .rev Weight object "
                                            "boundaries are not decoded yet");
        }
    }
}

// Follows three runs over the same kind of timeline: ownership by record order, ownership by an
// explicit property, and probe counters that settle the matter on their own.
TEST(DeepInspectTallies, OrderedOwnershipAndTimelineDiagnostics) {
    // KeyedObject, KeyedProperty, KeyFrameDouble, LinearAnimation, KeyFrameDouble.
    DeepInspectRun run = revRun();
    // The first KeyFrame follows a KeyedProperty, which follows a KeyedObject, so both are owned
    // by order. The LinearAnimation in between breaks the chain, and the second KeyFrame stays
    // unresolved. That yields the 1 owned and 1 unresolved KeyFrame in the messages below.
    run.records = records({25, 26, 30, 31, 30});
    run.signals.uniqueAnimationNames = 2;
    applyRecordTallies(run);
    // Compares the whole list, so the order of the diagnostics is fixed too, and the indexed
    // message checks below depend on it.
    EXPECT_EQ(codesOf(run.diagnostics),
              (std::vector<std::string>{"deep_inspect.rev_runtime_keyframe_candidate_chain",
                                        "deep_inspect.rev_runtime_keyed_property_chain",
                                        "deep_inspect.rev_timeline_unresolved_ownership"}));
    EXPECT_EQ(run.diagnostics.entries()[0].message,
              "rev-like runtime stream probe promoted a candidate animation chain from 2 unique animation/state name "
              "anchors, 2 KeyFrame-like records, 1 KeyedObject-like records, and 1 KeyedProperty-like records; this "
              "small runtime-region chain is candidate evidence");
    EXPECT_EQ(run.diagnostics.entries()[1].message,
              "rev-like runtime stream probe found 1 KeyedProperty records under KeyedObject order and 1 KeyFrame "
              "records under KeyedProperty order");
    EXPECT_EQ(run.diagnostics.entries()[2].message,
              "rev-like timeline stream still has 0 unresolved KeyedProperty records and 1 unresolved KeyFrame "
              "records after ordered/explicit ownership probes");

    // Both key frames carry their keyedPropertyId: everything is owned.
    DeepInspectRun owned = revRun();
    owned.records = records({25, 26, 30, 31, 30});
    // The value stays default-constructed: having key 72 in the map is enough to count as explicit
    // ownership. Indexes 2 and 4 are the two KeyFrame records in the list above and must move with
    // them if the list changes.
    owned.records[2].properties[72] = RuntimePropertyValue{};
    owned.records[4].properties[72] = RuntimePropertyValue{};
    applyRecordTallies(owned);
    EXPECT_NE(find(owned.diagnostics, "deep_inspect.rev_timeline_explicit_ownership_fields"), nullptr);
    EXPECT_EQ(find(owned.diagnostics, "deep_inspect.rev_timeline_unresolved_ownership"), nullptr);

    // Settled probe counters silence the warning however much is unresolved.
    DeepInspectRun settled = revRun();
    // No KeyedObject comes before the KeyedProperty, so it has no owner by order. Without the
    // accepted key-frame count set below, this would be an unresolved record.
    settled.records = records({26, 30, 30, 30});
    settled.keyframes.revAcceptedLengthCodedKeyFrames = 3;
    applyRecordTallies(settled);
    EXPECT_EQ(find(settled.diagnostics, "deep_inspect.rev_timeline_unresolved_ownership"), nullptr);
    EXPECT_EQ(settled.counters.keyFrames, 3u);
}

// Probe values alone must fill the counters without producing a diagnostic, since the chain and
// ownership messages speak of timeline records and there are none. The values 4, 2 and 9 differ so
// that a mix-up between animations, mesh and vertices would show.
TEST(DeepInspectTallies, RevRunWithoutTimelineRecordsAddsNoDiagnostics) {
    DeepInspectRun run = revRun();
    run.keyframes.revTimelineAnimationBlocks = 4;
    run.meshNameAnchors = 2;
    run.weight.revRawVertexXyClusters = 9;
    applyRecordTallies(run);
    EXPECT_TRUE(run.diagnostics.entries().empty());
    EXPECT_EQ(run.counters.animations, 4u);
    EXPECT_EQ(run.counters.mesh, 2u);
    EXPECT_EQ(run.counters.vertices, 9u);
}

// Fixes the precedence between the sources of the animation count. One unique name yields 1
// although 2 references and 9 blocks are present. Without references, 5 raw linear blocks win over
// 2 timeline blocks, which count when there are no raw ones. With references, 2 plus 3
// unreferenced blocks give 5, and 3 blocks against 2 references give 3.
TEST(DeepInspectTallies, RevAnimationCount) {
    struct Case {
        const char* name;
        // The columns follow the order of the assignments in the loop below, except that the name
        // comes first and the expected count last. The rows are initialised by position, so a
        // column added here shifts the numbers of each row.
        std::uint64_t uA, TUA, aA, rL, TAB, U, smA;
        std::uint64_t expected;
    };
    const Case cases[] = {
        {"single name beats refs", 1, 2, 3, 0, 9, 0, 0, 1},
        {"no refs: raw linear blocks", 0, 0, 0, 5, 2, 0, 0, 5},
        {"no refs: timeline blocks", 0, 0, 0, 0, 2, 0, 0, 2},
        {"refs plus unreferenced", 0, 2, 0, 0, 9, 3, 1, 5},
        {"one trailing block", 0, 2, 0, 0, 3, 0, 0, 3},
    };
    for (const auto& t : cases) {
        DeepInspectRun run = revRun();
        run.signals.uniqueAnimationNames = t.uA;
        run.keyframes.revTimelineUniqueAnimationRefs = t.TUA;
        run.signals.animationNameAnchors = t.aA;
        run.signals.rawLinearAnimationBlocks = t.rL;
        run.keyframes.revTimelineAnimationBlocks = t.TAB;
        run.keyframes.revTimelineUnreferencedNamedAnimationBlocks = t.U;
        run.signals.stateMachineNameAnchors = t.smA;
        applyRecordTallies(run);
        EXPECT_EQ(run.counters.animations, t.expected) << t.name;
    }
}

// Shows the one adjustment that brings Tendon records into the animation count, and the skinned
// mesh list that switches it off again.
TEST(DeepInspectTallies, TendonAdjustmentSwapsNameAnchorsForTendons) {
    DeepInspectRun run = revRun();
    run.records = records({44, 44, 44});
    run.signals.rawLinearAnimationBlocks = 1;
    run.signals.uniqueAnimationNames = 1;
    run.signals.animationNameAnchors = 2;
    run.signals.stateMachineNameAnchors = 1;
    run.weight.revMeshChildLists = 1;
    run.keyframes.revTimelineUniqueAnimationRefs = 4;
    run.keyframes.revTimelineUnreferencedNamedAnimationBlocks = 3;
    applyRecordTallies(run);
    // 4 references plus 3 unreferenced blocks, less the 2 animation name anchors, plus the 3
    // Tendon records: 8.
    EXPECT_EQ(run.counters.animations, 4u + 3u - 2u + 3u);

    // With a skinned mesh child list the swap no longer applies and the plain 4 + 3 = 7 remains.
    // Running the tallies again on the same run also shows that the animation count is set anew;
    // adding to the earlier 8 would give 15.
    run.weight.revSkinnedMeshChildLists = 1;
    applyRecordTallies(run);
    EXPECT_EQ(run.counters.animations, 7u);
}

// --- count heuristics -------------------------------------------------------

HeuristicInputs rev() {
    // Without this flag the rules for revision runs stay out, and Skin and Tendon are taken
    // straight from the record counts. Tests then set just the fields that their rule reads.
    HeuristicInputs n;
    n.isRev = true;
    return n;
}

struct HeuristicOutcome {
    Counters counters;
    Diagnostics diagnostics;
};

// Takes the start counters by value and leaves the inputs untouched, so a test can change one
// field and run again from the same start. Counters that are not given start at zero.
HeuristicOutcome runHeuristics(const HeuristicInputs& n, Counters start = {}) {
    HeuristicOutcome out{start, {}};
    applyCountHeuristics(n, out.counters, out.diagnostics);
    return out;
}

// Skin and Tendon become 2 and 5, the record counts, and the 40 translation pairs have no effect.
// Weight keeps its start value of 3, so this path does not reset counters it has no source for.
TEST(DeepInspectHeuristics, OtherRunsTakeSkinAndTendonFromRecords) {
    HeuristicInputs n;
    n.runtimeSkins = 2;
    n.runtimeTendons = 5;
    n.skinTranslationPairClusters = 40; // probe values never matter outside a revision run
    Counters start;
    start.weight = 3;
    const auto out = runHeuristics(n, start);
    EXPECT_EQ(out.counters.skin, 2u);
    EXPECT_EQ(out.counters.tendon, 5u);
    EXPECT_EQ(out.counters.weight, 3u);
    EXPECT_TRUE(out.diagnostics.entries().empty());
}

// A lone Skin matrix with a lone Tendon closure is dropped when no skeleton name backs it, but
// kept when there are 3 such names. Closures without a matrix still imply one Skin, so 0 and 3
// become 1 and 3. Otherwise the clusters pass through, as with 4 and 9.
TEST(DeepInspectHeuristics, SkinAndTendonStartValues) {
    const struct {
        std::uint64_t skel, meshAnchors, skinMatrix, tendonClosure, skin, tendon;
    } cases[] = {
        {0, 0, 1, 1, 0, 0},  {0, 0, 1, 5, 1, 5}, {3, 0, 1, 1, 1, 1},
        {0, 0, 0, 3, 1, 3},  {0, 0, 0, 0, 0, 0}, {0, 2, 4, 9, 4, 9},
    };
    for (const auto& t : cases) {
        HeuristicInputs n = rev();
        n.skeletonNameAnchors = t.skel;
        n.meshNameAnchors = t.meshAnchors;
        n.rawSkinMatrixClusters = t.skinMatrix;
        n.rawTendonClosureClusters = t.tendonClosure;
        Counters start;
        start.mesh = 1; // keeps the meshless rules out
        start.vertices = 1;
        const auto out = runHeuristics(n, start);
        EXPECT_EQ(out.counters.skin, t.skin) << t.skinMatrix << "/" << t.tendonClosure;
        EXPECT_EQ(out.counters.tendon, t.tendon) << t.skinMatrix << "/" << t.tendonClosure;
    }
}

// Two rules act one after the other on a run without a mesh. Skin starts at 1 from the matrix
// cluster and rises to 3, the number of translation pairs, while Tendon stays at 6. Weight ends at
// 5, which equals the 9 index fields less the 4 value fields. The code list also fixes that the
// Skin rule reports before the Weight rule.
TEST(DeepInspectHeuristics, MeshlessSkinPairsThenWeightBalance) {
    HeuristicInputs n = rev();
    n.rawSkinMatrixClusters = 1;
    n.rawTendonClosureClusters = 6;
    n.skinTranslationPairClusters = 3;
    n.decodedShortWeightIndexTwoFields = 3;
    n.decodedWeightValueFields = 4;
    n.decodedWeightIndexFields = 9;
    const auto out = runHeuristics(n);
    EXPECT_EQ(out.counters.skin, 3u);
    EXPECT_EQ(out.counters.tendon, 6u);
    EXPECT_EQ(out.counters.weight, 5u);
    EXPECT_EQ(codesOf(out.diagnostics),
              (std::vector<std::string>{"deep_inspect.rev_meshless_short_index_skin_pairs",
                                        "deep_inspect.rev_meshless_short_index_weight_balance"}));
    EXPECT_EQ(out.diagnostics.entries()[0].severity, DiagnosticSeverity::info);
}

// The message names the 7 translation pairs, not the resulting Skin count, which is one higher at
// 8. The two numbers must not be merged when the text or the rule changes.
TEST(DeepInspectHeuristics, StateMachineSkinPairsSentenceEmbedsP) {
    HeuristicInputs n = rev();
    n.rawSkinMatrixClusters = 1;
    n.rawTendonClosureClusters = 10;
    n.skinTranslationPairClusters = 7;
    n.rawLinearAnimationBlocks = 1;
    n.uniqueStateMachineNames = 1;
    n.stateMachineNameAnchors = 40;
    const auto out = runHeuristics(n);
    EXPECT_EQ(out.counters.skin, 8u);
    EXPECT_EQ(out.counters.weight, 1u);
    const auto* info = find(out.diagnostics, "deep_inspect.rev_meshless_state_machine_skin_pairs");
    // Stops the test here if the entry is missing, because the next line dereferences the pointer.
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->message, "rev meshless state-machine-heavy skin shell promoted 7 Skin translation-pair clusters "
                             "and one Weight bridge");
}

// The 14 vertices in the child lists replace the zero vertex count. Weight becomes 14 - 2 = 12 for
// 2 lists, just as the 3 vertices in 1 list give a Weight of 2 in the rule table further down.
// Vertices are reported before weights.
TEST(DeepInspectHeuristics, MeshChildListVerticesAndWeights) {
    HeuristicInputs n = rev();
    n.meshChildLists = 2;
    n.meshChildListVertices = 14;
    Counters start;
    start.mesh = 2;
    const auto out = runHeuristics(n, start);
    EXPECT_EQ(out.counters.vertices, 14u);
    EXPECT_EQ(out.counters.weight, 12u);
    EXPECT_EQ(codesOf(out.diagnostics),
              (std::vector<std::string>{"deep_inspect.rev_resource_free_mesh_child_vertices",
                                        "deep_inspect.rev_resource_free_mesh_child_weights"}));
}

TEST(DeepInspectHeuristics, SilentWeightStepKeepsThePairClosureOut) {
    // Step 20 sets weight 1 and keeps the 2:1 Tendon-to-Skin closure from running.
    HeuristicInputs n = rev();
    n.rawSkinMatrixClusters = 4;
    n.rawTendonClosureClusters = 7; // the runtime Skin sentinel takes 2 and 3 off: skin 2, tendon 4
    n.meshNameAnchors = 1;
    n.runtimeWeights = 1;
    n.runtimeSkins = 1;
    n.animationNameAnchors = 1;
    // After the sentinel, Skin 2 and Tendon 4 are in the 2:1 ratio that the closure looks for. The
    // one runtime Weight has already made the count 1, and that is what holds the closure back.
    const auto out = runHeuristics(n);
    EXPECT_EQ(out.counters.weight, 1u);
    EXPECT_EQ(find(out.diagnostics, "deep_inspect.rev_meshless_skin_pair_weight_closure"), nullptr);

    n.runtimeWeights = 0; // without it the closure applies
    const auto closed = runHeuristics(n);
    // The closure raises Weight to 4, level with the Tendon count.
    EXPECT_EQ(closed.counters.weight, 4u);
    EXPECT_NE(find(closed.diagnostics, "deep_inspect.rev_meshless_skin_pair_weight_closure"), nullptr);
}

// Runs the same start twice and changes just the number of unreferenced blocks. With 4 the rule
// applies and 5 animations become 2, which is 5 - 4 + 1. Keyed objects and properties lose one,
// and key frames gain 3.
TEST(DeepInspectHeuristics, AnimationHelperShellsNeedEnoughAnimations) {
    HeuristicInputs n = rev();
    n.rawLinearAnimationBlocks = 1;
    n.rawUniqueLinearAnimationNames = 1;
    n.uniqueStateMachineNames = 1;
    n.uniqueAnimationNames = 3;
    n.animationNameAnchors = 4;
    Counters start;
    start.animations = 5;
    start.keyedObjects = 4;
    start.keyedProperties = 4;
    start.keyFrames = 10;

    n.timelineUnreferencedNamedAnimationBlocks = 4;
    const auto applied = runHeuristics(n, start);
    EXPECT_EQ(applied.counters.animations, 2u);
    EXPECT_EQ(applied.counters.keyedObjects, 3u);
    EXPECT_EQ(applied.counters.keyedProperties, 3u);
    EXPECT_EQ(applied.counters.keyFrames, 13u);
    EXPECT_NE(find(applied.diagnostics, "deep_inspect.rev_meshless_animation_helper_shells"), nullptr);

    // 7 blocks are more than the 5 animations, so the rule must stay out as a whole: neither a
    // partial change nor a diagnostic is allowed.
    n.timelineUnreferencedNamedAnimationBlocks = 7;
    const auto skipped = runHeuristics(n, start);
    EXPECT_EQ(skipped.counters.animations, 5u);
    EXPECT_EQ(find(skipped.diagnostics, "deep_inspect.rev_meshless_animation_helper_shells"), nullptr);
}

// The Skin and Weight pair is set to 1 and 1 whatever the timeline length, but the timeline is
// trimmed only when it has a key frame to spare. With 1 key frame, the 2 keyed objects stay; with
// 2, each of the three timeline counters drops by one.
TEST(DeepInspectHeuristics, SingleSkinWeightPairKeepsShortTimelines) {
    HeuristicInputs n = rev();
    n.uniqueAnimationNames = 1;
    n.uniqueStateMachineNames = 1;
    n.skinTranslationPairClusters = 1;
    n.decodedWeightValueFields = 1;
    n.pairedShortExplicitValueKeyFrames = 1;
    Counters start;
    start.keyedObjects = 2;
    start.keyedProperties = 2;
    start.keyFrames = 1;
    const auto out = runHeuristics(n, start);
    EXPECT_EQ(out.counters.skin, 1u);
    EXPECT_EQ(out.counters.weight, 1u);
    EXPECT_EQ(out.counters.keyedObjects, 2u);
    EXPECT_EQ(out.counters.keyFrames, 1u);
    EXPECT_NE(find(out.diagnostics, "deep_inspect.rev_meshless_single_skin_weight_pair"), nullptr);

    start.keyFrames = 2;
    const auto trimmed = runHeuristics(n, start);
    EXPECT_EQ(trimmed.counters.keyedObjects, 1u);
    EXPECT_EQ(trimmed.counters.keyedProperties, 1u);
    EXPECT_EQ(trimmed.counters.keyFrames, 1u);
}

// The key frames grow by 2, from 10 to 12, although 3 default bool key frames were found. The
// accepted length-coded count equals the start value of 10. The single code shows that no other
// reporting rule joins in.
TEST(DeepInspectHeuristics, DefaultBoolKeyFrameTail) {
    HeuristicInputs n = rev();
    n.svgAssets = 2;
    n.runtimeTendons = 2;
    n.uniqueStateMachineNames = 1;
    n.timelineUnreferencedNamedAnimationBlocks = 1;
    n.standardDefaultBoolKeyFrames = 3;
    n.acceptedLengthCodedKeyFrames = 10;
    Counters start;
    start.keyFrames = 10;
    const auto out = runHeuristics(n, start);
    EXPECT_EQ(out.counters.keyFrames, 12u);
    EXPECT_EQ(codesOf(out.diagnostics), (std::vector<std::string>{"deep_inspect.rev_svg_default_bool_keyframe_tail"}));
}

TEST(DeepInspectHeuristics, UnguardedSubtractionsStopAtZero) {
    // The PNG/SVG sentinel shell with a value tail of 0: Tendon 1 - 1, Weight 0 - png + 1.
    HeuristicInputs n = rev();
    n.svgAssets = 1;
    n.pngImages = 3;
    n.skinTranslationPairClusters = 2;
    n.uniqueStateMachineNames = 4;
    n.rawSkinMatrixClusters = 7; // skin = P + 5
    n.rawTendonClosureClusters = 1; // tendon = V + 1 with V = 0
    n.meshNameAnchors = 1;
    const auto out = runHeuristics(n);
    // Without this check the zeros below would prove little, since the counters also start at
    // zero. Weight is 0 - 3 + 1, which would wrap in an unsigned type. The limit covers the whole
    // expression: stopping at zero before adding 1 would leave a Weight of 1.
    ASSERT_NE(find(out.diagnostics, "deep_inspect.rev_png_svg_skin_tendon_weight_shell"), nullptr);
    EXPECT_EQ(out.counters.tendon, 0u);
    EXPECT_EQ(out.counters.skin, 0u);
    EXPECT_EQ(out.counters.weight, 0u);
}

// One row of the rule table. The setup writes both the inputs and the start counters, and lambdas
// without captures convert to the plain function pointer. The codes list is compared in full, so
// an empty list states that the rule changes counters without reporting, or does not run.
struct RuleCase {
    const char* name;
    void (*setUp)(HeuristicInputs&, Counters&);
    Counters expected;
    std::vector<std::string> codes;
};

// Fills the aggregate by position, so the parameters have to keep the order of the fields in
// Counters. The rows below rely on that order as well: mesh, vertices, Skin, Tendon, Weight, then
// the four timeline counts.
Counters counters(std::uint64_t mesh, std::uint64_t vertices, std::uint64_t skin, std::uint64_t tendon,
                  std::uint64_t weight, std::uint64_t animations, std::uint64_t keyedObjects,
                  std::uint64_t keyedProperties, std::uint64_t keyFrames) {
    return Counters{mesh, vertices, skin, tendon, weight, animations, keyedObjects, keyedProperties, keyFrames};
}

// Compares field by field with non-fatal checks, so a failing row names the case and shows each
// counter that is off, not just the first.
void expectCounters(const Counters& actual, const Counters& expected, const char* name) {
    EXPECT_EQ(actual.mesh, expected.mesh) << name;
    EXPECT_EQ(actual.vertices, expected.vertices) << name;
    EXPECT_EQ(actual.skin, expected.skin) << name;
    EXPECT_EQ(actual.tendon, expected.tendon) << name;
    EXPECT_EQ(actual.weight, expected.weight) << name;
    EXPECT_EQ(actual.animations, expected.animations) << name;
    EXPECT_EQ(actual.keyedObjects, expected.keyedObjects) << name;
    EXPECT_EQ(actual.keyedProperties, expected.keyedProperties) << name;
    EXPECT_EQ(actual.keyFrames, expected.keyFrames) << name;
}

// Each case reaches one rule (or just misses it) with every other rule's test failing.
TEST(DeepInspectHeuristics, SingleRulesAndTheirEdges) {
    // Rows mostly come in pairs that differ in one input, the first meeting a rule and the second
    // just missing it. Nonzero mesh and vertex counts keep the meshless rules out, so a changed
    // number can be traced to the rule under test.
    const RuleCase cases[] = {
        {"single Skin reshaped from runtime Tendons",
         [](HeuristicInputs& n, Counters& c) {
             // With 10 Tendons, Skin and Weight both go from 1 to 3, and nothing is reported. The
             // next row has 9, which cannot be split into pairs, and keeps 1 and 1.
             n.rawSkinMatrixClusters = 1; n.rawTendonClosureClusters = 10; n.runtimeSkins = 1; n.runtimeTendons = 2;
             n.decodedWeightIndexFields = 5;
             c.mesh = 1; c.vertices = 1; c.weight = 1;
         },
         counters(1, 1, 3, 10, 3, 0, 0, 0, 0), {}},
        {"odd Tendon count keeps the single Skin",
         [](HeuristicInputs& n, Counters& c) {
             n.rawSkinMatrixClusters = 1; n.rawTendonClosureClusters = 9; n.runtimeSkins = 1; n.runtimeTendons = 2;
             n.decodedWeightIndexFields = 5;
             c.mesh = 1; c.vertices = 1; c.weight = 1;
         },
         counters(1, 1, 1, 9, 1, 0, 0, 0, 0), {}},
        {"short index tail of two",
         [](HeuristicInputs& n, Counters& c) {
             // Five short index fields leave a tail of two, and Skin goes from 2 to 4 and Weight
             // from 0 to 2. One more field in the next row makes the tail three, and the start
             // values stand.
             n.meshNameAnchors = 1; n.rawSkinMatrixClusters = 2; n.rawTendonClosureClusters = 2;
             n.decodedShortWeightIndexTwoFields = 1; n.decodedShortWeightIndexFields = 5;
             n.decodedWeightValueFields = 2;
             c.mesh = 1; c.vertices = 1;
         },
         counters(1, 1, 4, 2, 2, 0, 0, 0, 0), {}},
        {"short index tail of three is too long",
         [](HeuristicInputs& n, Counters& c) {
             n.meshNameAnchors = 1; n.rawSkinMatrixClusters = 2; n.rawTendonClosureClusters = 2;
             n.decodedShortWeightIndexTwoFields = 1; n.decodedShortWeightIndexFields = 6;
             n.decodedWeightValueFields = 2;
             c.mesh = 1; c.vertices = 1;
         },
         counters(1, 1, 2, 2, 0, 0, 0, 0, 0), {}},
        {"four draw-target objects drop a helper",
         [](HeuristicInputs& n, Counters& c) {
             // Four draw-target references take away 2 keyed objects, 2 keyed properties and 4 key
             // frames. With 2 references, in the next row, the 5, 5 and 8 remain.
             n.skeletonNameAnchors = 1; n.timelineAcceptedDrawTargetKeyedObjectRefs = 4;
             n.closedNonstandardDefaultValueKeyFrames = 1; n.timelineUniqueKeyedObjectRefs = 5;
             n.timelineAcceptedKeyedObjectRefs = 5;
             c = counters(1, 1, 0, 0, 0, 0, 5, 5, 8);
         },
         counters(1, 1, 0, 0, 0, 0, 3, 3, 4), {}},
        {"two draw-target objects are no helper",
         [](HeuristicInputs& n, Counters& c) {
             n.skeletonNameAnchors = 1; n.timelineAcceptedDrawTargetKeyedObjectRefs = 2;
             n.closedNonstandardDefaultValueKeyFrames = 1; n.timelineUniqueKeyedObjectRefs = 5;
             n.timelineAcceptedKeyedObjectRefs = 5;
             c = counters(1, 1, 0, 0, 0, 0, 5, 5, 8);
         },
         counters(1, 1, 0, 0, 0, 0, 5, 5, 8), {}},
        {"raw-length property surplus of four",
         [](HeuristicInputs& n, Counters& c) {
             // 9 raw properties against 5 counted ones is a surplus of 4. Properties and key
             // frames lose half of it, from 5 to 3, and animations and objects go from 2 to 1. The
             // next row has a surplus of 3 and leaves the timeline alone. The mesh child rules
             // fire in both, hence the same two codes, 3 vertices and Weight 2.
             n.skeletonNameAnchors = 1; n.meshChildLists = 1; n.meshChildListVertices = 3;
             n.timelineUnreferencedNamedAnimationBlocks = 1; n.defaultValueKeyFrames = 1;
             n.rawLengthCodedKeyedProperties = 9;
             c = counters(1, 1, 0, 0, 0, 2, 2, 5, 5);
         },
         counters(1, 3, 0, 0, 2, 1, 1, 3, 3),
         {"deep_inspect.rev_resource_free_mesh_child_vertices", "deep_inspect.rev_resource_free_mesh_child_weights"}},
        {"odd raw-length property surplus",
         [](HeuristicInputs& n, Counters& c) {
             n.skeletonNameAnchors = 1; n.meshChildLists = 1; n.meshChildListVertices = 3;
             n.timelineUnreferencedNamedAnimationBlocks = 1; n.defaultValueKeyFrames = 1;
             n.rawLengthCodedKeyedProperties = 8;
             c = counters(1, 1, 0, 0, 0, 2, 2, 5, 5);
         },
         counters(1, 3, 0, 0, 2, 2, 2, 5, 5),
         {"deep_inspect.rev_resource_free_mesh_child_vertices", "deep_inspect.rev_resource_free_mesh_child_weights"}},
        {"raw-linear helper keeps counters it cannot cover",
         [](HeuristicInputs& n, Counters& c) {
             // The reductions are applied per counter: animations, keyed objects and keyed
             // properties shrink from 3, 4 and 10 to 2, 1 and 8, while the 5 key frames cannot
             // cover theirs and stay. The rule still reports.
             n.rawLinearAnimationBlocks = 1; n.timelineUnreferencedNamedAnimationBlocks = 1; n.animationNameAnchors = 1;
             n.closedShortExplicitValueKeyFrames = 1; n.runtimeTendons = 1; n.uniqueStateMachineNames = 1;
             c = counters(0, 0, 0, 0, 0, 3, 4, 10, 5);
         },
         counters(0, 0, 1, 1, 1, 2, 1, 8, 5), {"deep_inspect.rev_meshless_rawlinear_helper_tail"}},
        {"large-image tail with too few key frames",
         [](HeuristicInputs& n, Counters& c) {
             // The start has just 2 key frames, so the keyed objects, properties and key frames
             // keep 5, 5 and 2. The rest of the rule still applies: animations drop from 4 to 2,
             // Weight becomes 6, and the diagnostic is written.
             n.meshNameAnchors = 1; n.meshChildLists = 1; n.meshChildListVertices = 5; n.meshChildListEntryIds = 5;
             n.resourceBlocks = 51; n.imageAssets = 51; n.pngImages = 51; n.runtimeSkins = 1;
             n.uniqueStateMachineNames = 2; n.uniqueAnimationNames = 3;
             c = counters(1, 1, 0, 0, 0, 4, 5, 5, 2);
         },
         counters(1, 5, 0, 1, 6, 2, 5, 5, 2), {"deep_inspect.rev_mesh_child_large_image_timeline_tail"}},
    };
    for (const auto& t : cases) {
        // Fresh inputs and zeroed counters for each row, so that nothing set by one case can
        // trigger a rule in the next.
        HeuristicInputs n = rev();
        Counters start;
        t.setUp(n, start);
        const auto out = runHeuristics(n, start);
        expectCounters(out.counters, t.expected, t.name);
        EXPECT_EQ(codesOf(out.diagnostics), t.codes) << t.name;
    }
}

// --- name anchors and resources ----------------------------------------------

std::vector<std::uint8_t> bytesOf(const std::string& text) {
    // Copies char by char into unsigned bytes, including the length byte at the front of a name.
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

// A name is one length byte followed by that many characters. The Mesh match respects case and
// works up to the last byte of the input, while skeleton words are found in any case and inside a
// longer name. A name with two such words, root and skin, still counts once.
TEST(DeepInspectNameAnchors, CountsMeshAndSkeletonNames) {
    const struct {
        const char* name;
        std::string bytes;
        std::uint64_t mesh, skeleton;
    } cases[] = {
        {"mesh at the very end", std::string("xx\x04Mesh"), 1, 0},
        {"lower-case mesh", std::string("\x04mesh"), 0, 0},
        {"four bytes only", std::string("\x04Mes"), 0, 0},
        {"bone in any case", std::string("\x06upBoNe"), 0, 1},
        {"root and skin count once", std::string("\x08rootskin"), 0, 1},
        {"too short a length", std::string("\x03bone"), 0, 0},
        {"not printable", std::string("\x05\x01bone"), 0, 0},
        {"runs past the end", std::string("\x09bone"), 0, 0},
    };
    for (const auto& t : cases) {
        const NameAnchors anchors = countNameAnchors(bytesOf(t.bytes));
        EXPECT_EQ(anchors.mesh, t.mesh) << t.name;
        EXPECT_EQ(anchors.skeleton, t.skeleton) << t.name;
    }
    // An 80-byte name counts, an 81-byte one is not tried.
    EXPECT_EQ(countNameAnchors(bytesOf(std::string(1, '\x50') + "bone" + std::string(76, 'a'))).skeleton, 1u);
    // The lengths are true in both inputs: 0x50 is 80, which is 4 + 76, and 0x51 is 81, which is 4
    // + 77. The upper limit alone decides between them.
    EXPECT_EQ(countNameAnchors(bytesOf(std::string(1, '\x51') + "bone" + std::string(77, 'a'))).skeleton, 0u);
}

TEST(DeepInspectResources, CountsOnlyCompleteBlocksInsideTheFile) {
    using quorlin::rive_preview::RevResourceBlock;
    // Each block gives its offset, kind, length and completeness, measured against a file of 100
    // bytes. The svg ends at 30 + 70 = 100, exactly at the end, and counts; the second png ends at
    // 40 + 61 = 101 and does not.
    std::vector<RevResourceBlock> blocks(6);
    blocks[0] = {0, "png", 10, true, ""};
    blocks[1] = {10, "riff-webp", 20, true, ""};
    blocks[2] = {30, "svg", 70, true, ""};
    blocks[3] = {40, "png", 61, true, ""};  // runs past the end
    blocks[4] = {50, "png", 5, false, ""};  // incomplete
    blocks[5] = {60, "riff", 5, true, ""};  // counted, of no image kind
    const ResourceTallies t = tallyResources(blocks, 100);
    EXPECT_EQ(t.resourceBlocks, 4u);
    // The png and the webp. The svg has a tally of its own, and the plain riff block adds to the
    // block count and the bytes alone.
    EXPECT_EQ(t.imageAssets, 2u);
    EXPECT_EQ(t.pngImages, 1u);
    EXPECT_EQ(t.webpImages, 1u);
    EXPECT_EQ(t.svgAssets, 1u);
    // 10 + 20 + 70 + 5. The sum exceeds the file size because the last block lies inside the svg's
    // range, and overlapping blocks are counted in full.
    EXPECT_EQ(t.embeddedBytes, 105u);
}

} // namespace
