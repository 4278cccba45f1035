/*
 * Checks how focus regions and string candidates are turned into skeleton and animation sections.
 * Each region gives one section: its anchors come first as fields, then the candidates that lie
 * wholly inside the window and have a classification accepted for that kind of section. The
 * attributes summarise the local candidates before that filter, so their counts can be larger than
 * the number of fields. Candidates are built by hand, but their tier is asked from the real string
 * reader, so a change in its tiers shows up here as well.
 */
#include "rive_preview/rev/rev_semantic_candidate_reader.hpp"

#include <gtest/gtest.h>

#include <cstdio>

using namespace quorlin::rive_preview;

namespace {

// Builds a candidate with a one-byte length prefix at the offset and the text right behind it. Its
// end is therefore offset + 1 + length, the number the window tests below depend on. A key of 0 or
// more needs an offset of at least 1, since the key is placed one byte earlier.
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

// The end must not lie before the start, as the byte length is an unsigned difference. The
// candidate count is a fixed 7 so that a section copying it can be told from one counting its own
// local candidates.
RevFocusRegion region(std::uint64_t index, std::uint64_t start, std::uint64_t end,
                      std::vector<std::string> anchors = {}) {
    RevFocusRegion r;
    r.index = index;
    r.startOffset = start;
    r.endOffset = end;
    r.byteLength = end - start;
    // The count has to be taken before the anchors are moved into the region two lines below.
    r.anchorCount = anchors.size();
    r.candidateCount = 7;
    r.anchorValues = std::move(anchors);
    return r;
}

} // namespace

TEST(RevSemanticCandidateReader, NoRegionsNoSections) {
    const RevSemanticCandidateReader reader;
    // A candidate alone produces nothing, because sections are made per region.
    EXPECT_TRUE(reader.buildSkeletonSections({}, {candidate(1, "L-bone", "boneName")}).empty());
    EXPECT_TRUE(reader.buildAnimationSections({}, {}).empty());
}

TEST(RevSemanticCandidateReader, EmptyWindowStillWritesAnchors) {
    const RevSemanticCandidateReader reader;
    // The first region is 100 bytes wide, the second 9000. Neither has a candidate, which leaves
    // the width as the cause of the extra warning checked at the end.
    const auto sections =
        reader.buildSkeletonSections({region(3, 100, 200, {"L-bone", "R-bone"}), region(4, 1000, 10000)}, {});
    ASSERT_EQ(sections.size(), 2u);
    const RevSection& section = sections[0];
    EXPECT_EQ(section.name, "skeleton-candidate-3");
    EXPECT_EQ(section.title, "skeletonCandidateRegion");
    EXPECT_EQ(section.startOffset, 100u);
    EXPECT_EQ(section.endOffset, 200u);
    EXPECT_EQ(section.level, EvidenceLevel::probeOnly);
    ASSERT_EQ(section.fields.size(), 2u);
    EXPECT_EQ(section.fields[0].name, "skeletonAnchor");
    EXPECT_EQ(section.fields[0].value, "L-bone");
    // A region holds its anchors as plain strings without positions, and the field offset stays 0.
    EXPECT_EQ(section.fields[0].offset, 0u);
    EXPECT_EQ(section.fields[0].attributes, (RevAttributes{{"regionIndex", "3"}}));
    // The complete map is compared, so a new or renamed attribute fails here. With no local
    // candidates the ratios must come out as zero text and not as the result of a division by
    // zero.
    EXPECT_EQ(section.attributes, (RevAttributes{
                                      {"anchorCount", "2"},
                                      {"candidateCount", "7"},
                                      {"classificationCounts", ""},
                                      {"expectedSignalCount", "0"},
                                      {"localCandidateCount", "0"},
                                      {"localPatternCount", "0"},
                                      {"localPatternSummary", ""},
                                      {"noiseAuditWarningCount", "1"},
                                      {"noiseRatio", "0.000"},
                                      {"reason", "boneName or skeletonPartName anchor region"},
                                      {"regionIndex", "3"},
                                      {"relatedNameCount", "0"},
                                      {"signalRatio", "0.000"},
                                      {"source", "RevSemanticCandidateReader"},
                                      {"structuralRatio", "0.000"},
                                      {"subregionCount", "0"},
                                      {"subregionWarningCount", "0"},
                                      {"tierCounts", ""},
                                  }));
    // Wider than 8192 bytes: the wide-window warning too.
    EXPECT_EQ(sections[1].attributes.at("noiseAuditWarningCount"), "2");
}

TEST(RevSemanticCandidateReader, AnimationWindowAttributesAndRelatedNames) {
    const RevSemanticCandidateReader reader;
    const std::vector<RevStringCandidate> candidates = {
        candidate(90, "Idle", "animationOrStateName", 0x37),   // before the window
        candidate(100, "Timeline 1", "animationName", 0x37),
        candidate(120, "Timeline 2", "animationName", 0x37),
        candidate(140, "State Machine 1", "stateMachineName"),
        candidate(160, "Walk", "animationOrStateName"),
        candidate(180, "Timeline 3", "animationName", 0x37),
        candidate(192, "Run", "animationOrStateName"),         // ends at 196, one past the window
    };
    // The first window is 100 to 195. "Timeline 3" ends at 180 + 1 + 10 = 191 and counts; "Run"
    // ends at 192 + 1 + 3 = 196 and does not. That leaves five candidates.
    const auto sections = reader.buildAnimationSections({region(0, 100, 195, {"Timeline 1"}), region(1, 90, 96)},
                                                        candidates);
    ASSERT_EQ(sections.size(), 2u);
    EXPECT_EQ(sections[0].name, "animation-candidate-0");
    EXPECT_EQ(sections[1].name, "animation-candidate-1");
    EXPECT_EQ(sections[1].title, "animationCandidateRegion");

    const RevSection& section = sections[0];
    const RevAttributes& a = section.attributes;
    EXPECT_EQ(a.at("reason"), "animationName or animationOrStateName anchor region");
    EXPECT_EQ(a.at("localCandidateCount"), "5");
    EXPECT_EQ(a.at("tierCounts"), "signal:5");
    EXPECT_EQ(a.at("classificationCounts"), "animationName:3,animationOrStateName:1,stateMachineName:1");
    EXPECT_EQ(a.at("signalRatio"), "1.000");
    EXPECT_EQ(a.at("structuralRatio"), "0.000");
    EXPECT_EQ(a.at("noiseRatio"), "0.000");
    // Four and not five: the state machine name has the signal tier but is not among the classes
    // an animation section accepts.
    EXPECT_EQ(a.at("expectedSignalCount"), "4");
    EXPECT_EQ(a.at("noiseAuditWarningCount"), "0");
    EXPECT_EQ(a.at("localPatternCount"), "3");
    // Each entry reads classification, first property key in hex, and count. Candidates without a
    // key are grouped under key 0.
    EXPECT_EQ(a.at("localPatternSummary"), "animationName#37=3;animationOrStateName#0=1;stateMachineName#0=1");
    EXPECT_EQ(a.at("subregionCount"), "3");
    EXPECT_EQ(a.at("subregionWarningCount"), "0");
    EXPECT_EQ(a.at("relatedNameCount"), "4");

    // One anchor field, then the four accepted candidates: the state machine is not written.
    ASSERT_EQ(section.fields.size(), 5u);
    EXPECT_EQ(section.fields[0].name, "animationAnchor");
    const RevFieldCandidate& related = section.fields[1];
    EXPECT_EQ(related.name, "animationRelatedName");
    EXPECT_EQ(related.propertyKey, 0x37u);
    EXPECT_EQ(related.offset, 100u);
    EXPECT_EQ(related.value, "Timeline 1");
    // The byte length is that of the text alone, ten characters here, without the prefix.
    EXPECT_EQ(related.attributes, (RevAttributes{{"byteLength", "10"},
                                                 {"candidateTier", "signal"},
                                                 {"classification", "animationName"},
                                                 {"propertyKeyCandidateCount", "1"}}));
    // Behind the anchor the accepted candidates keep their input order: Timeline 1, Timeline 2,
    // Walk, Timeline 3. Walk is thus at index 3.
    EXPECT_EQ(section.fields[3].value, "Walk");
    EXPECT_EQ(section.fields[3].propertyKey, 0u);
    // The count of "0" is what tells a missing key from a real key with the value 0.
    EXPECT_EQ(section.fields[3].attributes.at("propertyKeyCandidateCount"), "0");
}

TEST(RevSemanticCandidateReader, RelatedNamesStopAt48) {
    const RevSemanticCandidateReader reader;
    std::vector<RevStringCandidate> candidates;
    for (int i = 0; i < 60; ++i) {
        candidates.push_back(candidate(100 + i * 10, "L-bone " + std::to_string(i), "boneName"));
    }
    // The region has no anchors and all 60 names lie inside it, so each field is a related name
    // and the limit alone decides the number.
    const auto sections = reader.buildSkeletonSections({region(0, 0, 2000)}, candidates);
    ASSERT_EQ(sections.size(), 1u);
    EXPECT_EQ(sections[0].fields.size(), 48u);
    EXPECT_EQ(sections[0].fields.back().value, "L-bone 47");
    EXPECT_EQ(sections[0].attributes.at("relatedNameCount"), "48");
    // The limit applies to the fields written, not to the local count, which still covers all 60.
    EXPECT_EQ(sections[0].attributes.at("localCandidateCount"), "60");
}

TEST(RevSemanticCandidateReader, WindowSelection) {
    const RevSemanticCandidateReader reader;
    // The input is deliberately out of order: the result must keep the order given and not sort by
    // offset.
    const std::vector<RevStringCandidate> candidates = {
        candidate(50, "abc", "nameOrText"),   // ends at 54
        candidate(10, "abcd", "nameOrText"),  // ends at 15
        candidate(52, "ab", "nameOrText"),    // ends at 55
    };
    // Both borders belong to the window. A start at 10 and an end at 54 are accepted, while the
    // end at 55 is one too far.
    const auto inside = reader.candidatesInWindow(candidates, 10, 54);
    ASSERT_EQ(inside.size(), 2u);
    EXPECT_EQ(inside[0].offset, 50u);
    EXPECT_EQ(inside[1].offset, 10u);
    EXPECT_TRUE(reader.accepted(candidate(0, "x", "boneName"), {"skeletonPartName", "boneName"}));
    EXPECT_FALSE(reader.accepted(candidate(0, "x", "boneName"), {"animationName"}));
    EXPECT_EQ(reader.firstPropertyKey(candidate(5, "x", "boneName", 12)), 12u);
}
