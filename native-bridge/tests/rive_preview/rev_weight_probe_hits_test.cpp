/*
 * Covers the search for single fields in raw bytes and the joining of nearby hits into clusters. A
 * field is a varint key, a length and a payload; a hit records where it starts, how many bytes the
 * key takes and the payload length. The first tests fix which lengths, float values and buffer
 * ends are accepted. Later ones feed hits, made by hand or collected from built buffers, into the
 * clustering, and the last two read the keys that follow a position or a cluster.
 */
#include "rive_preview/probes/weight/rev_weight_probe_hits.hpp"

#include "rive_preview/rev_weight_probe_fixture.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <vector>

namespace {

using namespace quorlin::rive_preview::weight_probe;
using kelvara::test::WeightProbeBytesBuilder;

// The function under test appends to the list it is given, so each call starts from an empty one.
std::vector<RevRawFieldHit> hitsOf(const Bytes& bytes, std::uint16_t key, std::set<std::uint64_t> lengths) {
    std::vector<RevRawFieldHit> hits;
    appendRawUVarFieldHits(bytes, key, lengths, hits);
    return hits;
}

TEST(RevWeightProbeHits, CoordinateHitsNeedAllowedLengthAndFittingPayload) {
    struct Case {
        int length;
        int payloadBytes;
        bool hit;
    };
    // Length 5 fails because it is not in the allowed set, though its payload fits. The last case
    // has an allowed length of 4 but only three bytes left.
    for (const Case c : {Case{4, 4, true}, Case{8, 8, true}, Case{5, 5, false}, Case{4, 3, false}}) {
        WeightProbeBytesBuilder b;
        b.fill(2).raw({24, c.length});
        b.fill(static_cast<std::size_t>(c.payloadBytes));
        const auto hits = hitsOf(b.bytes(), 24, {4, 8});
        ASSERT_EQ(hits.size(), c.hit ? 1u : 0u) << "length " << c.length << " payload " << c.payloadBytes;
        if (c.hit) {
            EXPECT_EQ(hits[0].offset, 2u);
            EXPECT_EQ(hits[0].keyBytes, 1u);
            EXPECT_EQ(hits[0].length, static_cast<std::uint64_t>(c.length));
        }
    }
}

TEST(RevWeightProbeHits, TwoByteKeyAndBufferBoundaries) {
    WeightProbeBytesBuilder b;
    // 0xD7 0x01 is the varint 0x57 + (1 << 7) = 215, hence a keyBytes of 2.
    b.raw({0xD7, 0x01, 0x04}).fill(4);
    const auto hits = hitsOf(b.bytes(), 215, {4, 8});
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].offset, 0u);
    EXPECT_EQ(hits[0].keyBytes, 2u);
    EXPECT_EQ(hits[0].length, 4u);
    // A key as the very last byte, or a key alone, reads nothing past the end.
    EXPECT_TRUE(hitsOf({0xFF, 102}, 102, {0, 1}).empty());
    EXPECT_TRUE(hitsOf({102}, 102, {0, 1}).empty());
    // A field of length 0 needs no payload, so it is a hit even when its length byte ends the
    // buffer.
    ASSERT_EQ(hitsOf({102, 0}, 102, {0, 1}).size(), 1u);
}

TEST(RevWeightProbeHits, SkinAndTendonFloatPlausibility) {
    struct Case {
        int key;
        float value;
        bool skin;
        bool tendon;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // The limits are inclusive: 5000 in size for the skin keys and 10000 for the tendon keys, with
    // half a unit more refused. NaN and infinity are refused as well. Each accepted key lands in
    // one list and leaves the other empty.
    for (const Case c : {Case{104, 5000.0f, true, false}, Case{109, -5000.0f, true, false},
                         Case{104, 5000.5f, false, false}, Case{105, nan, false, false},
                         Case{106, inf, false, false}, Case{96, 10000.0f, false, true},
                         Case{101, 10000.5f, false, false}, Case{97, nan, false, false}}) {
        WeightProbeBytesBuilder b;
        b.fill(1).floatField(c.key, c.value).fill(1);
        std::vector<RevRawFieldHit> skin;
        std::vector<RevRawFieldHit> tendon;
        appendSkinAndTendonFieldHits(b.bytes(), skin, tendon);
        EXPECT_EQ(skin.size(), c.skin ? 1u : 0u) << c.key << " " << c.value;
        EXPECT_EQ(tendon.size(), c.tendon ? 1u : 0u) << c.key << " " << c.value;
    }
    for (int length = 0; length <= 5; ++length) {
        WeightProbeBytesBuilder b;
        // Five filler bytes cover the longest length tried, so a refusal comes from the length
        // alone. The 0xFF payload is no finished varint, which shows that key 95 is accepted
        // without decoding its payload.
        b.raw({95, length}).fill(5);
        std::vector<RevRawFieldHit> skin;
        std::vector<RevRawFieldHit> tendon;
        appendSkinAndTendonFieldHits(b.bytes(), skin, tendon);
        EXPECT_EQ(tendon.size(), (length >= 1 && length <= 4) ? 1u : 0u) << length;
    }
}

TEST(RevWeightProbeHits, SpansJoinWithinTheGapInclusive) {
    const std::set<std::uint16_t> xy = {24, 25};
    const RevRawFieldHit first{0, 24, 1, 4}; // ends at 6
    // The first field ends at 0 + 1 + 1 + 4 = 6, so a start at 22 leaves a gap of exactly 16 and
    // joins, while 23 does not. The cluster comes back as a hit with key 0 whose length is the
    // whole span, here 22 + 6 = 28.
    const auto joined = clusterRawFieldHits({first, {22, 25, 1, 4}}, 16, xy, 2, false, false);
    ASSERT_EQ(joined.size(), 1u);
    EXPECT_EQ(joined[0].offset, 0u);
    EXPECT_EQ(joined[0].key, 0u);
    EXPECT_EQ(joined[0].keyBytes, 1u);
    EXPECT_EQ(joined[0].length, 28u);
    EXPECT_TRUE(clusterRawFieldHits({first, {23, 25, 1, 4}}, 16, xy, 2, false, false).empty());
    // Input order does not matter; the input is sorted by offset.
    EXPECT_EQ(clusterRawFieldHits({{22, 25, 1, 4}, first}, 16, xy, 2, false, false).size(), 1u);
    EXPECT_TRUE(clusterRawFieldHits({}, 16, xy, 1, false, false).empty());
}

TEST(RevWeightProbeHits, VertexClustersCountWithTheirOwnKeysOnly) {
    WeightProbeBytesBuilder all;
    all.fill(1).floatField(24, 1).floatField(25, 2).raw({0xD7, 0x01, 4, 0, 0, 0, 0}).raw({0xD8, 0x01, 4, 0, 0, 0, 0});
    const RevRawFieldClusterLists a = clusterAllRawFieldHits(collectRawFieldHits(all.bytes()));
    EXPECT_EQ(a.vertexXy.size(), 1u);
    EXPECT_EQ(a.vertexXyUv.size(), 1u);

    WeightProbeBytesBuilder partial;
    // Key 25 is missing, and keys 215 and 216 must not stand in for it, so neither list gets a
    // cluster.
    partial.fill(1).floatField(24, 1).raw({0xD7, 0x01, 4, 0, 0, 0, 0}).raw({0xD8, 0x01, 4, 0, 0, 0, 0});
    const RevRawFieldClusterLists p = clusterAllRawFieldHits(collectRawFieldHits(partial.bytes()));
    EXPECT_EQ(p.vertexXy.size(), 0u);
    EXPECT_EQ(p.vertexXyUv.size(), 0u);
}

// Writes one tendon group: key 95 if asked for, then float fields 96 to 101. Returning the builder
// lets calls nest, the innermost writing first.
WeightProbeBytesBuilder& tendon(WeightProbeBytesBuilder& b, bool withBoneId) {
    if (withBoneId) {
        b.field(95, {1});
    }
    for (int key = 96; key <= 101; ++key) {
        b.floatField(key, 1.0f);
    }
    return b;
}

TEST(RevWeightProbeHits, TendonClosureNeedsKey95AndCountsRepeats) {
    WeightProbeBytesBuilder three;
    three.fill(1);
    tendon(tendon(tendon(three, true), true), true).fill(1);
    const RevRawFieldClusterLists clusters = clusterAllRawFieldHits(collectRawFieldHits(three.bytes()));
    // The three groups touch and join into one span, yet the list has three entries, and the first
    // and last share offset and length. Code that uses the size therefore counts repeats, not
    // separate places.
    ASSERT_EQ(clusters.tendonClosure.size(), 3u);
    EXPECT_EQ(clusters.tendonClosure[0].offset, clusters.tendonClosure[2].offset);
    EXPECT_EQ(clusters.tendonClosure[0].length, clusters.tendonClosure[2].length);

    WeightProbeBytesBuilder noBone;
    tendon(noBone.fill(1), false).fill(1);
    EXPECT_TRUE(clusterAllRawFieldHits(collectRawFieldHits(noBone.bytes())).tendonClosure.empty());
}

TEST(RevWeightProbeHits, ConsecutiveKeysStayInsideTheWindow) {
    // Twelve 3-byte fields take only 36 bytes, so it is the cap of ten keys that ends the list at
    // 19.
    WeightProbeBytesBuilder twelve;
    for (int i = 0; i < 12; ++i) {
        twelve.field(10 + i, {0});
    }
    const auto keys = consecutiveRawFieldKeysFrom(twelve.bytes(), 0);
    ASSERT_EQ(keys.size(), 10u);
    EXPECT_EQ(keys.front(), 10);
    EXPECT_EQ(keys.back(), 19);

    // 40 + 3 bytes end at 43 (kept); the next field ends at 49 > 48 (dropped).
    WeightProbeBytesBuilder wide;
    // With its two header bytes the first field ends at 42, the second at 45 and the third at 51,
    // so key 9 falls outside the window.
    wide.raw({7, 40}).fill(40).raw({8, 1, 0}).raw({9, 4}).fill(4);
    EXPECT_EQ(consecutiveRawFieldKeysFrom(wide.bytes(), 0), (std::vector<std::uint16_t>{7, 8}));
    EXPECT_TRUE(consecutiveRawFieldKeysFrom(wide.bytes(), wide.size()).empty());
    // A key without a length byte is not a field and yields no key.
    EXPECT_TRUE(consecutiveRawFieldKeysFrom({0x05}, 0).empty());
}

TEST(RevWeightProbeHits, RelationFieldSearchStartsTwoBytesPastACluster) {
    const RevRawFieldHit cluster{0, 0, 1, 10}; // span 0..10, search from 12
    // Starts at 10 and 11 lie past the span but before the search begins, so only the field at 12
    // is found.
    for (const int at : {10, 11, 12}) {
        WeightProbeBytesBuilder b;
        b.fill(static_cast<std::size_t>(at)).raw({0x2D, 0x01, 0x00}).fill(2);
        EXPECT_EQ(hasRawFieldKeyAfter(b.bytes(), cluster), at == 12) << at;
    }
    // A key-45 field whose payload would run past the end does not count.
    WeightProbeBytesBuilder cut;
    // The length says 5 but one payload byte is left, so a matching key at the right place is
    // still refused.
    cut.fill(12).raw({0x2D, 0x05, 0x00});
    EXPECT_FALSE(hasRawFieldKeyAfter(cut.bytes(), cluster));
}

} // namespace
