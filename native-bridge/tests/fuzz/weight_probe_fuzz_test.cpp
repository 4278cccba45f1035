// Runs the weight probe over corpus files, truncated and shifted copies of
// them, random buffers and every prefix and suffix of a buffer dense with the
// probe's patterns. Built with AddressSanitizer: each input is an exactly
// sized heap copy, so a read past either end is reported.
#include "rive_preview/probes/weight/rev_weight_probe.hpp"

#include "rive_preview/rev_weight_probe_fixture.hpp"
#include "support/corpus.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

using namespace quorlin::rive_preview;
using kelvara::test::WeightProbeBytesBuilder;

// Takes a half-open range, so a caller can pass a prefix, a suffix or nothing at all without
// building a buffer first. The checks below hold for arbitrary bytes, because most callers have no
// expected counts to compare with.
void runProbe(const std::uint8_t* first, const std::uint8_t* last) {
    const std::vector<std::uint8_t> exact(first, last);
    Diagnostics diagnostics;
    const RevWeightProbeSummary summary = RevWeightProbe().analyze(exact, diagnostics);
    // Whatever the bytes, the default shells must be exactly what remains of all shells once the
    // other shells are taken away.
    EXPECT_EQ(summary.revRawWeightComponentShellDefaultObjects,
              summary.revRawWeightComponentShellAllObjects - summary.revRawWeightComponentShellObjects);
    // The limit does not grow with the input: a probe that reported once per match would break it
    // on a dense buffer.
    EXPECT_LE(diagnostics.entries().size(), 8u);
}

// One of each pattern the probe looks for, with short ids so that lookups hit.
std::vector<std::uint8_t> denseBuffer() {
    WeightProbeBytesBuilder b;
    b.fill(1).objectA(0x6C, 10, 40, "Component").objectA(7, 50, 1, "Skin").objectA(3, 9, 0, "Path");
    // The 40, 10 and 50 here repeat arguments of the objectA calls above. Change both sides
    // together, or lookups between them may stop matching.
    b.raw({0x6D, 0x06, 40, 0x06, 0x03, 0x37, 3, 1, 10, 1, 11, 1, 12, 0x05, 0x02, 0x00, 50});
    b.raw({0x06, 0x02, 0x01, 0x02}).name("Mesh");
    b.raw({0x6D, 0x00, 42, 0x06, 0x03, 0x10, 2, 1, 20, 1, 21, 0x06, 6, 0x0A, 0});
    b.raw({0x2D, 0x06, 0x14, 0x05, 0x02, 0x00, 0x0A}).fill(7).name("Component").raw({0x66, 1, 0x7F, 0x67, 1, 2});
    b.raw({0x2D, 0x01, 0xFF, 0xFF, 0x04, 0x05, 0x03, 0x00, 0x95, 0x00, 0x06, 0x02, 0x01, 0x02});
    b.name("Component").raw({0x66, 1, 0x7F, 0x67, 1, 0x02});
    b.header(7, 0, 30).parent(9).uintField(9, 10).raw({0x66, 1, 1, 0x67, 1, 1, 0x6E, 0, 0x6F, 0}).name("Component");
    b.raw({0x05, 0x03, 0x00, 0xC8, 0x01}).name("Bone").raw({0x5F, 0x02, 0x00, 0x0B}).floatField(0x60, 1.0f);
    b.floatField(0x61, 2.0f).floatField(0x68, 1.0f).floatField(0x6C, 1.0f).floatField(0x6D, 1.0f);
    b.floatField(24, 1.0f).floatField(25, 1.0f).raw({0xD7, 0x01, 4, 0, 0, 0, 0, 0xD8, 0x01, 4, 0, 0, 0, 0});
    b.raw({0x2D, 0x01, 0x00});
    return b.bytes();
}

TEST(WeightProbeFuzz, EveryPrefixAndSuffixOfADenseBuffer) {
    const std::vector<std::uint8_t> bytes = denseBuffer();
    Diagnostics diagnostics;
    // Probing the uncut buffer first guards the loop below: if the patterns stopped matching, the
    // cuts would still pass while testing very little.
    const RevWeightProbeSummary whole = RevWeightProbe().analyze(bytes, diagnostics);
    // The buffer really exercises the stages.
    EXPECT_GT(whole.revMeshChildLists, 0u);
    EXPECT_GT(whole.revRawWeightComponentShellAllObjects, 0u);
    EXPECT_GT(whole.explicitWeight, 0u);
    EXPECT_GT(whole.revRawWeightLegacyGeometryStrictObjects, 0u);
    EXPECT_GT(whole.revTendonBoneIdFields, 0u);
    // The bound is inclusive so that both ends give an empty half. A buffer of 3 bytes would get 4
    // cuts and 8 runs.
    for (std::size_t cut = 0; cut <= bytes.size(); ++cut) {
        runProbe(bytes.data(), bytes.data() + cut);
        runProbe(bytes.data() + cut, bytes.data() + bytes.size());
    }
}

TEST(WeightProbeFuzz, RandomBuffersWithAFixedSeed) {
    std::mt19937 random(0x5EED6);
    static const std::uint8_t alphabet[] = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x09, 0x0D, 0x2D,
                                            0x37, 0x5F, 0x60, 0x66, 0x67, 0x6C, 0x6D, 0x6E, 0x6F, 0x80, 0xFF};
    for (int round = 0; round < 300; ++round) {
        std::vector<std::uint8_t> bytes(random() % 4096);
        // Even rounds draw from the 22 listed bytes, so a given pair of them turns up about once
        // in 484 positions, against once in 65536 for uniform bytes.
        const bool dense = round % 2 == 0;
        for (auto& b : bytes) {
            b = dense ? alphabet[random() % sizeof(alphabet)] : static_cast<std::uint8_t>(random());
        }
        runProbe(bytes.data(), bytes.data() + bytes.size());
    }
}

TEST(WeightProbeFuzz, CorpusFilesTruncatedAndShifted) {
    KELVARA_REQUIRE_CORPUS();
    // One generator serves the whole corpus, so adding or removing a file changes the cuts made in
    // the files after it.
    std::mt19937 random(20261217);
    for (const auto& path : kelvara::test::corpusRivFiles()) {
        SCOPED_TRACE(path.string());
        const std::vector<unsigned char> bytes = kelvara::test::readFileBytes(path);
        runProbe(bytes.data(), bytes.data() + bytes.size());
        // The emptiness test also keeps the modulo below from dividing by zero.
        for (int i = 0; i < 4 && !bytes.empty(); ++i) {
            const std::size_t cut = random() % bytes.size();
            runProbe(bytes.data(), bytes.data() + cut);
            // Since cut is below the size, this suffix has at least one byte. It starts at an
            // arbitrary place in the file, so the probe meets records without what came before
            // them.
            runProbe(bytes.data() + cut, bytes.data() + bytes.size());
        }
    }
}

} // namespace
