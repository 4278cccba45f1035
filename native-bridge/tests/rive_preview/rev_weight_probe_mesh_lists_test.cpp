/*
 * Checks how mesh child lists found in raw bytes become inferred weight items, and how explicit
 * weights and bones are laid onto them. Each test builds a byte stream, runs it through infer and
 * reads one summary that carries lists, items and bones together. A list supplies vertices and
 * possibly an owner, its tag decides whether items are inferred, explicit weight objects refine or
 * create items, and tendons turn slot numbers into bones. Many ids are chosen for their encoded
 * length or their distance from another id, so they cannot be swapped freely.
 */
#include "rive_preview/probes/weight/rev_weight_probe_mesh_lists.hpp"

#include "rive_preview/rev_weight_probe_fixture.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace quorlin::rive_preview;
using namespace quorlin::rive_preview::weight_probe;
using kelvara::test::WeightProbeBytesBuilder;

// The limits bound different things: sample is how many entry ids a record keeps, probe how many
// entry owners are looked up, and full how many entries the mesh chain check takes before it flags
// a limit. A list of three entries stays inside all the defaults.
RevWeightProbeSummary infer(const WeightProbeBytesBuilder& b, std::uint64_t sample = 24, std::uint64_t probe = 8,
                            std::uint64_t full = 512) {
    RevWeightProbeSummary summary;
    accumulateRevMeshChildListWeightInference(b.bytes(), summary, sample, probe, full);
    return summary;
}

// 6D 06 mesh, 06 03 tag count 01 entry (01 entry)... [05 02 00 owner] 06 02 01 02 04 04 "Mesh"
WeightProbeBytesBuilder& namedList(WeightProbeBytesBuilder& b, std::uint64_t meshId, std::uint64_t tag,
                           const std::vector<std::uint64_t>& entries, std::int64_t owner = -1,
                           int declared = -1) {
    // Tag and ids are written as varints, the count as one raw byte. A negative owner leaves out
    // the parent field. A negative declared writes the real number of entries, and another value
    // makes the count disagree with the entries that follow.
    b.header(0x6D, 6, meshId).raw({0x06, 0x03}).varint(tag);
    b.raw({declared < 0 ? static_cast<int>(entries.size()) : declared});
    for (const std::uint64_t entry : entries) {
        b.raw({0x01}).varint(entry);
    }
    if (owner >= 0) {
        b.parent(static_cast<std::uint64_t>(owner));
    }
    // The scan needs this exact terminator before the name; with 01 03 in place of 01 02 the list
    // is not found.
    return b.raw({0x06, 0x02, 0x01, 0x02}).name("Mesh");
}

// Vertices 10..12 under Mesh 40, owner 50, then Mesh 40's skinned list of the
// three vertices owned by 50.
WeightProbeBytesBuilder skinnedFixture(std::uint64_t tag) {
    WeightProbeBytesBuilder b;
    b.fill(2);
    for (std::uint64_t id = 10; id <= 12; ++id) {
        // Each vertex names Mesh 40 as its parent, which is what lets the linked counts reach 3 in
        // the skinned test.
        b.objectA(0x6C, id, 40, "Vertex").fill(2);
    }
    b.objectA(7, 50, 1, "Skin").fill(2);
    namedList(b, 40, tag, {10, 11, 12}, 50).fill(4);
    return b;
}

TEST(RevWeightProbeMeshLists, SkinnedNamedListInfersOneWeightPerVertex) {
    const RevWeightProbeSummary s = infer(skinnedFixture(0x37));
    EXPECT_EQ(s.revMeshChildLists, 1u);
    EXPECT_EQ(s.revMeshChildListVertices, 3u);
    EXPECT_EQ(s.revCandidateMeshChildLists, 1u);
    EXPECT_EQ(s.revCandidateWeightItems, 3u);
    EXPECT_EQ(s.revCandidateMeshChildListOwnerIds, 1u);
    EXPECT_EQ(s.revCandidateWeightOwnerItems, 3u);
    EXPECT_EQ(s.revCandidateNestedOwnerLists, 0u);
    ASSERT_EQ(s.revCandidateMeshChildListTags.size(), 1u);
    EXPECT_EQ(s.revCandidateMeshChildListTags[0].tag, 0x37u);
    EXPECT_EQ(s.revCandidateMeshChildListTags[0].itemCount, 3u);
    ASSERT_EQ(s.revCandidateOwnerTagFlags.size(), 1u);
    // The owner field is 05 02 00 followed by the id, and the flag is the 00 in front of the id.
    EXPECT_EQ(s.revCandidateOwnerTagFlags[0].ownerFlag, 0u);

    ASSERT_EQ(s.candidateWeightLists.size(), 1u);
    const RevCandidateMeshChildListEvidence& list = s.candidateWeightLists[0];
    EXPECT_EQ(list.listIndex, 0u);
    EXPECT_TRUE(list.meshKnown);
    EXPECT_EQ(list.meshObjectId, 40u);
    EXPECT_EQ(list.meshEncodingDiscriminator, 6);
    EXPECT_TRUE(list.ownerKnown);
    EXPECT_FALSE(list.nestedOwner);
    EXPECT_EQ(list.ownerId, 50u);
    EXPECT_TRUE(list.ownerTypeKnown);
    EXPECT_EQ(list.ownerType, 7);
    EXPECT_EQ(list.ownerName, "Skin");
    EXPECT_EQ(list.ownerParentId, 1u);
    // Three entries are below the sample limit of 24, so the record keeps them all.
    EXPECT_EQ(list.entryOwnerIds, (std::vector<std::uint64_t>{10, 11, 12}));
    EXPECT_EQ(list.entryMeshChainProbeCount, 3u);
    EXPECT_EQ(list.entryMeshChainLinkedCount, 3u);
    EXPECT_EQ(list.entryOwnerProbeCount, 3u);
    EXPECT_EQ(list.entryOwnerResolvedCount, 3u);
    EXPECT_EQ(list.entryOwnerLinkedCount, 3u); // vertex -> Mesh 40 -> owner 50
    EXPECT_EQ(list.entryMeshLinkedCount, 3u);
    EXPECT_EQ(list.entryAnyMeshChainLinkedCount, 3u);
    EXPECT_EQ(list.entryOwnerObjects,
              (std::vector<std::string>{"10/t108/Vertex/p40", "11/t108/Vertex/p40", "12/t108/Vertex/p40"}));

    EXPECT_EQ(s.revSkinnedMeshChildLists, 1u);
    EXPECT_EQ(s.revSkinnedMeshOwnerIds, 1u);
    EXPECT_EQ(s.revWeightMeshOwners, 3u);
    EXPECT_EQ(s.revWeightVertexOwners, 3u);
    EXPECT_EQ(s.revSkinnedMeshChildListVertices, 3u);
    EXPECT_EQ(s.revWeightItemCount, 3u);
    ASSERT_EQ(s.weightItems.size(), 3u);
    EXPECT_EQ(s.weightItems[2].weightIndex, 2u);
    EXPECT_EQ(s.weightItems[2].vertexIndex, 2u);
    EXPECT_EQ(s.weightItems[2].vertexOwnerId, 12u);
    // For a named list this is the list's owner, the Skin 50, and not Mesh 40 that holds the list.
    EXPECT_EQ(s.weightItems[2].meshOwnerId, 50u);
    EXPECT_EQ(s.weightItems[2].boneSlotIndex, 0u);
    EXPECT_FALSE(s.weightItems[2].explicitWeight);
    // No explicit weight object exists in the fixture, so each of the three items stays at slot 0
    // and counts as default only.
    EXPECT_EQ(s.defaultOnlyWeight, 3u);
    EXPECT_EQ(s.revWeightBoneSlotOwners, 3u);
    EXPECT_EQ(s.revMaxWeightBoneSlotIndex, 1u);
    EXPECT_EQ(s.revUnnamedMeshChildLists, 0u);
}

TEST(RevWeightProbeMeshLists, UnskinnedTagGivesNoItems) {
    // The bytes differ from the skinned fixture only in the tag. The list still counts as a
    // candidate with three possible items, but 0x10 does not make it skinned and no item is
    // produced.
    const RevWeightProbeSummary s = infer(skinnedFixture(0x10));
    EXPECT_EQ(s.revCandidateWeightItems, 3u);
    EXPECT_EQ(s.revSkinnedMeshChildLists, 0u);
    EXPECT_EQ(s.revWeightItemCount, 0u);
    EXPECT_TRUE(s.weightItems.empty());
}

TEST(RevWeightProbeMeshLists, IncompleteSkinnedListStillInfersDeclaredVertices) {
    WeightProbeBytesBuilder b;
    b.fill(2);
    // The count says five but three entries follow, so the reader meets the terminator where a
    // fourth entry should start.
    namedList(b, 40, 0x37, {10, 11, 12}, -1, 5).fill(2);
    const RevWeightProbeSummary s = infer(b);
    EXPECT_EQ(s.revMeshChildLists, 1u);
    EXPECT_EQ(s.revCandidateMeshChildLists, 0u);
    EXPECT_EQ(s.revSkinnedMeshChildListEntryIds, 3u);
    // The declared count drives the number of items, while the entry ids count only what was read:
    // five vertices from three ids.
    EXPECT_EQ(s.revSkinnedMeshChildListVertices, 5u);
    EXPECT_EQ(s.revWeightVertexOwners, 0u);
    EXPECT_EQ(s.revSkinnedMeshOwnerIds, 0u);
    // Must hold before the indexing below. Items 0 to 2 take the ids that were read, and items 3
    // and 4 exist without a vertex owner.
    ASSERT_EQ(s.weightItems.size(), 5u);
    EXPECT_TRUE(s.weightItems[2].vertexOwnerId.has_value());
    EXPECT_FALSE(s.weightItems[3].vertexOwnerId.has_value());
    EXPECT_FALSE(s.weightItems[4].meshOwnerId.has_value());
}

TEST(RevWeightProbeMeshLists, NameAndHeaderWindowRules) {
    WeightProbeBytesBuilder noTerminator;
    // Identical in form to a valid list except for the last terminator byte, 0x03 instead of 0x02.
    noTerminator.fill(2).header(0x6D, 6, 40).raw({0x06, 0x03, 0x10, 1, 1, 10, 0x06, 0x02, 0x01, 0x03}).name("Mesh");
    EXPECT_EQ(infer(noTerminator).revMeshChildLists, 0u);

    // No 6D byte before the first list header: the second header is taken.
    WeightProbeBytesBuilder skip;
    skip.fill(2).raw({0x06, 0x03}).fill(2);
    namedList(skip, 40, 0x10, {10}).fill(2);
    EXPECT_EQ(infer(skip).revMeshChildLists, 1u);

    WeightProbeBytesBuilder zero;
    zero.fill(2);
    // A count of zero still makes a list, and tag 0x37 still makes it skinned, but without entries
    // it is neither a candidate nor a source of items.
    namedList(zero, 40, 0x37, {}).fill(2);
    const RevWeightProbeSummary z = infer(zero);
    EXPECT_EQ(z.revMeshChildLists, 1u);
    EXPECT_EQ(z.revCandidateMeshChildLists, 0u);
    EXPECT_EQ(z.revSkinnedMeshChildLists, 1u);
    EXPECT_EQ(z.revWeightItemCount, 0u);

    // The list header lies more than 180 bytes before the name.
    WeightProbeBytesBuilder far;
    far.fill(2).header(0x6D, 6, 40).raw({0x06, 0x03, 0x10, 1, 1}).varint(10).fill(200);
    far.raw({0x06, 0x02, 0x01, 0x02}).name("Mesh");
    EXPECT_EQ(infer(far).revMeshChildLists, 0u);
}

TEST(RevWeightProbeMeshLists, OwnerProbeStopsAtTheProbeLimit) {
    WeightProbeBytesBuilder b;
    b.fill(2);
    // Zero entries are sentinels: they are counted apart and do not use up the probe limit. With a
    // limit of 1 the two zeros pass, 7 takes the single probe, and 9 is never described.
    namedList(b, 40, 0x10, {0, 0, 7, 9}).fill(2);
    const RevWeightProbeSummary s = infer(b, 24, 1, 512);
    ASSERT_EQ(s.candidateWeightLists.size(), 1u);
    const RevCandidateMeshChildListEvidence& list = s.candidateWeightLists[0];
    EXPECT_FALSE(list.ownerKnown);
    EXPECT_EQ(list.entrySentinelCount, 2u);
    EXPECT_EQ(list.entryOwnerProbeCount, 1u);
    // Object 7 does not exist in the bytes, so its type and parent print as question marks.
    EXPECT_EQ(list.entryOwnerObjects, (std::vector<std::string>{"0/sentinel", "0/sentinel", "7/t?/p?"}));

    // Now sample is 2 and full is 3: two of the four ids are kept, and the chain check reports
    // that the list is too long for it.
    const RevWeightProbeSummary limited = infer(b, 2, 8, 3);
    EXPECT_EQ(limited.candidateWeightLists[0].entryOwnerIds, (std::vector<std::uint64_t>{0, 0}));
    EXPECT_TRUE(limited.candidateWeightLists[0].entryMeshChainLimitHit); // 4 entries > 3
    EXPECT_FALSE(limited.candidateWeightLists[0].entryAnyMeshChainLimitHit);
}

TEST(RevWeightProbeMeshLists, EntryEqualToOwnerAndNestedOwner) {
    WeightProbeBytesBuilder b;
    // The three filler bytes separate the entry from the owner field. An owner found at a distance
    // like this counts as nested; namedList writes it directly after the entries, which does not.
    b.fill(2).header(0x6D, 6, 40).raw({0x06, 0x03, 0x10, 1, 1, 50}).fill(3).parent(50);
    b.raw({0x06, 0x02, 0x01, 0x02}).name("Mesh").fill(2);
    const RevWeightProbeSummary s = infer(b);
    ASSERT_EQ(s.candidateWeightLists.size(), 1u);
    const RevCandidateMeshChildListEvidence& list = s.candidateWeightLists[0];
    EXPECT_TRUE(list.nestedOwner);
    EXPECT_EQ(list.ownerId, 50u);
    EXPECT_EQ(s.revCandidateNestedOwnerLists, 1u);
    // A nested owner goes to its own counter and is kept out of the ordinary owner ids.
    EXPECT_EQ(s.revCandidateMeshChildListOwnerIds, 0u);
    // No object 50 is present in the bytes. The entry counts as linked and resolved because it
    // equals the owner id, and its description has only placeholders.
    EXPECT_EQ(list.entryOwnerObjects, (std::vector<std::string>{"50/t0/?/p?"}));
    EXPECT_EQ(list.entryOwnerLinkedCount, 1u);
    EXPECT_EQ(list.entryOwnerResolvedCount, 1u);
}

TEST(RevWeightProbeMeshLists, CandidateRecordsStopAt256) {
    WeightProbeBytesBuilder b;
    // One more than the record limit. Counters and tag statistics keep going to 257, while the
    // detailed records stop at index 255 and raise the limit flag.
    for (int i = 0; i < 257; ++i) {
        b.fill(2);
        namedList(b, 40, 0x10, {10});
    }
    const RevWeightProbeSummary s = infer(b);
    EXPECT_EQ(s.revCandidateMeshChildLists, 257u);
    EXPECT_EQ(s.candidateWeightLists.size(), 256u);
    EXPECT_TRUE(s.revCandidateMeshChildListEvidenceLimitHit);
    EXPECT_EQ(s.candidateWeightLists.back().listIndex, 255u);
    EXPECT_EQ(s.revCandidateMeshChildListTags.at(0).listCount, 257u);
}

TEST(RevWeightProbeMeshLists, HeaderOnlyListsAndSample) {
    WeightProbeBytesBuilder b;
    // Mesh 42 has list tag 0x10 and entries 20 and 21; the next block gives mesh 43 tag 0x11 and
    // nine entries. Neither is followed by a terminator and name, so both are counted as unnamed
    // lists, with 2 + 9 = 11 entry ids.
    b.fill(2).raw({0x6D, 0x00, 42, 0x06, 0x03, 0x10, 2, 1, 20, 1, 21}).fill(2);
    b.raw({0x6D, 0x01, 43, 0x06, 0x03, 0x11, 9, 1});
    for (int id = 1; id <= 9; ++id) {
        b.raw({id, 1});
    }
    b.fill(2);
    const RevWeightProbeSummary s = infer(b);
    EXPECT_EQ(s.revUnnamedMeshChildLists, 2u);
    EXPECT_EQ(s.revUnnamedMeshChildListEntryIds, 11u);
    ASSERT_EQ(s.revUnnamedMeshChildListTags.size(), 2u);
    // The sample shows at most eight entries of a list and then "...", which is why id 9 does not
    // appear.
    EXPECT_EQ(s.revUnnamedMeshChildListSample,
              "#0/id=42/tag=0x10/entries=2/first=20/t?/p?,21/t?/p?;"
              "#1/id=43/tag=0x11/entries=9/first=1/t?/p?,2/t?/p?,3/t?/p?,4/t?/p?,5/t?/p?,6/t?/p?,7/t?/p?,8/t?/p?,...");
}

// 2D 01 FF FF 04 05 03 00 parent(2 bytes) 06 02 01 02 04 09 "Component" fields
WeightProbeBytesBuilder& strictWeight(WeightProbeBytesBuilder& b, std::initializer_list<int> parent,
                              std::initializer_list<int> fields) {
    // The parent field is 05 03 00 and its length of 3 covers the flag and two id bytes, so
    // callers must pass exactly two bytes for parent.
    b.raw({0x2D, 0x01, 0xFF, 0xFF, 0x04, 0x05, 0x03, 0x00}).raw(parent).raw({0x06, 0x02, 0x01, 0x02});
    return b.name("Component").raw(fields);
}

// Tendon: parent field holding a two-byte id, bone name, bone id field, then key 96.
WeightProbeBytesBuilder& tendon(WeightProbeBytesBuilder& b, std::uint64_t parent, std::uint64_t bone, const std::string& boneName) {
    // The lengths are fixed, which limits the ids: parent must encode to two varint bytes, 128 to
    // 16383, and bone to one, at most 127. Key 0x60 has to follow the bone id directly or the
    // field is not read.
    b.raw({0x05, 0x03, 0x00}).varint(parent).name(boneName).raw({0x5F, 0x02, 0x00}).varint(bone);
    return b.floatField(0x60, 1.0f);
}

TEST(RevWeightProbeMeshLists, ExplicitWeightsLayOntoItemsAndResolveBones) {
    WeightProbeBytesBuilder b;
    b.fill(2);
    // Vertex ids above 127 are needed because the explicit weight refers to its vertex with a
    // two-byte id.
    namedList(b, 40, 0x37, {196, 197, 198}, 50).fill(2);
    // C5 01 decodes to 0x45 + 128 = 197, the second entry, so this weight belongs to item 1. Key
    // 0x66 carries the packed weights, 127, and key 0x67 the packed bone indices, 2.
    strictWeight(b, {0xC5, 0x01}, {0x66, 1, 0x7F, 0x67, 1, 0x02}).fill(2);
    tendon(b, 200, 11, "Bone1").fill(2);
    tendon(b, 200, 12, "Bone2").fill(2);
    const RevWeightProbeSummary s = infer(b);

    EXPECT_EQ(s.explicitWeight, 1u);
    EXPECT_EQ(s.revExplicitWeightBothFields, 1u);
    EXPECT_EQ(s.revExplicitWeightInfluenceSlots, 1u);
    ASSERT_EQ(s.revExplicitWeightBoneSlotHistogram.size(), 1u);
    EXPECT_EQ(s.revExplicitWeightBoneSlotHistogram[0].boneSlotIndex, 2u);
    // Items 0 and 2 have no explicit object and keep the default, so three items split into one
    // explicit and two default only.
    EXPECT_EQ(s.defaultOnlyWeight, 2u);
    EXPECT_EQ(s.revWeightBoneSlotOwners, 3u);
    EXPECT_EQ(s.revWeightBoneInfluenceSlots, 3u);
    EXPECT_EQ(s.revMaxWeightBoneSlotIndex, 2u);

    EXPECT_EQ(s.revTendonBoneIdFields, 2u);
    EXPECT_EQ(s.revTendonParentIdFields, 2u);
    EXPECT_EQ(s.revTendonBoneNameFields, 2u);
    EXPECT_EQ(s.revTendonBoneIdSample, (std::vector<std::uint64_t>{11, 12}));
    ASSERT_EQ(s.revTendonOrderGroups.size(), 1u);
    EXPECT_EQ(s.revTendonOrderGroups[0].parentId, 200u);
    // Both tendons name parent 200 and therefore share a group. Their order in the bytes is the
    // order of the bones, and slots are resolved by that position.
    EXPECT_EQ(s.revTendonOrderGroups[0].boneNames, (std::vector<std::string>{"Bone1", "Bone2"}));

    ASSERT_EQ(s.weightItems.size(), 3u);
    const RevWeightItemEvidence& item = s.weightItems[1];
    EXPECT_TRUE(item.explicitWeight);
    EXPECT_EQ(item.packedWeightValues, 127u);
    EXPECT_EQ(item.packedBoneIndices, 2u);
    EXPECT_EQ(item.boneSlotIndex, 2u);
    // Stays empty because the parent id 197 was matched to a vertex of the list, which already
    // places the item.
    EXPECT_FALSE(item.weightParentId.has_value());
    EXPECT_EQ(item.tendonGroupParentId, 200u);
    // The group is found by distance from the last vertex: 198 + 2 = 200, the parent of the two
    // tendons. Changing either the vertex ids or the tendon parent breaks this link.
    EXPECT_EQ(item.resolvedBoneEvidence, "mesh-vertex-tail+2->tendon-order");
    // Slots count from one when they index a group, so slot 2 is the second bone, id 12, named
    // Bone2.
    EXPECT_EQ(item.resolvedBoneIds, (std::vector<std::uint64_t>{12}));
    EXPECT_EQ(item.resolvedBoneNames, (std::vector<std::string>{"Bone2"}));
    EXPECT_EQ(s.revWeightTendonGroupOwners, 1u);
    EXPECT_EQ(s.revWeightResolvedBoneItems, 1u);
    EXPECT_EQ(s.revWeightResolvedBoneInfluenceSlots, 1u);
    EXPECT_EQ(s.revWeightDefaultOnlyBoneSlotItems, 2u);
}

TEST(RevWeightProbeMeshLists, ExplicitObjectsInPackedOrder) {
    // Three explicit objects, two items, no matching vertex: objects 1 and 2 fill items 1 and 2.
    WeightProbeBytesBuilder b;
    b.fill(2);
    namedList(b, 40, 0x37, {10, 11}, 50).fill(2);
    // 80 01 decodes to 128, which matches neither vertex 10 nor 11, so matching by id fails and
    // order decides. The weights 1, 2 and 3 differ so that the assertions show which object
    // reached which item.
    strictWeight(b, {0x80, 0x01}, {0x66, 1, 0x01}).fill(2);
    strictWeight(b, {0x80, 0x01}, {0x66, 1, 0x02}).fill(2);
    strictWeight(b, {0x80, 0x01}, {0x66, 1, 0x03}).fill(2);
    strictWeight(b, {0x80, 0x01}, {0x66, 0}).fill(2); // counted, but no item
    const RevWeightProbeSummary s = infer(b);
    // All four objects are counted, including the third, for which no item is left, and the
    // fourth, whose weight field is empty.
    EXPECT_EQ(s.explicitWeight, 4u);
    ASSERT_EQ(s.weightItems.size(), 2u);
    EXPECT_EQ(s.weightItems[0].packedWeightValues, 1u);
    EXPECT_EQ(s.weightItems[1].packedWeightValues, 2u);
    EXPECT_EQ(s.defaultOnlyWeight, 0u);
}

TEST(RevWeightProbeMeshLists, ExplicitObjectsBecomeItemsWithoutSkinnedLists) {
    WeightProbeBytesBuilder b;
    b.fill(2).objectA(3, 300, 0, "Path").fill(2); // parent 0 ends the shape owner walk
    b.raw({0x6D, 0x00, 42, 0x06, 0x03, 0x10, 2, 1, 20, 1, 21}).fill(2);
    // 95 00 is 21 padded to the required two bytes, and AC 02 is 0x2C + 2 * 128 = 300.
    strictWeight(b, {0x95, 0x00}, {0x67, 1, 0x03}).fill(2);       // parent 21: a header-only entry
    strictWeight(b, {0xAC, 0x02}, {0x66, 1, 0x7F}).fill(2);       // parent 300: a Path shape owner
    const RevWeightProbeSummary s = infer(b);
    ASSERT_EQ(s.weightItems.size(), 2u);
    EXPECT_EQ(s.revWeightItemCount, 2u);
    const RevWeightItemEvidence& listed = s.weightItems[0];
    EXPECT_EQ(listed.weightIndex, 0u);
    EXPECT_EQ(listed.meshListIndex, 0u);
    // Entry 21 is the second in the list of mesh 42, hence vertex index 1.
    EXPECT_EQ(listed.vertexIndex, 1u);
    EXPECT_EQ(listed.vertexOwnerId, 21u);
    // A list known by its header alone has no owner field here, so the mesh's own id stands as the
    // mesh owner.
    EXPECT_EQ(listed.meshOwnerId, 42u);
    // The object has key 0x67 but no 0x66, so it yields a bone slot without a weight value.
    EXPECT_FALSE(listed.packedWeightValues.has_value());
    EXPECT_EQ(listed.boneSlotIndices, (std::vector<std::uint64_t>{3}));
    EXPECT_EQ(s.revExplicitWeightUnnamedOwnerChains, 1u);
    EXPECT_EQ(s.revWeightVertexOwners, 1u);

    const RevWeightItemEvidence& shaped = s.weightItems[1];
    // Numbering runs on across both ways of placing a weight; this one belongs to no mesh list and
    // is tied to the Path it names as parent.
    EXPECT_EQ(shaped.weightIndex, 1u);
    EXPECT_EQ(shaped.weightParentId, 300u);
    EXPECT_EQ(shaped.shapeOwnerId, 300u);
    EXPECT_FALSE(shaped.meshListIndex.has_value());
    EXPECT_EQ(s.revExplicitWeightShapeOwnerChains, 1u);
    ASSERT_EQ(s.revExplicitWeightShapeOwnerTags.size(), 1u);
    EXPECT_EQ(s.revExplicitWeightShapeOwnerTags[0].name, "Path");
    EXPECT_EQ(s.revExplicitWeightShapeOwnerTags[0].type, 3);
}

TEST(RevWeightProbeMeshLists, TendonFieldRules) {
    struct Case {
        std::vector<int> field;
        bool read;
    };
    // A readable bone id has length 2, a flag byte, a one-byte id and then key 0x60. The other
    // cases leave out the flag, use length 5, or put 0x61 where 0x60 is expected.
    const std::vector<Case> cases = {
        {{0x5F, 0x02, 0x00, 0x0B, 0x60}, true},
        {{0x5F, 0x01, 0x0B, 0x60}, false},
        {{0x5F, 0x05, 0x00, 0x0B, 0x00, 0x00, 0x00, 0x60}, false},
        {{0x5F, 0x02, 0x00, 0x0B, 0x61}, false},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        WeightProbeBytesBuilder b;
        b.fill(2).raw({0x05, 0x03, 0x00, 0x05}).fill(1); // one-byte parent id: no parent
        for (const int byte : cases[i].field) {
            b.raw({byte});
        }
        b.fill(1);
        const RevWeightProbeSummary s = infer(b);
        EXPECT_EQ(s.revTendonBoneIdFields, cases[i].read ? 1u : 0u) << i;
        EXPECT_EQ(s.revTendonParentIdFields, 0u) << i;
        // Even the bone id that is read forms no group, because a group is keyed by a parent id
        // and none was found.
        EXPECT_TRUE(s.revTendonOrderGroups.empty()) << i;
    }
}

} // namespace
