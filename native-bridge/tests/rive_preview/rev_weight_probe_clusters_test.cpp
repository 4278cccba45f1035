/*
 * Checks how weight fields found in raw bytes are grouped, described in a sample string and
 * counted in a summary. Each test builds a buffer, and classify() takes it through hit collection,
 * clustering, sampling and counting in that order. The weight fields use keys 102 and 103; a
 * "Component" name before them and the keys after them decide which counts go up. Offsets in the
 * expected strings follow from the builder calls, so a changed byte count moves them.
 */
#include "rive_preview/probes/weight/rev_weight_probe_clusters.hpp"

#include "rive_preview/rev_weight_probe_fixture.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace quorlin::rive_preview;
using namespace quorlin::rive_preview::weight_probe;
using kelvara::test::WeightProbeBytesBuilder;

// Holds both outputs because they can differ: an unnamed cluster shows its legacy keys in the
// sample but not in the summary counts.
struct Classified {
    RevWeightProbeSummary summary;
    std::string sample;
};

// Hits and clusters must come from the same bytes, as the later steps take the buffer along with
// them. The last two calls fill one summary between them.
Classified classify(const WeightProbeBytesBuilder& b) {
    const RevRawFieldHitLists hits = collectRawFieldHits(b.bytes());
    const RevRawFieldClusterLists clusters = clusterAllRawFieldHits(hits);
    Classified result;
    result.sample = rawWeightClusterSampleString(b.bytes(), hits, clusters);
    classifyRawWeightClusters(b.bytes(), clusters, result.summary);
    countWeightFieldDecodes(b.bytes(), hits, clusters, result.summary);
    return result;
}

TEST(RevWeightProbeClusters, NamedLegacyXyCluster) {
    WeightProbeBytesBuilder b;
    b.name("Component").raw({0x66, 1, 1, 0x67, 1, 2, 0x6E, 0, 0x6F, 0}).fill(4);
    const Classified c = classify(b);
    // The name field takes 2 + 9 = 11 bytes, so the cluster starts at 11, and its two 3-byte
    // fields make the span 6. Keys 110 and 111 right after it form the xy pair that sets legacy=1.
    EXPECT_EQ(c.sample, "@11+6 keys=102x1/103x1 component=1 shell=0 relation=0 legacy=1");
    EXPECT_EQ(c.summary.revRawWeightComponentLikeClusters, 1u);
    EXPECT_EQ(c.summary.revRawWeightComponentNonLegacyClusters, 0u);
    EXPECT_EQ(c.summary.revRawWeightLegacyGeometryClusters, 1u);
    EXPECT_EQ(c.summary.revRawWeightLegacyGeometryNamedComponentClusters, 1u);
    EXPECT_EQ(c.summary.revRawWeightLegacyGeometryXyPairClusters, 1u);
    EXPECT_EQ(c.summary.revRawWeightLegacyGeometryUvPairClusters, 0u);
    EXPECT_EQ(c.summary.revRawWeightComponentBothFieldClusters, 1u);
    EXPECT_EQ(c.summary.revDecodedWeightValueFields, 1u);
    EXPECT_EQ(c.summary.revDecodedWeightIndexFields, 1u);
    EXPECT_EQ(c.summary.revDecodedShortWeightIndexFields, 1u);
    EXPECT_EQ(c.summary.revDecodedShortWeightIndexTwoFields, 1u);
}

TEST(RevWeightProbeClusters, KeyPatternsAfterTheWeights) {
    struct Case {
        const char* label;
        std::vector<int> after;
        bool legacy;
        bool xy;
        bool uv;
    };
    // Every field here is two bytes with no payload. Keys 112 and 113 still count as a pair after
    // two other fields, but keys 110 and 111 after three do not.
    const std::vector<Case> cases = {
        {"uv two places on", {0x05, 0, 0x04, 0, 0x70, 0, 0x71, 0}, true, false, true},
        {"pair too far", {0x07, 0, 0x08, 0, 0x09, 0, 0x6E, 0, 0x6F, 0}, false, false, false},
        {"both pairs", {0x6E, 0, 0x6F, 0, 0x70, 0, 0x71, 0}, true, true, true},
    };
    for (const Case& c : cases) {
        WeightProbeBytesBuilder b;
        b.name("Component").raw({0x66, 1, 1, 0x67, 1, 1});
        for (const int byte : c.after) {
            b.raw({byte});
        }
        // Four 0xFF bytes never finish a varint, so the run of keys after the weights ends here.
        b.fill(4);
        const RevWeightProbeSummary s = classify(b).summary;
        EXPECT_EQ(s.revRawWeightComponentLikeClusters, 1u) << c.label;
        EXPECT_EQ(s.revRawWeightLegacyGeometryClusters, c.legacy ? 1u : 0u) << c.label;
        EXPECT_EQ(s.revRawWeightComponentNonLegacyClusters, c.legacy ? 0u : 1u) << c.label;
        EXPECT_EQ(s.revRawWeightLegacyGeometryXyPairClusters, c.xy ? 1u : 0u) << c.label;
        EXPECT_EQ(s.revRawWeightLegacyGeometryUvPairClusters, c.uv ? 1u : 0u) << c.label;
        EXPECT_EQ(s.revRawWeightLegacyGeometryXyuvPairClusters, (c.xy && c.uv) ? 1u : 0u) << c.label;
    }
}

TEST(RevWeightProbeClusters, UnnamedClusterShowsLegacyOnlyInTheSample) {
    WeightProbeBytesBuilder b;
    // The cluster covers bytes 60 to 65 and the key-45 field sits at 72, past two filler bytes,
    // which gives relation=1. The 0x85 payload asks for a second byte that its length of 1 does
    // not allow.
    b.fill(60).raw({0x66, 1, 1, 0x67, 1, 0x85, 0x6E, 0, 0x6F, 0}).fill(2).raw({0x2D, 0}).fill(2);
    const Classified c = classify(b);
    EXPECT_EQ(c.sample, "@60+6 keys=102x1/103x1 component=0 shell=0 relation=1 legacy=1");
    EXPECT_EQ(c.summary.revRawWeightComponentLikeClusters, 0u);
    EXPECT_EQ(c.summary.revRawWeightLegacyGeometryClusters, 0u);
    EXPECT_EQ(c.summary.revRawWeightPostRelationFieldClusters, 1u);
    // An index payload of 0x85 decodes in none of the counts.
    EXPECT_EQ(c.summary.revDecodedWeightIndexFields, 0u);
    EXPECT_EQ(c.summary.revDecodedShortWeightIndexFields, 0u);
}

TEST(RevWeightProbeClusters, ShellHeaderAndIndexOnlyClusters) {
    WeightProbeBytesBuilder b;
    // Both objects have the same layout, but the first holds only key 103 and the second holds 102
    // and 103. That gives one index-only and one both-field cluster, while the shell count is 1
    // for the two together.
    b.raw({0x2D, 0x06, 0x01}).fill(11).name("Component").raw({0x67, 1, 2}).fill(30);
    b.raw({0x2D, 0x06, 0x02}).fill(11).name("Component").raw({0x66, 1, 1, 0x67, 1, 2}).fill(4);
    const Classified c = classify(b);
    EXPECT_EQ(c.summary.revRawWeightComponentShellClusters, 1u);
    EXPECT_EQ(c.summary.revRawWeightComponentIndexOnlyClusters, 1u);
    EXPECT_EQ(c.summary.revRawWeightComponentBothFieldClusters, 1u);
}

TEST(RevWeightProbeClusters, SampleKeepsTwelveClusters) {
    for (const int count : {12, 13}) {
        WeightProbeBytesBuilder b;
        for (int i = 0; i < count; ++i) {
            // Thirty filler bytes keep the groups apart, so each pass adds one cluster and one '@'
            // to the sample.
            b.fill(30).raw({0x66, 0, 0x67, 0});
        }
        const std::string sample = classify(b).sample;
        EXPECT_EQ(std::count(sample.begin(), sample.end(), '@'), 12) << count;
        // The size check comes first because size() - 4 would wrap on a shorter string and make
        // substr throw. Twelve clusters fit without the ending; the thirteenth adds it.
        EXPECT_EQ(sample.size() >= 4 && sample.substr(sample.size() - 4) == ";...", count == 13) << count;
    }
    EXPECT_EQ(classify(WeightProbeBytesBuilder()).sample, "");
}

} // namespace
