/*
 * Runs the whole weight probe on small byte buffers and on corpus files, and checks its summary,
 * its diagnostics and the profile lines it prints to stderr. Tests build bytes with the fixture
 * builder, pass them to analyze, which makes a new probe each time, and compare exact codes and
 * message texts. Environment variables steer profiling and sample limits, so the tests that depend
 * on them set them through ScopedEnv, which puts the old value back at scope end. A change to a
 * message, to the field order or to a phase label has to be made here as well.
 */
#include "rive_preview/probes/weight/rev_weight_probe.hpp"

#include "rive_preview/rev_weight_probe_fixture.hpp"
#include "support/corpus.hpp"
#include "support/diagnostic_codes.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

namespace {

using namespace quorlin::rive_preview;
using kelvara::test::codesOf;
using kelvara::test::WeightProbeBytesBuilder;

// Sets an environment variable for one scope and restores it afterwards.
class ScopedEnv {
public:
    // A null value removes the variable, which differs from setting it to an empty string. The
    // name pointer is kept without a copy, so it must outlive the object; the callers pass string
    // literals.
    ScopedEnv(const char* name, const char* value) : m_name(name) {
        if (const char* old = std::getenv(name)) {
            // Copied into a string because the buffer getenv returns may change once the variable
            // is set again.
            m_old = old;
        }
        if (value == nullptr) {
            unsetenv(name);
        } else {
            setenv(name, value, 1);
        }
    }
    ~ScopedEnv() {
        // An empty m_old means the variable did not exist before, so it is removed and not set to
        // an empty text.
        if (m_old) {
            setenv(m_name, m_old->c_str(), 1);
        } else {
            unsetenv(m_name);
        }
    }
    // A copy would restore the variable a second time, at the end of its own scope.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

RevWeightProbeSummary analyze(const std::vector<std::uint8_t>& bytes, Diagnostics& diagnostics) {
    return RevWeightProbe().analyze(bytes, diagnostics);
}

// Keeps the text between the prefix and the equals sign, in printing order, and ignores other
// stderr lines. The measured time varies from run to run, so only its ms ending is checked.
std::vector<std::string> profileLabels(const std::string& stderrText) {
    std::vector<std::string> labels;
    std::istringstream lines(stderrText);
    std::string line;
    const std::string prefix = "quorlin-rev-weight-profile ";
    while (std::getline(lines, line)) {
        if (line.compare(0, prefix.size(), prefix) == 0) {
            const std::size_t eq = line.find('=');
            EXPECT_EQ(line.substr(line.size() - 2), "ms") << line;
            labels.push_back(line.substr(prefix.size(), eq - prefix.size()));
        }
    }
    return labels;
}

TEST(RevWeightProbe, EmptyInputKeepsEveryDefault) {
    ScopedEnv profile("KELVARA_DEEP_INSPECT_PROFILE", nullptr);
    Diagnostics diagnostics;
    const RevWeightProbeSummary summary = analyze({}, diagnostics);
    EXPECT_TRUE(diagnostics.entries().empty());
    std::size_t visited = 0;
    visitRevWeightProbeSummaryFields(summary, [&visited](const char* key, const auto& field) {
        using Field = std::decay_t<decltype(field)>;
        // Numbers and flags are compared with their zero value, strings and lists are tested with
        // empty(). The branch has to be constexpr because arithmetic types have no such member,
        // and the visitor is instantiated for every field type.
        if constexpr (std::is_arithmetic_v<Field>) {
            EXPECT_EQ(field, Field{}) << key;
        } else {
            EXPECT_TRUE(field.empty()) << key;
        }
        ++visited;
    });
    // Without this count the loop would also pass if the visitor skipped fields. A field added to
    // the visitor must raise it here and in the key list test.
    EXPECT_EQ(visited, 170u);
}

TEST(RevWeightProbe, KeyListFollowsTheFieldOrder) {
    const std::vector<const char*>& keys = revWeightProbeSummaryKeys();
    ASSERT_EQ(keys.size(), 170u);
    EXPECT_STREQ(keys.front(), "revRawVertexXyClusters");
    EXPECT_STREQ(keys[42], "defaultOnlyWeight");
    EXPECT_STREQ(keys[43], "explicitWeight");
    EXPECT_STREQ(keys.back(), "weightItems");
    // A set drops repeats, so equal sizes prove that no key occurs twice.
    EXPECT_EQ(std::set<std::string>(keys.begin(), keys.end()).size(), keys.size());
    RevWeightProbeSummary summary;
    std::size_t i = 0;
    // Walks the visitor and the key list in step, so a field moved in only one of them fails at
    // the first place where they differ.
    visitRevWeightProbeSummaryFields(summary, [&](const char* key, const auto&) { EXPECT_STREQ(key, keys[i++]); });
}

TEST(RevWeightProbe, ProfileLinesOnlyForExactlyOne) {
    // The labels come out even for empty input, since each phase still runs. The dotted sub-phases
    // print before meshChildListInference itself, whose line follows when the whole phase is done.
    const std::vector<std::string> expected = {
        "rawFieldHits", "rawFieldClusters", "componentShellScan", "componentShellAllSummary",
        "componentShellAllOwnerLists", "componentShellObjectSummary", "componentShellTypedOwnerLists",
        "legacyGeometryObjectScan", "rawWeightClusterClassify", "meshChildListInference.namedMeshScan",
        "meshChildListInference.anyMeshOwnerChain", "meshChildListInference.unnamedScan",
        "meshChildListInference.unnamedResolve", "meshChildListInference.explicitWeightScan",
        "meshChildListInference", "componentShellBoneCandidates", "totalBeforeDiagnostics"};
    {
        ScopedEnv profile("KELVARA_DEEP_INSPECT_PROFILE", "1");
        Diagnostics diagnostics;
        testing::internal::CaptureStderr();
        analyze({}, diagnostics);
        EXPECT_EQ(profileLabels(testing::internal::GetCapturedStderr()), expected);
    }
    // Only the exact text 1 turns profiling on; a longer text that starts with 1, such as 11 or 1
    // with a space, leaves it off.
    for (const char* value : {"11", "1 ", "yes", "", "0"}) {
        ScopedEnv profile("KELVARA_DEEP_INSPECT_PROFILE", value);
        Diagnostics diagnostics;
        testing::internal::CaptureStderr();
        analyze({0x01, 0x02}, diagnostics);
        EXPECT_TRUE(profileLabels(testing::internal::GetCapturedStderr()).empty()) << "'" << value << "'";
    }
}

TEST(RevWeightProbe, EnvironmentLimitConversion) {
    const char* name = "QUORLIN_DEEP_INSPECT_CANDIDATE_ENTRY_ID_SAMPLE_LIMIT";
    struct Case {
        const char* value;
        std::uint64_t expected;
    };
    // The results match strtoull parsing: leading blanks and a plus sign are accepted and reading
    // stops at the first non-digit, so 12abc gives 12. Zero and texts without a number give the
    // default 24. Larger results are cut to 4096, which also catches -1, since it wraps to a huge
    // unsigned value, and numbers too long for 64 bits.
    for (const Case c : {Case{nullptr, 24}, Case{"", 24}, Case{"0", 24}, Case{"abc", 24}, Case{"12abc", 12},
                         Case{"  7", 7}, Case{"+5", 5}, Case{"4095", 4095}, Case{"4096", 4096}, Case{"5000", 4096},
                         Case{"-1", 4096}, Case{"99999999999999999999999", 4096}}) {
        ScopedEnv limit(name, c.value);
        EXPECT_EQ(weight_probe::readRevWeightProbeLimit(name, 24), c.expected) << (c.value ? c.value : "(unset)");
    }
}

TEST(RevWeightProbe, LimitsAreReadOnEveryRun) {
    WeightProbeBytesBuilder b;
    // The child list has tag 0x10 and a count of 3, followed by three pairs that name the owners
    // 10, 11 and 12.
    b.fill(2).header(0x6D, 6, 40).raw({0x06, 0x03, 0x10, 3, 1, 10, 1, 11, 1, 12, 0x06, 0x02, 0x01, 0x02});
    b.name("Mesh").fill(2);
    Diagnostics diagnostics;
    {
        ScopedEnv limit("QUORLIN_DEEP_INSPECT_CANDIDATE_ENTRY_ID_SAMPLE_LIMIT", "2");
        // The limit of 2 cuts the three owner ids. The second run, in the same process and without
        // the variable, must return all three, so the limit cannot be kept from the first run.
        EXPECT_EQ(analyze(b.bytes(), diagnostics).candidateWeightLists.at(0).entryOwnerIds.size(), 2u);
    }
    ScopedEnv limit("QUORLIN_DEEP_INSPECT_CANDIDATE_ENTRY_ID_SAMPLE_LIMIT", nullptr);
    EXPECT_EQ(analyze(b.bytes(), diagnostics).candidateWeightLists.at(0).entryOwnerIds.size(), 3u);
}

// Writes one float field per key, then 80 filler bytes that keep the next call's fields out of
// this cluster.
WeightProbeBytesBuilder& skinCluster(WeightProbeBytesBuilder& b, std::initializer_list<int> keys) {
    for (const int key : keys) {
        b.floatField(key, 1.0f);
    }
    return b.fill(80);
}

TEST(RevWeightProbe, SkinDiagnosticGates) {
    WeightProbeBytesBuilder two;
    skinCluster(skinCluster(two.fill(1), {104, 105, 108, 109}), {104, 105, 108, 109});
    Diagnostics twoDiagnostics;
    const RevWeightProbeSummary s = analyze(two.bytes(), twoDiagnostics);
    EXPECT_EQ(s.revRawSkinMatrixClusters, 2u);
    EXPECT_EQ(s.revSkinTranslationPairClusters, 2u);
    // Both clusters hold all four keys, so each counts as a matrix and as a translation pair. With
    // equal counts only the matrix diagnostic is given.
    EXPECT_EQ(codesOf(twoDiagnostics), (std::vector<std::string>{"deep_inspect.rev_raw_skin_matrix_clusters"}));
    EXPECT_EQ(twoDiagnostics.entries()[0].message, "rev raw field scan found 2 Skin matrix-like field clusters");

    WeightProbeBytesBuilder three = two;
    // A third cluster with just 108 and 109 adds a pair without the other matrix keys, and that
    // brings the second diagnostic. It goes into a copy, so the first buffer stays as it was.
    skinCluster(three, {108, 109});
    Diagnostics threeDiagnostics;
    analyze(three.bytes(), threeDiagnostics);
    EXPECT_EQ(codesOf(threeDiagnostics), (std::vector<std::string>{"deep_inspect.rev_raw_skin_matrix_clusters",
                                                                  "deep_inspect.rev_raw_skin_translation_pair_clusters"}));
}

TEST(RevWeightProbe, IndexHitsAloneGiveTheProbeOnlyWarning) {
    WeightProbeBytesBuilder b;
    // Key 0x67, length 1, value 2 is a complete index field with no values field beside it. That
    // one hit is enough for the warning, although no paired cluster exists.
    b.fill(2).raw({0x67, 1, 2}).fill(2);
    Diagnostics diagnostics;
    const RevWeightProbeSummary s = analyze(b.bytes(), diagnostics);
    EXPECT_EQ(s.revWeightValueFieldCandidates, 0u);
    EXPECT_EQ(s.revRawWeightPairedFieldClusters, 0u);
    ASSERT_EQ(diagnostics.entries().size(), 1u);
    const Diagnostic& d = diagnostics.entries()[0];
    EXPECT_EQ(d.severity, DiagnosticSeverity::warning);
    EXPECT_EQ(d.code, "deep_inspect.rev_raw_weight_fields_probe_only");
    EXPECT_EQ(d.message,
              "rev raw field scan found 0 Weight.values-like field candidates (0 decode as length-coded uint "
              "payloads) and 1 Weight.indices-like field candidates (1 decode as length-coded uint payloads); "
              "explicit Weight fields are evidence only, default-only Weight objects come from Mesh child-list "
              "inference");
}

TEST(RevWeightProbe, MeshListDiagnostics) {
    WeightProbeBytesBuilder b;
    b.fill(2).header(0x6D, 6, 40).raw({0x06, 0x03, 0x37, 2, 1, 10, 1, 11, 0x06, 0x02, 0x01, 0x02}).name("Mesh");
    b.fill(200); // a later name looks back 180 bytes and would find the first list again
    b.header(0x6D, 6, 41).raw({0x06, 0x03, 0x10, 3, 1, 10, 1, 11, 1, 12, 0x06, 0x02, 0x01, 0x02}).name("Mesh").fill(2);
    Diagnostics diagnostics;
    analyze(b.bytes(), diagnostics);
    ASSERT_EQ(codesOf(diagnostics), (std::vector<std::string>{"deep_inspect.rev_mesh_child_list_weight_inference",
                                                             "deep_inspect.rev_mesh_child_list_candidate_items"}));
    EXPECT_EQ(diagnostics.entries()[0].message,
              "rev Mesh child-list scan found 2 Mesh child lists and inferred 2 Weight objects from skinned Mesh "
              "vertex counts; 2 Weight objects have parsed Vertex owner entries; 0 are explicit Weight objects and "
              "2 are default-only inferred Weight objects");
    // Two entries under tag 0x37 and three under 0x10 make five candidates, and only the two under
    // 0x37 are promoted. Each tag shows lists before entries, in ascending tag order.
    EXPECT_EQ(diagnostics.entries()[1].message,
              "rev Mesh child-list candidate scan found 2 complete child lists and 5 candidate Weight entries; only "
              "2 are promoted because their skinned ownership tags are currently verified; tags=0x10:1/3,0x37:1/2");
}

TEST(RevWeightProbe, PairedClusterDiagnostic) {
    WeightProbeBytesBuilder b;
    // The two fields touch, so they form one paired cluster. No name surrounds them, which leaves
    // the other counts in the second message at zero.
    b.fill(2).raw({0x66, 1, 1, 0x67, 1, 1}).fill(2);
    Diagnostics diagnostics;
    analyze(b.bytes(), diagnostics);
    ASSERT_EQ(codesOf(diagnostics), (std::vector<std::string>{"deep_inspect.rev_raw_weight_fields_probe_only",
                                                             "deep_inspect.rev_raw_weight_component_clusters"}));
    EXPECT_EQ(diagnostics.entries()[1].message,
              "rev raw field scan grouped 1 paired Weight.values/indices clusters and 0 compact Component shell "
              "objects; 0 sit after Component-like name fields, 0 are Component-like but not legacy geometry, 0 have "
              "a compact Component shell header and 0 have a nearby post-Weight relation-like field; 0 look like "
              "legacy Component geometry clusters. These clusters prove local field boundaries, not Vertex "
              "ownership.");
}

// Relations that must hold for any input, each decoded count being at most the count it is drawn
// from. The last two are upper limits on how many lists and items a summary keeps.
void expectRelations(const RevWeightProbeSummary& s) {
    EXPECT_EQ(s.revRawWeightComponentShellDefaultObjects,
              s.revRawWeightComponentShellAllObjects - s.revRawWeightComponentShellObjects);
    EXPECT_LE(s.revDecodedWeightValueFields, s.revWeightValueFieldCandidates);
    EXPECT_LE(s.revDecodedShortWeightIndexTwoFields, s.revDecodedShortWeightIndexFields);
    EXPECT_LE(s.revDecodedShortWeightIndexFields, s.revDecodedWeightIndexFields);
    EXPECT_LE(s.revDecodedWeightIndexFields, s.revWeightIndexFieldCandidates);
    EXPECT_EQ(s.revRawWeightComponentLikeClusters,
              s.revRawWeightComponentNonLegacyClusters + s.revRawWeightLegacyGeometryClusters);
    EXPECT_LE(s.candidateWeightLists.size(), 256u);
    EXPECT_LE(s.weightItems.size(), 4096u);
}

TEST(RevWeightProbe, CorpusFilesRunThroughAndKeepTheRelations) {
    KELVARA_REQUIRE_CORPUS();
    for (const auto& path : kelvara::test::corpusRivFiles()) {
        const std::vector<unsigned char> bytes = kelvara::test::readFileBytes(path);
        Diagnostics diagnostics;
        const RevWeightProbeSummary s = analyze(bytes, diagnostics);
        // Adds the file's path to failures reported from here to the end of this loop step.
        SCOPED_TRACE(path.string());
        expectRelations(s);
        for (const Diagnostic& d : diagnostics.entries()) {
            EXPECT_NE(d.severity, DiagnosticSeverity::error);
        }
    }
}

} // namespace
