/*
 * Checks the scan that finds weight shells in raw bytes, and the summaries built from it, on small
 * buffers laid out by hand. The first tests encode a shell, index the bytes, scan them and compare
 * the decoded evidence; one carries its scan on through the summary passes, which share a work
 * object and a summary. Others skip the decoding and hand in filled structs, so that text formats,
 * slot matching and size limits are tested alone. Expected totals depend on the exact bytes:
 * moving or adding one can create or remove an accidental object header and change counts far from
 * the edit.
 */
#include "rive_preview/probes/weight/rev_weight_probe_shell_summary.hpp"
#include "rive_preview/probes/weight/rev_weight_probe_shells.hpp"

#include "rive_preview/rev_weight_probe_fixture.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using namespace quorlin::rive_preview;
using namespace quorlin::rive_preview::weight_probe;
using kelvara::test::WeightProbeBytesBuilder;

// 2D 06 id [05 02 00 parent] filler, then the Component name at +14; the
// caller appends the weight fields.
WeightProbeBytesBuilder& shell(WeightProbeBytesBuilder& b, std::uint64_t id, std::optional<std::uint64_t> parent = std::nullopt) {
    const std::size_t start = b.size();
    b.raw({0x2D, 0x06}).varint(id);
    if (parent) {
        b.parent(*parent);
    }
    // The filler shrinks as the id and parent grow: id 7 alone takes 3 bytes and gets 11 of
    // filler, with parent 9 it takes 7 and gets 7. Both must fit in the 14 bytes, because the
    // subtraction is unsigned and would wrap to a huge fill.
    b.fill(start + 14 - b.size()).name("Component");
    return b;
}

// Builds a new index on each call, so a second call after the builder has grown sees the added
// bytes.
RevComponentShellScan scan(const WeightProbeBytesBuilder& b) {
    RevObjectIndex index(b.bytes());
    return scanRevComponentShellWeightObjects(b.bytes(), index);
}

// Weight fields follow the name as key, length and varint payload. Key 0x66 sets the values word
// and 0x67 the indices word; a word that was not decoded keeps its default, 255 for values and 1
// for indices.
TEST(RevWeightProbeShells, WeightFieldsDecodeOnlyWholeValues) {
    struct Case {
        std::vector<int> fields;
        bool values;
        bool indices;
        std::uint64_t valueWord;
        std::uint64_t indexWord;
        std::uint64_t slots;
    };
    // The long payloads are varints, seven bits per byte from the low end. 80 82 80 08 is 2<<7
    // plus 8<<21, or 0x01000100, whose two nonzero bytes give two slots. 80 80 80 80 10 is
    // 0x10<<28, or 0x100000000; its low four bytes are zero, so the field counts as decoded but
    // gives no slot.
    const std::vector<Case> cases = {
        {{0x66, 1, 0xFF}, false, false, 255, 1, 0},          // FF is no whole value
        {{0x66, 1, 0x7F}, true, false, 127, 1, 1},
        {{0x67, 1, 0x02}, false, true, 255, 2, 1},           // index only: default values count one slot
        {{0x66, 0, 0x67, 1, 0x03}, false, true, 255, 3, 1},  // empty field stepped over
        {{0x05, 1, 0x00, 0x66, 1, 0x7F}, false, false, 255, 1, 0}, // another key ends the walk
        {{0x66, 4, 0x80, 0x82, 0x80, 0x08}, true, false, 0x01000100, 1, 2},
        {{0x66, 5, 0x80, 0x80, 0x80, 0x80, 0x10}, true, false, 0x100000000ull, 1, 0},
        {{0x66, 1, 0x01, 0x66, 1, 0x03}, true, false, 3, 1, 1}, // a later field replaces
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        WeightProbeBytesBuilder b;
        // One byte in front puts the shell at offset 1, so the offset check cannot pass on a
        // default of zero.
        b.fill(1);
        shell(b, 7);
        for (const int byte : cases[i].fields) {
            b.raw({byte});
        }
        b.fill(1);
        const RevComponentShellScan result = scan(b);
        ASSERT_EQ(result.objects.size(), 1u) << i;
        const RevComponentShellObjectEvidence& s = result.objects[0];
        EXPECT_EQ(s.offset, 1u);
        EXPECT_EQ(s.id, 7u);
        EXPECT_EQ(s.hasValues, cases[i].values) << i;
        EXPECT_EQ(s.hasIndices, cases[i].indices) << i;
        EXPECT_EQ(s.values, cases[i].valueWord) << i;
        EXPECT_EQ(s.indices, cases[i].indexWord) << i;
        EXPECT_EQ(s.influenceSlots, cases[i].slots) << i;
        // A shell enters weightObjects only when at least one field was decoded; without one it is
        // still listed in objects.
        EXPECT_EQ(result.weightObjects.size(), (cases[i].values || cases[i].indices) ? 1u : 0u) << i;
    }
}

// The smallest shell is 14 bytes up to the name, 2 for the name's key and length and 9 letters, 25
// in all. One more byte is needed before the scan reports it.
TEST(RevWeightProbeShells, ShortBuffersAndTheLastByte) {
    WeightProbeBytesBuilder exact;
    shell(exact, 7); // 25 bytes: the name ends on the last byte, never visited
    EXPECT_TRUE(scan(exact).objects.empty());
    exact.raw({0x66});
    EXPECT_EQ(scan(exact).objects.size(), 1u); // key at the end: no field, no over-read
    EXPECT_TRUE(scan(WeightProbeBytesBuilder()).objects.empty());
}

TEST(RevWeightProbeShells, ParentFieldMustEndBeforeTheName) {
    WeightProbeBytesBuilder inside;
    // The parent field takes +3 to +6 here, well before the name at +14.
    shell(inside, 7, 9).raw({0x66, 1, 0x7F});
    EXPECT_TRUE(scan(inside).objects[0].hasParent);
    EXPECT_EQ(scan(inside).objects[0].parentId, 9u);

    // Parent field 05 03 00 81 01 starting at +10 would end at +15.
    WeightProbeBytesBuilder crossing;
    // The declared length of 3 covers 00, 81 and the byte at +14, which is the 0x04 that opens the
    // name. Without the end check the parent would be read from 81 04 as 1 plus 4<<7, or 513. The
    // shell is still found; only its parent is dropped.
    crossing.raw({0x2D, 0x06, 0x07}).fill(7).raw({0x05, 0x03, 0x00, 0x81}).raw({0x04, 0x09}).text("Component");
    crossing.raw({0x66, 1, 0x7F});
    const RevComponentShellScan result = scan(crossing);
    ASSERT_EQ(result.objects.size(), 1u);
    EXPECT_FALSE(result.objects[0].hasParent);
}

TEST(RevWeightProbeShells, TypedParentMustBeUniqueAndBeforeTheShell) {
    // One typed parent header before the shell.
    WeightProbeBytesBuilder one;
    one.fill(2).header(0x6C, 6, 9).parent(50).name("Component").fill(4);
    shell(one, 20, 9).raw({0x66, 1, 0x7F});
    one.fill(2).header(0x6F, 6, 9).parent(51).name("Component").fill(2); // after the shell: not seen
    const RevComponentShellObjectEvidence s = scan(one).objects.at(0);
    // The typedParent checks below mean something only when a unique parent was found, so this one
    // stops the test.
    ASSERT_TRUE(s.typedParentUnique);
    EXPECT_EQ(s.typedParent.type, 0x6C);
    EXPECT_EQ(s.typedParent.id, 9u);
    EXPECT_EQ(s.typedParent.parentId, 50u);
    EXPECT_EQ(s.typedParent.name, "Component");
    EXPECT_TRUE(s.parentResolved);

    WeightProbeBytesBuilder two;
    two.fill(2).header(0x6C, 6, 9).parent(50).name("Component").fill(4);
    two.header(0x6F, 6, 9).parent(51).name("Component").fill(4);
    shell(two, 20, 9).raw({0x66, 1, 0x7F});
    const RevComponentShellObjectEvidence ambiguous = scan(two).objects.at(0);
    // With two candidates in front of the shell neither is picked, and typedParent keeps its
    // default id of 0.
    EXPECT_FALSE(ambiguous.typedParentUnique);
    EXPECT_EQ(ambiguous.typedParent.id, 0u);
}

// Typed parent 10 under Mesh 50, whose child list holds 10, 11 and 12, and a
// weight shell 20 whose parent is 10. Inside the Mesh's pairs, "32 06 0A",
// "0A 06 0B" and "0B 06 0C" also read as object headers for 10, 11 and 12,
// and the shell's parent field "02 00 0A" as one for 10.
WeightProbeBytesBuilder ownerListFixture() {
    WeightProbeBytesBuilder b;
    b.fill(2).header(0x6C, 6, 10).parent(50).name("Component").fill(4);
    b.header(0x6D, 6, 50).raw({6, 10, 6, 11, 6, 12, 0}).fill(4);
    shell(b, 20, 10).raw({0x66, 1, 0x7F}).fill(4);
    return b;
}

TEST(RevWeightProbeShells, SummariesAndOwnerListsTraceTheRules) {
    const WeightProbeBytesBuilder b = ownerListFixture();
    RevObjectIndex index(b.bytes());
    const RevComponentShellScan shells = scanRevComponentShellWeightObjects(b.bytes(), index);
    // The first three calls fill the counters that cover all shells, the next three those for
    // shells with a decoded weight field. The text writers read what the counting passes gathered
    // in work, so they come after them and need the same object.
    RevComponentShellWork work;
    RevWeightProbeSummary s;
    summarizeAllComponentShells(shells, work, s);
    summarizeAllShellOwnerLists(work, index, s);
    writeAllShellTexts(work, s);
    summarizeWeightShells(shells, work, index, s);
    summarizeTypedOwnerLists(work, index, s);
    writeWeightShellTexts(shells, work, s);

    EXPECT_EQ(s.revRawWeightComponentShellAllObjects, 1u);
    EXPECT_EQ(s.revRawWeightComponentShellObjects, 1u);
    // The only shell has a values field, so it counts in both groups and none is left over as a
    // default one.
    EXPECT_EQ(s.revRawWeightComponentShellDefaultObjects, 0u);
    EXPECT_EQ(s.revRawWeightComponentShellValueFields, 1u);
    EXPECT_EQ(s.revRawWeightComponentShellIndexFields, 0u);
    EXPECT_EQ(s.revRawWeightComponentShellInfluenceSlots, 1u);
    EXPECT_EQ(s.revRawWeightComponentShellAllParentIds, 1u);
    EXPECT_EQ(s.revRawWeightComponentShellAllResolvedParents, 1u);
    EXPECT_EQ(s.revRawWeightComponentShellAllUniqueTypedParents, 1u);
    EXPECT_EQ(s.revRawWeightComponentShellAllTypedParentOwnerLists, 1u);
    EXPECT_EQ(s.revRawWeightComponentShellAllTypedParentOwnerListCoveredParents, 1u);
    EXPECT_EQ(s.revRawWeightComponentShellAllTypedParentOwnerListMissingParents, 0u);
    // Mesh 50 lists 10, 11 and 12. The shell's parent 10 is covered, none is missing, and 11 and
    // 12 remain as extra refs.
    EXPECT_EQ(s.revRawWeightComponentShellAllTypedParentOwnerListExtraRefs, 2u);
    EXPECT_EQ(s.revRawWeightComponentShellAllTypedParentTypes, "t108/Component:1");
    EXPECT_EQ(s.revRawWeightComponentShellDefaultParentSample, "");

    EXPECT_EQ(s.revRawWeightComponentShellParentIds, 1u);
    EXPECT_EQ(s.revRawWeightComponentShellResolvedParents, 1u);
    EXPECT_EQ(s.revRawWeightComponentShellComponentParents, 1u);
    // Id 10 has three header readings: the real 6C 06 0A, then 32 06 0A in the Mesh pairs and 02
    // 00 0A in the shell's parent field.
    EXPECT_EQ(s.revRawWeightComponentShellMaxParentHeaderHits, 3u);
    EXPECT_EQ(s.revRawWeightComponentShellAmbiguousParentIds, 1u);
    EXPECT_EQ(s.revRawWeightComponentShellParentOwnerIds, 1u);
    EXPECT_EQ(s.revRawWeightComponentShellDistinctParentOwnerIds, 1u);
    // Owner 50 has two readings, the Mesh header 6D 06 32 and the 02 00 32 inside the typed
    // parent's own parent field.
    EXPECT_EQ(s.revRawWeightComponentShellMaxParentOwnerHeaderHits, 2u);
    EXPECT_EQ(s.revRawWeightComponentShellAmbiguousParentOwnerIds, 1u);
    // Owner 50 resolves through the typed parent's own parent field "02 00 32",
    // which reads the shell's parent field and the typed parent's name.
    EXPECT_EQ(s.revRawWeightComponentShellParentOwnerTypes, "t2/Component:1");
    EXPECT_EQ(s.revRawWeightComponentShellParentTypes, "t108/Component:1");
    EXPECT_EQ(s.revRawWeightComponentShellUniqueTypedParents, 1u);
    EXPECT_EQ(s.revRawWeightComponentShellTypedParentOwnerIds, 1u);
    EXPECT_EQ(s.revRawWeightComponentShellDistinctTypedParentOwnerIds, 1u);
    EXPECT_EQ(s.revRawWeightComponentShellTypedParentTypes, "t108/Component:1");

    EXPECT_EQ(s.revRawWeightComponentShellTypedParentOwnerLists, 1u);
    EXPECT_EQ(s.revRawWeightComponentShellTypedParentOwnerListRefs, 3u);
    EXPECT_EQ(s.revRawWeightComponentShellTypedParentOwnerListCoveredParents, 1u);
    EXPECT_EQ(s.revRawWeightComponentShellTypedParentOwnerListMissingParents, 0u);
    EXPECT_EQ(s.revRawWeightComponentShellTypedParentOwnerListExtraRefs, 2u);
    EXPECT_EQ(s.revRawWeightComponentShellTypedParentOwnerListResolvedRefs, 3u);
    EXPECT_EQ(s.revRawWeightComponentShellTypedParentOwnerListResolvedExtraRefs, 2u);
    // The accidental headers count as resolved: 11 reads as type 10 and 12 as type 11. Types sort
    // by number, so t108 comes last, while text order would put it between the other two.
    EXPECT_EQ(s.revRawWeightComponentShellTypedParentOwnerListRefTypes,
              "t10/Component:1,t11/Component:1,t108/Component:1");
    EXPECT_EQ(s.revRawWeightComponentShellTypedParentOwnerListCoveredParentTypes, "t108/Component:1");
    EXPECT_EQ(s.revRawWeightComponentShellTypedParentOwnerListCoveredParentSample, "10/t108/Component/p50");
    EXPECT_EQ(s.revRawWeightComponentShellTypedParentOwnerListCoveredParentRanges, "10");
    EXPECT_EQ(s.revRawWeightComponentShellTypedParentOwnerListExtraRefTypes, "t10/Component:1,t11/Component:1");
    // Both extra refs show p10 because the next parent field after their headers is the shell's
    // own, 05 02 00 0A.
    EXPECT_EQ(s.revRawWeightComponentShellTypedParentOwnerListExtraRefSample,
              "11/t10/Component/p10;12/t11/Component/p10");
    EXPECT_EQ(s.revRawWeightComponentShellTypedParentOwnerListExtraRefRanges, "11..12");
    EXPECT_EQ(s.revRawWeightComponentShellParentSample, "20->10/t108/Component/p50");
}

TEST(RevWeightProbeShells, ParentSampleSkipsShellsWithoutParent) {
    RevComponentShellScan scanResult;
    for (std::uint64_t id = 1; id <= 5; ++id) {
        RevComponentShellObjectEvidence s;
        s.id = id;
        // Shells 1 and 2 have a parent and only 1 is resolved, yet the parent struct below is
        // filled for all five. The text must therefore follow the flags and not the data.
        s.hasParent = id <= 2;
        s.parentId = 9;
        s.parentResolved = id == 1;
        s.parent.type = 108;
        s.parent.name = "Component";
        s.parent.hasParent = true;
        s.parent.parentId = 4;
        scanResult.weightObjects.push_back(s);
    }
    // Unresolved shell 2 prints question marks for type and parent. Shells 3 to 5 add no entry but
    // still cause the closing dots, although the limit of 12 is not reached.
    EXPECT_EQ(componentShellParentSampleString(scanResult, 12), "1->9/t108/Component/p4;2->9/t?/p?;...");
    RevComponentShellScan noParents;
    noParents.weightObjects.resize(2);
    EXPECT_EQ(componentShellParentSampleString(noParents, 12), "...");
    EXPECT_EQ(componentShellTypeHistogramString({{{108, "Component"}, 3}, {{111, "Component"}, 1}, {{7, ""}, 2}}),
              "t7/?:2,t108/Component:3,t111/Component:1");
}

// Fields not set here stay at their defaults, which is why later samples print off=0, p=? and
// typed=?.
RevComponentShellObjectEvidence candidateShell(std::uint64_t id, std::uint64_t values, std::uint64_t indices) {
    RevComponentShellObjectEvidence s;
    s.id = id;
    s.values = values;
    s.indices = indices;
    return s;
}

TEST(RevWeightProbeShells, BoneCandidateEntryText) {
    RevComponentShellScan shells;
    RevComponentShellObjectEvidence s = candidateShell(31, 255, 1);
    s.offset = 4096;
    s.hasParent = true;
    s.parentId = 30;
    s.typedParentUnique = true;
    s.typedParent.id = 30;
    s.typedParent.type = 108;
    s.typedParent.name = "Component";
    shells.objects.push_back(s);
    RevWeightProbeSummary summary;
    // Shell 31 directly follows group id 30. Its values word 255 has one nonzero byte, the lowest,
    // and the index byte in the same place is 1. Slot indices count from one, so this picks the
    // first bone, 12.
    summary.revTendonOrderGroups.push_back({30, {12, 14}, {"Bone", ""}});
    accumulateComponentShellBoneCandidates(shells, summary);
    EXPECT_EQ(summary.revRawWeightComponentShellBoneCandidateSample,
              "shell=31/off=4096/p=30/typed=30/t108/Component/slots=1/bones=12:Bone");
    EXPECT_EQ(summary.revRawWeightComponentShellBoneCandidateItems, 1u);
    EXPECT_EQ(summary.revRawWeightComponentShellBoneCandidateResolvedSlots, 1u);
}

TEST(RevWeightProbeShells, BoneCandidateGroupRanges) {
    RevComponentShellScan shells;
    for (std::uint64_t id = 41; id <= 55; ++id) {
        shells.objects.push_back(candidateShell(id, 255, 1));
    }
    shells.objects.push_back(candidateShell(41, 255, 9)); // a second shell 41 is never judged
    // Values and indices pair up byte by byte from the low end: 80 with 02 and FF with 03. Group
    // 40 has two bones, so slot 2 gives 101 and slot 3 gives none.
    shells.objects[2] = candidateShell(43, 0x0000FF80, 0x00000302); // slots 2 and 3
    shells.objects[3] = candidateShell(44, 0, 1);                   // no slot
    shells.objects[4] = candidateShell(45, 255, 0);                 // slot 0
    RevWeightProbeSummary summary;
    summary.revTendonOrderGroups.push_back({40, {100, 101}, {"a", "b"}});
    summary.revTendonOrderGroups.push_back({50, {200}, {""}});
    accumulateComponentShellBoneCandidates(shells, summary);
    // 41..49 under group 40 (44 has no slot), 51..55 under group 50; 50 belongs to neither.
    EXPECT_EQ(summary.revRawWeightComponentShellBoneCandidateItems, 8u + 5u);
    // Of the eight shells counted under group 40, seven have one slot and 43 has two, which makes
    // nine.
    EXPECT_EQ(summary.revRawWeightComponentShellBoneCandidateSlots, 9u + 5u);
    EXPECT_EQ(summary.revRawWeightComponentShellBoneCandidateResolvedSlots, 7u + 5u); // 43's slot 2 resolves
    EXPECT_EQ(summary.revRawWeightComponentShellBoneCandidateUnresolvedSlots, 2u);    // 43's slot 3, 45's slot 0
    // Had the second shell 41 been judged, its index 9 would show here.
    EXPECT_EQ(summary.revRawWeightComponentShellBoneCandidateMaxSlotIndex, 3u);
    EXPECT_NE(summary.revRawWeightComponentShellBoneCandidateSample.find("shell=43/off=0/p=?/typed=?/slots=2,3/bones=101:b,?"),
              std::string::npos);
    EXPECT_NE(summary.revRawWeightComponentShellBoneCandidateSample.find("shell=45/off=0/p=?/typed=?/slots=0/bones=?"),
              std::string::npos);
    EXPECT_NE(summary.revRawWeightComponentShellBoneCandidateSample.find("shell=51/off=0/p=?/typed=?/slots=1/bones=200"),
              std::string::npos);

    RevWeightProbeSummary skipped;
    // The shell right after the group id has to exist: 42 and 43 lie above 39, but without 40
    // neither is judged.
    skipped.revTendonOrderGroups.push_back({39, {1}, {""}}); // no shell 40: skipped
    RevComponentShellScan later;
    later.objects = {candidateShell(42, 255, 1), candidateShell(43, 255, 1)};
    accumulateComponentShellBoneCandidates(later, skipped);
    EXPECT_EQ(skipped.revRawWeightComponentShellBoneCandidateItems, 0u);
}

TEST(RevWeightProbeShells, BoneCandidateSampleStopsPastBudget) {
    RevComponentShellScan shells;
    for (std::uint64_t id = 2; id < 200; ++id) {
        shells.objects.push_back(candidateShell(id, 255, 1));
    }
    RevWeightProbeSummary summary;
    summary.revTendonOrderGroups.push_back({1, {5}, {"Bone"}});
    accumulateComponentShellBoneCandidates(shells, summary);
    // Counting goes on for all 198 shells after the sample text is full. Only whole entries are
    // appended, so the text may pass 511 by part of one entry; entries here are about 46
    // characters, within the 80 allowed.
    EXPECT_EQ(summary.revRawWeightComponentShellBoneCandidateItems, 198u);
    EXPECT_GT(summary.revRawWeightComponentShellBoneCandidateSample.size(), 511u);
    EXPECT_LT(summary.revRawWeightComponentShellBoneCandidateSample.size(), 511u + 80u);
}

TEST(RevWeightProbeShells, CandidateOwnerCrossCheck) {
    WeightProbeBytesBuilder b;
    b.fill(2).header(0x6D, 6, 77).raw({6, 80, 6, 81, 6, 82, 0}).fill(2);
    b.header(0x6D, 6, 78).raw({6, 1, 6, 2, 6, 3, 6, 4, 6, 5, 6, 6, 6, 7, 6, 8, 6, 9, 0}).fill(2);
    RevObjectIndex index(b.bytes());
    RevWeightProbeSummary summary;
    RevCandidateMeshChildListEvidence list;
    list.ownerKnown = true;
    list.ownerId = 77;
    // The zero is not counted as an entry id. With repeats merged, the lists leave three sampled
    // ids: 80, 81 and 1.
    list.entryOwnerIds = {80, 0, 81};
    summary.candidateWeightLists = {list, list};
    list.ownerId = 78;
    list.entryOwnerIds = {1};
    summary.candidateWeightLists.push_back(list);
    list.ownerKnown = false;
    summary.candidateWeightLists.push_back(list);
    RevComponentShellWork work;
    crossCheckCandidateOwners(work, index, summary);
    EXPECT_EQ(summary.revCandidateOwnerType109Lists, 2u);
    // Owner 77 is counted once although its list was added twice: 3 refs from it and 9 from owner
    // 78. The sample shows at most eight refs per owner before the dots.
    EXPECT_EQ(summary.revCandidateOwnerType109ListRefs, 12u);
    EXPECT_EQ(summary.revCandidateOwnerType109ListSample,
              "owner=77/refs=3/first=80,81,82;owner=78/refs=9/first=1,2,3,4,5,6,7,8,...");
    EXPECT_EQ(summary.revRawWeightComponentShellTypedParentOwnerListSampledCandidateEntries, 3u);
    EXPECT_EQ(summary.revRawWeightComponentShellTypedParentOwnerListSampledCandidateEntryExtraRefs, 0u);
    EXPECT_EQ(summary.revRawWeightComponentShellTypedParentOwnerListSampledCandidateEntryMissingExtraRefs, 3u);

    // With an owner list whose extra refs hold 81, that sampled entry is matched.
    work.weightOwnerMap[77] = {80};
    RevWeightProbeSummary again;
    again.candidateWeightLists = summary.candidateWeightLists;
    crossCheckCandidateOwners(work, index, again);
    EXPECT_EQ(again.revRawWeightComponentShellTypedParentOwnerListSampledCandidateEntryExtraRefs, 1u);
    EXPECT_EQ(again.revRawWeightComponentShellTypedParentOwnerListSampledCandidateEntryMissingExtraRefs, 2u);
}

} // namespace
