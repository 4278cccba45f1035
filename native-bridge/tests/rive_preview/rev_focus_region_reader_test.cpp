/*
 * Checks how anchor names are widened into byte regions, merged when close, given a role and
 * filled with the candidates and resources around them. The regions helper fixes the distances at
 * 192 bytes before an anchor, 384 after its end and a merge gap of 64, and the numbers below
 * follow from these. Finished regions then go to buildSection, which turns them into report
 * fields. Many cases come in pairs one byte apart to pin which bounds are inclusive.
 */
#include "rive_preview/rev/rev_focus_region_reader.hpp"

#include <gtest/gtest.h>

using namespace quorlin::rive_preview;

namespace {

// The value follows a one-byte length, so a candidate ends at offset + 1 + the size of its value.
// The window sizes below rest on this.
RevStringCandidate candidate(std::uint64_t offset, const std::string& value, const std::string& classification) {
    RevStringCandidate c;
    c.offset = offset;
    c.valueOffset = offset + 1;
    c.value = value;
    c.length = value.size();
    c.classification = classification;
    c.candidateTier = RevStringReader().candidateTier(classification);
    return c;
}

std::vector<RevFocusRegion> regions(const std::vector<RevStringCandidate>& candidates, std::uint64_t fileSize,
                                    const std::vector<RevResourceBlock>& blocks = {}) {
    return RevFocusRegionReader().buildFocusRegions(candidates, blocks, fileSize, 192, 384, 64);
}

} // namespace

TEST(RevFocusRegionReader, NoAnchorsNoRegions) {
    const RevFocusRegionReader reader;
    // A plain name is a candidate but not an anchor, and without an anchor no region is opened.
    // The section is still built, with a count of "0" and no fields.
    const auto none = regions({candidate(10, "Group", "nameOrText")}, 1000);
    EXPECT_TRUE(none.empty());
    const RevSection section = reader.buildSection(none);
    EXPECT_EQ(section.name, "focus-regions");
    EXPECT_EQ(section.title, "focusCandidateRegions");
    EXPECT_EQ(section.attributes,
              (RevAttributes{{"regionCount", "0"}, {"source", "RevFocusRegionReader.buildFocusRegions"}}));
    EXPECT_TRUE(section.fields.empty());
}

TEST(RevFocusRegionReader, OneAnchorWindow) {
    RevStringCandidate anchor = candidate(100, "0123456789", "boneName");
    const auto result = regions({anchor}, 1000);
    ASSERT_EQ(result.size(), 1u);
    const RevFocusRegion& region = result[0];
    EXPECT_EQ(region.index, 0u);
    // 100 - 192 would be negative, so the unsigned start is held at 0. The end is 100 + 1 + 10 +
    // 384 = 495.
    EXPECT_EQ(region.startOffset, 0u);
    EXPECT_EQ(region.endOffset, 495u);
    EXPECT_EQ(region.byteLength, 495u);
    EXPECT_EQ(region.anchorCount, 1u);
    EXPECT_EQ(region.candidateCount, 1u);
    EXPECT_EQ(region.role, "skeletonRegion");
    EXPECT_EQ(region.anchorValues, std::vector<std::string>{"0123456789"});

    // The end is cut at the file size.
    const auto clipped = regions({anchor}, 300);
    ASSERT_EQ(clipped.size(), 1u);
    EXPECT_EQ(clipped[0].endOffset, 300u);
    EXPECT_EQ(clipped[0].byteLength, 300u);

    // A start further in is measured from the prefix.
    const auto later = regions({candidate(1000, "Idle", "animationOrStateName")}, 5000);
    EXPECT_EQ(later[0].startOffset, 808u);
    EXPECT_EQ(later[0].endOffset, 1389u);
}

TEST(RevFocusRegionReader, MergeGap) {
    // Window ends: 1000 + 1 + 4 + 384 = 1389; the next window starts 192 before its anchor.
    const auto a = candidate(1000, "Idle", "animationOrStateName");
    // The second anchor is at 1645 and its window starts at 1453, exactly 64 after 1389, which
    // still merges. One byte further, below, gives two regions.
    const auto joined = regions({a, candidate(1389 + 64 + 192, "Walk", "animationOrStateName")}, 100000);
    ASSERT_EQ(joined.size(), 1u);
    EXPECT_EQ(joined[0].anchorCount, 2u);
    const auto split = regions({a, candidate(1389 + 65 + 192, "Walk", "animationOrStateName")}, 100000);
    ASSERT_EQ(split.size(), 2u);
    EXPECT_EQ(split[0].index, 0u);
    EXPECT_EQ(split[1].index, 1u);
    EXPECT_EQ(split[1].startOffset, 1389u + 65u);

    // Windows are sorted by start, and a window inside the current one keeps its end.
    const auto inner = regions({candidate(1600, "Run", "animationOrStateName"), a,
                                candidate(1001, "Jo", "animationOrStateName")},
                               100000);
    ASSERT_EQ(inner.size(), 1u);
    EXPECT_EQ(inner[0].anchorCount, 3u);
    EXPECT_EQ(inner[0].endOffset, 1600u + 1 + 3 + 384);
    EXPECT_EQ(inner[0].anchorValues, (std::vector<std::string>{"Idle", "Jo", "Run"}));
    // The second window ends at 1388. Taking its end instead of the larger one would shrink the
    // region by a byte.
    const auto nested = regions({a, candidate(1001, "Jo", "animationOrStateName")}, 100000);
    EXPECT_EQ(nested[0].endOffset, 1389u);
}

TEST(RevFocusRegionReader, Roles) {
    const RevFocusRegionReader reader;
    // The role goes by a fixed priority and not by the highest count: one bone name outweighs two
    // animation names, and a state machine outweighs an animation. A class listed with count 0 is
    // treated as absent, as the last case shows.
    EXPECT_EQ(reader.suggestFocusRole({{"animationName", 2}, {"boneName", 1}}), "skeletonRegion");
    EXPECT_EQ(reader.suggestFocusRole({{"stateMachineName", 1}, {"animationName", 1}}), "stateMachineRegion");
    EXPECT_EQ(reader.suggestFocusRole({{"animationOrStateName", 1}}), "animationRegion");
    EXPECT_EQ(reader.suggestFocusRole({{"componentName", 4}}), "nameRegion");
    EXPECT_EQ(reader.suggestFocusRole({{"boneName", 0}, {"animationName", 1}}), "animationRegion");

    // The caller's list decides what is an anchor here, so a component name opens a region.
    // isFocusCandidate does not consult that list and still rejects the same class.
    const auto named = reader.buildFocusRegionsForClassifications({candidate(10, "ComponentA", "componentName")}, {},
                                                                  {"componentName"}, 1000, 192, 384, 64);
    ASSERT_EQ(named.size(), 1u);
    EXPECT_EQ(named[0].role, "nameRegion");
    EXPECT_TRUE(reader.isFocusCandidate(candidate(0, "x", "animationName")));
    EXPECT_FALSE(reader.isFocusCandidate(candidate(0, "x", "componentName")));
}

TEST(RevFocusRegionReader, ContainedCandidatesAndCounts) {
    const auto anchor = candidate(1000, "Idle", "animationOrStateName");  // region [808, 1389)
    // A candidate must lie wholly inside the region. Starting at 808 is inside, and 1380 + 1 + 8 =
    // 1389 just fits, while one byte later ends at 1390 and is left out.
    const std::vector<RevStringCandidate> all = {
        candidate(700, "Before", "nameOrText"),
        candidate(808, "Start", "nameOrText"),
        anchor,
        candidate(1380, "Ends1388", "nameOrText"),  // ends at 1389
        candidate(1381, "Ends1390", "nameOrText"),  // ends past the region
    };
    const auto result = regions(all, 100000);
    ASSERT_EQ(result.size(), 1u);
    EXPECT_EQ(result[0].candidateCount, 3u);
    EXPECT_EQ(result[0].candidateValues, (std::vector<std::string>{"Start", "Idle", "Ends1388"}));
    EXPECT_EQ(result[0].candidateClassificationCounts,
              (std::map<std::string, std::uint64_t>{{"animationOrStateName", 1}, {"nameOrText", 2}}));
    EXPECT_EQ(result[0].anchorClassificationCounts,
              (std::map<std::string, std::uint64_t>{{"animationOrStateName", 1}}));

    // Out-of-order input gives the same counts through the plain pass.
    std::vector<RevStringCandidate> shuffled = {all[4], all[2], all[0], all[3], all[1]};
    const auto unsorted = regions(shuffled, 100000);
    EXPECT_EQ(unsorted[0].candidateCount, 3u);
    EXPECT_EQ(unsorted[0].candidateValues, (std::vector<std::string>{"Idle", "Ends1388", "Start"}));
}

TEST(RevFocusRegionReader, NearbyResources) {
    const auto anchor = candidate(1000, "Idle", "animationOrStateName");  // region [808, 1389)
    // Distance is taken from a block's start to the nearer edge of the region, up to and including
    // 512. Hence 808 - 296 = 512 is near and 808 - 208 = 600 is not, and after the region 512 is
    // near and 513 is not.
    const std::vector<RevResourceBlock> blocks = {
        {208, "png", 100000, true, ""},  // starts 600 before: not near however long
        {296, "png", 0, false, ""},      // 512 before: near
        {1389 + 512, "svg", 11, true, ""},
        {1389 + 513, "svg", 11, true, ""},
    };
    const auto result = regions({anchor}, 100000, blocks);
    ASSERT_EQ(result.size(), 1u);
    ASSERT_EQ(result[0].nearbyResources.size(), 2u);
    EXPECT_EQ(result[0].nearbyResources[0].offset, 296u);
    EXPECT_EQ(result[0].nearbyResources[1].offset, 1389u + 512u);

    const RevSection section = RevFocusRegionReader().buildSection(result);
    ASSERT_EQ(section.fields.size(), 1u);
    const RevFieldCandidate& field = section.fields[0];
    EXPECT_EQ(field.name, "focusRegion");
    EXPECT_EQ(field.offset, 808u);
    EXPECT_EQ(field.value, "animationRegion");
    // The whole map is compared, so an added or missing attribute fails the test. Numbers are
    // stored as decimal text, for example 1389 - 808 as "581".
    EXPECT_EQ(field.attributes, (RevAttributes{{"anchorCount", "1"},
                                               {"byteLength", "581"},
                                               {"candidateCount", "1"},
                                               {"endOffset", "1389"},
                                               {"index", "0"},
                                               {"nearbyResourceCount", "2"},
                                               {"startOffset", "808"}}));
}

TEST(RevFocusRegionReader, UniqueValueLimits) {
    const RevFocusRegionReader reader;
    std::vector<RevStringCandidate> same;
    std::vector<RevStringCandidate> distinct;
    // The anchors are 10 bytes apart, so their windows overlap and merge into one region, and
    // index 0 holds all of them.
    for (int i = 0; i < 30; ++i) {
        if (i < 20) {
            same.push_back(candidate(100 + i * 10, "Idle", "animationOrStateName"));
        }
        distinct.push_back(candidate(100 + i * 10, "Anim" + std::to_string(i), "animationOrStateName"));
    }
    EXPECT_EQ(regions(same, 100000)[0].anchorValues, std::vector<std::string>{"Idle"});
    const auto sixteen = regions(distinct, 100000)[0].anchorValues;
    // Thirty distinct names are cut to the first 16, while twenty equal ones above collapse into
    // one.
    ASSERT_EQ(sixteen.size(), 16u);
    EXPECT_EQ(sixteen.front(), "Anim0");
    EXPECT_EQ(sixteen.back(), "Anim15");
    // A limit of 0 still returns one value when there is any input, so it does not mean "none".
    EXPECT_EQ(reader.uniqueValues(distinct, 0).size(), 1u);
    EXPECT_TRUE(reader.uniqueValues({}, 0).empty());
}
