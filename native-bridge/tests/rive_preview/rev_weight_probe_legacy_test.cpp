/*
 * Checks the scan for legacy component geometry objects against small hand-built byte streams, and
 * the conversion of its result into summary text. Each test assembles bytes with the builder,
 * sends them through scanOf and compares counters on the returned scan. Two tests go on to
 * copyLegacyGeometryScan, because the string formats and their truncation show only in the
 * summary. The expected values follow from the exact byte layout, so an edit to a shared fixture
 * shifts offsets, keys and signatures in the assertions.
 */
#include "rive_preview/probes/weight/rev_weight_probe_legacy.hpp"

#include "rive_preview/rev_weight_probe_fixture.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using namespace quorlin::rive_preview;
using namespace quorlin::rive_preview::weight_probe;
using kelvara::test::WeightProbeBytesBuilder;

// Builds a new index over the same bytes on each call, so no cached lookup carries over from one
// fixture to the next.
LegacyComponentGeometryObjectScan scanOf(const WeightProbeBytesBuilder& b) {
    RevObjectIndex index(b.bytes());
    return scanLegacyComponentGeometryObjects(b.bytes(), index);
}

// Objects 60 "Shape", 40 "Path" and 50 "Component", then the legacy object 30
// at offset 53 with parent 60 and id-like fields naming 40 and 50.
WeightProbeBytesBuilder referencedFixture() {
    WeightProbeBytesBuilder b;
    b.fill(2).object(3, 60, 1, "Shape").fill(2).object(4, 40, 1, "Path").fill(2).object(5, 50, 1, "Component").fill(2);
    b.header(7, 0, 30).parent(60).uintField(9, 40).uintField(25, 50);
    // Keys 0x66 and 0x67 have one-byte payloads here, while 0x6E and 0x6F have length 0: the pair
    // counts by being present, not by its value.
    b.raw({0x66, 1, 1, 0x67, 1, 1, 0x6E, 0, 0x6F, 0}).name("Component").fill(4);
    return b;
}

TEST(RevWeightProbeLegacy, AcceptedObjectWithParentAndReferences) {
    const WeightProbeBytesBuilder b = referencedFixture();
    const LegacyComponentGeometryObjectScan scan = scanOf(b);
    EXPECT_EQ(scan.acceptedObjects, 1u);
    EXPECT_EQ(scan.parentIds, 1u);
    EXPECT_EQ(scan.resolvedParents, 1u);
    // 40 and 50 resolve; 20 (40 >> 1) and 25 (50 >> 1) do not.
    EXPECT_EQ(scan.fieldRefs, 4u);
    EXPECT_EQ(scan.resolvedFieldRefs, 2u);
    EXPECT_EQ(scan.pathFieldRefs, 1u);
    EXPECT_EQ(scan.componentFieldRefs, 1u);
    // An object that refers to both a Path and a Component counts once as mixed, however many
    // references it has.
    EXPECT_EQ(scan.mixedRefObjects, 1u);

    RevWeightProbeSummary s;
    copyLegacyGeometryScan(scan, s);
    // In these strings t is followed by an object type, and a closing ":n" is a count. In the
    // samples p is the parent id, so "60/t3/Shape/p1" reads as object 60, type 3, named Shape,
    // parent 1.
    EXPECT_EQ(s.revRawWeightLegacyGeometryStrictObjectTypes, "t7/Component:1");
    EXPECT_EQ(s.revRawWeightLegacyGeometryStrictParentTypes, "t3/Shape:1");
    EXPECT_EQ(s.revRawWeightLegacyGeometryStrictParentSample, "60/t3/Shape/p1");
    // Keys are counted per candidate, resolved or not. Each field offers its value and half of it,
    // which gives 2 for key 9 and 2 for key 25, while the type list holds just the two that
    // resolve.
    EXPECT_EQ(s.revRawWeightLegacyGeometryStrictFieldRefKeys, "9:2,25:2");
    EXPECT_EQ(s.revRawWeightLegacyGeometryStrictFieldRefTypes, "t4/Path:1,t5/Component:1");
    EXPECT_EQ(s.revRawWeightLegacyGeometryStrictFieldRefSample, "40/t4/Path/p1;50/t5/Component/p1");
    // Here p3 is the type of the parent, not its id 60. PC records that both a Path and a
    // Component were reached.
    EXPECT_EQ(s.revRawWeightLegacyGeometryStrictObjectSignatures, "t7/p3/Shape/keys=9+25/refs=PC:1");
    EXPECT_EQ(s.revRawWeightLegacyGeometryStrictReferencedObjectSample, "@53/id30/t7/p3/Shape/keys=9+25/refs=PC");
    EXPECT_EQ(s.revRawWeightLegacyGeometryStrictNoRefObjectSample, "");
    EXPECT_EQ(s.revRawWeightLegacyGeometryStrictReferencedObjects, 1u);
    EXPECT_EQ(s.revRawWeightLegacyGeometryStrictNoRefObjects, 0u);
}

// A legacy object 30 at offset 1 with the given fields before its name field.
WeightProbeBytesBuilder legacyObject(const std::function<void(WeightProbeBytesBuilder&)>& fields) {
    WeightProbeBytesBuilder b;
    b.fill(1).header(7, 0, 30);
    // The callback writes between header and name, so a field with a misleading length can make
    // the chain miss the name.
    fields(b);
    b.name("Component").fill(4);
    return b;
}

TEST(RevWeightProbeLegacy, AcceptanceNeedsNameWeightsAndAPair) {
    struct Case {
        const char* label;
        std::function<void(WeightProbeBytesBuilder&)> fields;
        std::uint64_t accepted;
    };
    // Apart from the 0x08 in the last case, the fields are bare keys with length 0. Keys 0x6E and
    // 0x6F form one pair, 0x70 and 0x71 the other, and one half of each is not enough. In the last
    // case length 3 consumes 04, 09 and the C of the name, so the chain lands inside the text.
    const std::vector<Case> cases = {
        {"xy", [](WeightProbeBytesBuilder& b) { b.raw({0x66, 0, 0x67, 0, 0x6E, 0, 0x6F, 0}); }, 1},
        {"uv", [](WeightProbeBytesBuilder& b) { b.raw({0x66, 0, 0x67, 0, 0x70, 0, 0x71, 0}); }, 1},
        {"half pairs", [](WeightProbeBytesBuilder& b) { b.raw({0x66, 0, 0x67, 0, 0x6E, 0, 0x70, 0}); }, 0},
        {"no 103", [](WeightProbeBytesBuilder& b) { b.raw({0x66, 0, 0x6E, 0, 0x6F, 0}); }, 0},
        // A field whose payload swallows the name field: the chain steps over it.
        {"stepped over", [](WeightProbeBytesBuilder& b) { b.raw({0x66, 0, 0x67, 0, 0x6E, 0, 0x6F, 0, 0x08, 3}); }, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(scanOf(legacyObject(c.fields)).acceptedObjects, c.accepted) << c.label;
    }
    // The length byte promises nine characters and eight follow; the next check has the nine
    // characters without their 04 09 prefix.
    EXPECT_EQ(scanOf(WeightProbeBytesBuilder().raw({0x04, 0x09}).text("Componen")).acceptedObjects, 0u);
    EXPECT_EQ(scanOf(WeightProbeBytesBuilder().text("Component")).acceptedObjects, 0u);
}

TEST(RevWeightProbeLegacy, IdLikeFieldCandidates) {
    struct Case {
        const char* label;
        std::function<void(WeightProbeBytesBuilder&)> fields;
        std::uint64_t fieldRefs;
        const char* signature;
    };
    const auto weights = [](WeightProbeBytesBuilder& b) { b.raw({0x66, 0, 0x67, 0, 0x6E, 0, 0x6F, 0}); };
    // The limit applies to the stored value, not to its half: 5 passes and also yields 5 >> 1 = 2,
    // whereas 4 yields nothing. In the boundary case 0x81 starts a varint that never ends, which
    // discards the whole payload, including the readable 9.
    const std::vector<Case> cases = {
        {"value 5 gives 5 and 2", [&](WeightProbeBytesBuilder& b) { b.uintField(7, 5); weights(b); }, 2,
         "t7/parent?/keys=7/refs=U"},
        {"values up to 4 give none", [&](WeightProbeBytesBuilder& b) { b.field(7, {4, 3}); weights(b); }, 0,
         "t7/parent?/keys=nokey/refs=-"},
        // 30 (own id) skipped; 15 and 61 tried; 61 and 30 again from key 26 skipped.
        {"own id skipped, repeats once", [&](WeightProbeBytesBuilder& b) { b.field(9, {30, 61}).uintField(26, 61); weights(b); },
         2, "t7/parent?/keys=9/refs=U"},
        {"payload not on a boundary", [&](WeightProbeBytesBuilder& b) { b.field(7, {9, 0x81}); weights(b); }, 0,
         "t7/parent?/keys=nokey/refs=-"},
        {"bad flag then a good parent", [&](WeightProbeBytesBuilder& b) { b.field(5, {0x80, 9}).field(5, {0, 9}); weights(b); }, 0,
         "t7/parent?/keys=nokey/refs=-"},
    };
    for (const Case& c : cases) {
        const LegacyComponentGeometryObjectScan scan = scanOf(legacyObject(c.fields));
        // Stops the test before begin() is dereferenced on a map that would be empty if nothing
        // was accepted.
        ASSERT_EQ(scan.acceptedObjects, 1u) << c.label;
        EXPECT_EQ(scan.fieldRefs, c.fieldRefs) << c.label;
        EXPECT_EQ(scan.objectSignatures.begin()->first, c.signature) << c.label;
    }
    // The signature prints "parent?" for a missing parent and for one that does not resolve. This
    // second scan tells them apart: parent 9 was read, although no object 9 exists.
    const LegacyComponentGeometryObjectScan parent =
        scanOf(legacyObject([&](WeightProbeBytesBuilder& b) { b.field(5, {0x80, 9}).field(5, {0, 9}); weights(b); }));
    EXPECT_EQ(parent.parentIds, 1u);
}

TEST(RevWeightProbeLegacy, HeaderReachedTwiceCountsOnce) {
    // Two name fields inside one object's reach: the second finds the same header again.
    WeightProbeBytesBuilder b;
    b.fill(1).header(7, 0, 30).raw({0x66, 0, 0x67, 0, 0x6E, 0, 0x6F, 0}).name("Component").name("Component").fill(2);
    EXPECT_EQ(scanOf(b).acceptedObjects, 1u);
}

TEST(RevWeightProbeLegacy, SamplesAreBounded) {
    WeightProbeBytesBuilder b;
    for (int i = 0; i < 50; ++i) {
        b.fill(1).header(7, 0, static_cast<std::uint64_t>(100 + i)).raw({0x66, 0, 0x67, 0, 0x6E, 0, 0x6F, 0});
        b.name("Component");
    }
    const LegacyComponentGeometryObjectScan scan = scanOf(b);
    EXPECT_EQ(scan.acceptedObjects, 50u);
    // The sample holds 48 entries while the counter goes on to 50; the copied string marks the cut
    // with a final "...".
    EXPECT_EQ(scan.objectSample.size(), 48u);
    RevWeightProbeSummary s;
    copyLegacyGeometryScan(scan, s);
    EXPECT_EQ(s.revRawWeightLegacyGeometryStrictObjectSample.substr(s.revRawWeightLegacyGeometryStrictObjectSample.size() - 4),
              ";...");
    // Ids are not part of a signature, so fifty objects with different ids collapse into one entry
    // with count 50.
    EXPECT_EQ(s.revRawWeightLegacyGeometryStrictObjectSignatures, "t7/parent?/keys=nokey/refs=-:50");
}

} // namespace
