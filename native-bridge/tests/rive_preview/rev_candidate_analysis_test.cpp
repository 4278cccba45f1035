/*
 * Checks how string candidates found in a byte window are judged and grouped: an audit with ratios
 * and warnings, patterns by classification and property key, and runs split by distance and role.
 * The candidates are built by hand, but their tier comes from RevStringReader, so the expected
 * ratios and roles depend on that mapping as well. Warnings are compared as ordered lists of
 * codes, which makes their order part of the contract. Several cases sit directly on either side
 * of a limit, so a change from "greater" to "greater or equal" shows up here.
 */
#include "rive_preview/rev/rev_candidate_analysis.hpp"

#include <gtest/gtest.h>

#include <cstdio>

using namespace quorlin::rive_preview;

namespace {

// Models a name with a one-byte length prefix, so the candidate ends at offset + 1 + the size of
// its value. A negative key leaves the token list empty. With a key, offset must be at least 1,
// because the token is placed one byte before it.
RevStringCandidate candidate(std::uint64_t offset, const std::string& value, const std::string& classification,
                             int key = -1) {
    RevStringCandidate c;
    c.offset = offset;
    c.valueOffset = offset + 1;
    c.value = value;
    c.length = value.size();
    c.classification = classification;
    c.candidateTier = RevStringReader().candidateTier(classification);
    if (key >= 0) {
        char hex[24];
        std::snprintf(hex, sizeof hex, "%02x", key);
        c.propertyKeyCandidates.push_back({offset - 1, std::uint64_t(key), 1, hex});
    }
    return c;
}

std::vector<std::string> codes(const std::vector<RevCandidateWarning>& warnings) {
    std::vector<std::string> out;
    for (const auto& w : warnings) {
        out.push_back(w.code);
    }
    return out;
}

// The offset runs on through the three loops, so the candidates stay 20 bytes apart in the order
// signal, structural, noise. With values of four or five letters the space between two neighbours
// is at most 15 bytes, too little to split a run at a gap limit of 96.
std::vector<RevStringCandidate> mix(int signal, int structural, int noise) {
    std::vector<RevStringCandidate> out;
    std::uint64_t at = 10;
    for (int i = 0; i < signal; ++i, at += 20) {
        out.push_back(candidate(at, "Idle", "animationOrStateName"));
    }
    for (int i = 0; i < structural; ++i, at += 20) {
        out.push_back(candidate(at, "Group", "nameOrText"));
    }
    for (int i = 0; i < noise; ++i, at += 20) {
        out.push_back(candidate(at, "None", "builtinLayoutTerm"));
    }
    return out;
}

const std::vector<std::string> kAnimationClasses = {"animationName", "animationOrStateName"};

} // namespace

TEST(RevCandidateAnalysis, AuditOfEmptyWindow) {
    const RevCandidateAnalysis analysis;
    const RevNoiseAudit audit = analysis.noiseAudit({}, 0, 100, kAnimationClasses);
    EXPECT_EQ(audit.candidateCount, 0u);
    EXPECT_TRUE(audit.tierCounts.empty());
    EXPECT_TRUE(audit.classificationCounts.empty());
    // With no candidates the total is 0, so the ratios must be set to 0 rather than divided into
    // NaN.
    EXPECT_EQ(audit.signalRatio, 0.0);
    EXPECT_EQ(audit.noiseRatio, 0.0);
    EXPECT_EQ(audit.expectedSignalCount, 0u);
    ASSERT_EQ(audit.warnings.size(), 1u);
    EXPECT_EQ(audit.warnings[0].code, "emptyCandidateWindow");
    EXPECT_EQ(audit.warnings[0].severity, "medium");
    EXPECT_EQ(audit.warnings[0].message, "No name/key candidates were found in this focused window.");

    EXPECT_EQ(codes(analysis.noiseAudit({}, 0, 9000, kAnimationClasses).warnings),
              (std::vector<std::string>{"emptyCandidateWindow", "wideCandidateWindow"}));
    // The window 100 to 8292 is exactly 8192 bytes and not yet wide, while 9000 bytes is.
    EXPECT_EQ(codes(analysis.noiseAudit({}, 100, 8292, kAnimationClasses).warnings),
              (std::vector<std::string>{"emptyCandidateWindow"}));
    // An end before the start must not wrap around to a huge unsigned width, which would add the
    // wide warning.
    EXPECT_EQ(codes(analysis.noiseAudit({}, 9000, 0, kAnimationClasses).warnings),
              (std::vector<std::string>{"emptyCandidateWindow"}));
}

TEST(RevCandidateAnalysis, AuditWarningsAndRatios) {
    const RevCandidateAnalysis analysis;
    struct Case {
        int signal, structural, noise;
        std::vector<std::string> expected;
    };
    // Three structural to two signal candidates pass, four to two do not. With no signal at all,
    // the missing signal is reported and structural dominance is not, even though the structural
    // ratio is then 1.
    const std::vector<Case> cases = {
        {2, 3, 0, {}},
        {2, 4, 0, {"structuralDominatedWindow"}},
        {0, 3, 0, {"noSignalCandidates"}},
        {0, 0, 2, {"noSignalCandidates", "noiseTierPresent"}},
        {1, 0, 1, {"noiseTierPresent"}},
    };
    for (const Case& c : cases) {
        const auto audit = analysis.noiseAudit(mix(c.signal, c.structural, c.noise), 0, 100, kAnimationClasses);
        EXPECT_EQ(codes(audit.warnings), c.expected) << c.signal << "/" << c.structural << "/" << c.noise;
        const double total = c.signal + c.structural + c.noise;
        // Each ratio is a share of all candidates in the window. For 2 signal and 3 structural
        // that is 0.4 and 0.6.
        EXPECT_DOUBLE_EQ(audit.signalRatio, c.signal / total);
        EXPECT_DOUBLE_EQ(audit.structuralRatio, c.structural / total);
        EXPECT_DOUBLE_EQ(audit.noiseRatio, c.noise / total);
    }
    const auto high = analysis.noiseAudit(mix(0, 1, 0), 0, 10, kAnimationClasses);
    EXPECT_EQ(high.warnings[0].severity, "high");
    EXPECT_EQ(high.structuralRatio, 1.0);

    // Signal of classes the parser does not expect.
    const auto unexpected = analysis.noiseAudit({candidate(5, "L-bone", "boneName")}, 0, 10, kAnimationClasses);
    EXPECT_EQ(codes(unexpected.warnings), std::vector<std::string>{"unexpectedSignalClass"});
    // A class listed twice counts twice.
    const auto twice =
        analysis.noiseAudit(mix(3, 0, 0), 0, 10, {"animationOrStateName", "animationOrStateName"});
    // Three candidates match both list entries, 3 * 2 = 6, while the tier count stays at 3. The
    // expected count can therefore exceed the number of candidates.
    EXPECT_EQ(twice.expectedSignalCount, 6u);
    EXPECT_EQ(twice.tierCounts, (std::map<std::string, std::uint64_t>{{"signal", 3}}));
}

TEST(RevCandidateAnalysis, LocalPatterns) {
    const RevCandidateAnalysis analysis;
    std::vector<RevStringCandidate> twenty;
    // All twenty share one classification and key and so form one pattern, although they carry 15
    // different values. The count covers all 20, but values and offsets are each cut at 12. The
    // last offset kept is 10 + 11 * 10 = 120.
    for (int i = 0; i < 20; ++i) {
        twenty.push_back(candidate(10 + i * 10, "Name" + std::to_string(i % 15), "animationName", 0x37));
    }
    const auto one = analysis.localPatterns(twenty, 8);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].count, 20u);
    EXPECT_EQ(one[0].propertyKey, 0x37u);
    EXPECT_EQ(one[0].propertyKeyHex, "37");
    EXPECT_EQ(one[0].values.size(), 12u);
    EXPECT_EQ(one[0].offsets.size(), 12u);
    EXPECT_EQ(one[0].offsets[11], 120u);

    std::vector<RevStringCandidate> groups;
    for (int i = 0; i < 2; ++i) {
        groups.push_back(candidate(1000 + i, "a", "animationName", 1));
    }
    // Two groups of five tie on count. The one with key 2 is added first and has the lower key,
    // yet key 9 must lead, because ties are settled by classification and "animationName" sorts
    // before "animationOrStateName".
    for (int i = 0; i < 5; ++i) {
        groups.push_back(candidate(2000 + i, "b", "animationOrStateName", 2));
        groups.push_back(candidate(3000 + i, "c", "animationName", 9));
    }
    groups.push_back(candidate(4000, "d", "animationName"));
    const auto sorted = analysis.localPatterns(groups, 8);
    ASSERT_EQ(sorted.size(), 4u);
    EXPECT_EQ(sorted[0].classification, "animationName");
    EXPECT_EQ(sorted[0].propertyKey, 9u);
    EXPECT_EQ(sorted[1].classification, "animationOrStateName");
    EXPECT_EQ(sorted[2].count, 2u);
    EXPECT_EQ(sorted[3].propertyKey, 0u);  // no token: key 0, empty hex
    EXPECT_EQ(sorted[3].propertyKeyHex, "");
    // The second argument limits the number of patterns returned, not the candidates in a pattern.
    EXPECT_EQ(analysis.localPatterns(groups, 1).size(), 1u);
    EXPECT_TRUE(analysis.localPatterns({}, 8).empty());
}

TEST(RevCandidateAnalysis, SegmentRoles) {
    const RevCandidateAnalysis analysis;
    const std::vector<std::string> anchors = {"boneName"};
    const std::vector<std::string> semantic = {"skeletonPartName"};
    EXPECT_EQ(analysis.candidateSegmentRole(candidate(0, "x", "boneName"), anchors, semantic), "anchorNameRun");
    EXPECT_EQ(analysis.candidateSegmentRole(candidate(0, "x", "skeletonPartName"), anchors, semantic),
              "semanticNameRun");
    EXPECT_EQ(analysis.candidateSegmentRole(candidate(0, "x", "componentName"), anchors, semantic),
              "structuralNameRun");
    // This class is in neither list and still gets the semantic role, so the lists are not the
    // only way to reach it: the candidate's signal tier is enough.
    EXPECT_EQ(analysis.candidateSegmentRole(candidate(0, "x", "animationName"), anchors, semantic),
              "semanticNameRun");
    EXPECT_EQ(analysis.candidateSegmentRole(candidate(0, "x", "builtinLayoutTerm"), anchors, semantic),
              "noiseNameRun");
}

TEST(RevCandidateAnalysis, SubdivideByGapAndRole) {
    const RevCandidateAnalysis analysis;
    // First candidate ends at 10 + 1 + 4 = 15.
    const auto close = analysis.subdivideCandidateWindow(
        {candidate(10, "Idle", "animationOrStateName"), candidate(15 + 96, "Walk", "animationOrStateName")},
        kAnimationClasses, kAnimationClasses, 96, 8);
    ASSERT_EQ(close.size(), 1u);
    // The same classes are passed as anchor and semantic lists, so this also shows that the anchor
    // list wins.
    EXPECT_EQ(close[0].role, "anchorNameRun");
    EXPECT_EQ(close[0].startOffset, 10u);
    EXPECT_EQ(close[0].endOffset, 15u + 96 + 5);
    EXPECT_EQ(close[0].byteLength, 96u + 5 + 5);
    EXPECT_EQ(close[0].candidateCount, 2u);
    EXPECT_EQ(close[0].values, (std::vector<std::string>{"Idle", "Walk"}));

    // Out of order input is sorted first; 97 bytes apart splits.
    const auto split = analysis.subdivideCandidateWindow(
        {candidate(15 + 97, "Walk", "animationOrStateName"), candidate(10, "Idle", "animationOrStateName")},
        kAnimationClasses, kAnimationClasses, 96, 8);
    ASSERT_EQ(split.size(), 2u);
    EXPECT_EQ(split[0].startOffset, 10u);
    EXPECT_EQ(split[1].index, 1u);

    // Another role between two of one role splits them.
    const auto roles = analysis.subdivideCandidateWindow(
        {candidate(10, "Idle", "animationOrStateName"), candidate(20, "Grp", "nameOrText"),
         candidate(30, "Run", "animationOrStateName")},
        kAnimationClasses, kAnimationClasses, 96, 8);
    ASSERT_EQ(roles.size(), 3u);
    EXPECT_EQ(roles[1].role, "structuralNameRun");
    EXPECT_TRUE(analysis.subdivideCandidateWindow({}, kAnimationClasses, kAnimationClasses, 96, 8).empty());
}

TEST(RevCandidateAnalysis, RunWarnings) {
    const RevCandidateAnalysis analysis;
    // Seven structural candidates in one run are accepted and the eighth brings the warning. A
    // single noise candidate is already enough for its own.
    const auto seven = analysis.subdivideCandidateWindow(mix(0, 7, 0), kAnimationClasses, kAnimationClasses, 96, 8);
    ASSERT_EQ(seven.size(), 1u);
    EXPECT_TRUE(seven[0].warnings.empty());
    const auto eight = analysis.subdivideCandidateWindow(mix(0, 8, 0), kAnimationClasses, kAnimationClasses, 96, 8);
    EXPECT_EQ(codes(eight[0].warnings), std::vector<std::string>{"largeStructuralSubregion"});
    EXPECT_EQ(eight[0].warnings[0].message, "A large structural-name run may be unrelated editor/layer data.");
    const auto noise = analysis.subdivideCandidateWindow(mix(0, 0, 1), kAnimationClasses, kAnimationClasses, 96, 8);
    EXPECT_EQ(codes(noise[0].warnings), std::vector<std::string>{"noiseSubregion"});
    EXPECT_EQ(noise[0].tierCounts, (std::map<std::string, std::uint64_t>{{"noise", 1}}));
}

TEST(RevCandidateAnalysis, UniqueValues) {
    const RevCandidateAnalysis analysis;
    std::vector<RevStringCandidate> list;
    for (int i = 0; i < 20; ++i) {
        // Twenty entries cycle through three values. The result keeps the order of first
        // appearance, and the limit applies to distinct values rather than to entries read.
        list.push_back(candidate(i, std::string(1, char('a' + i % 3)), "nameOrText"));
    }
    EXPECT_EQ(analysis.uniqueValues(list, 8), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(analysis.uniqueValues(list, 2), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(analysis.uniqueValues({}, 8).empty());
}
