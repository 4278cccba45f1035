/*
 * Checks a two-way id map whose keys combine an id with its space. Each put updates both lookup
 * directions and appends a record to a log, so the map's size and the log's length can differ.
 * Calls that name no space use source on one side and output on the other.
 */
#include "rive_preview/model/id_map.hpp"

#include <gtest/gtest.h>

using namespace quorlin::rive_preview;

TEST(IdMap, RemappingReplacesValueAndLogsEveryCall) {
    IdMap map;
    EXPECT_TRUE(map.empty());
    map.put(5, 9, EvidenceLevel::inferred, "first");
    // The same pair again leaves size() at 1 but makes the log 2 long.
    map.put(5, 9, EvidenceLevel::verified, "second");
    EXPECT_EQ(map.size(), 1u);
    ASSERT_EQ(map.mappings().size(), 2u);
    EXPECT_EQ(map.mappings()[0].note, "first");
    EXPECT_EQ(map.mappings()[0].sourceSpace, ObjectIdSpace::source);
    EXPECT_EQ(map.mappings()[0].outputSpace, ObjectIdSpace::output);
    EXPECT_EQ(map.mappings()[1].evidenceLevel, EvidenceLevel::verified);

    std::uint64_t out = 0;
    ASSERT_TRUE(map.get(5, out));
    EXPECT_EQ(out, 9u);

    // The short form logs level verified and an empty note.
    map.put(5, 10);
    ASSERT_TRUE(map.get(5, out));
    EXPECT_EQ(out, 10u);
    EXPECT_EQ(map.mappings().back().evidenceLevel, EvidenceLevel::verified);
    EXPECT_EQ(map.mappings().back().note, "");
    // The reverse direction keeps the older output key as it was.
    std::uint64_t source = 0;
    ASSERT_TRUE(map.getSource(9, source));
    EXPECT_EQ(source, 5u);
    ASSERT_TRUE(map.getSource(10, source));
    EXPECT_EQ(source, 5u);
    // Output ids 9 and 10 both lead back to 5, yet the size stays 1 because it counts source keys.
    EXPECT_EQ(map.size(), 1u);
}

TEST(IdMap, SpacesKeepKeysApart) {
    IdMap map;
    map.put(1, 2);
    // A marker value: a failed lookup must leave it alone.
    std::uint64_t out = 77;
    EXPECT_FALSE(map.get(ObjectIdSpace::template_, 1, out));
    EXPECT_EQ(out, 77u);
    EXPECT_TRUE(map.containsSource(1));
    EXPECT_FALSE(map.containsSource(ObjectIdSpace::output, 1));
    EXPECT_TRUE(map.containsOutput(2));
    EXPECT_FALSE(map.containsOutput(ObjectIdSpace::source, 2));
    EXPECT_FALSE(map.getSource(ObjectIdSpace::template_, 2, out));

    // Id 1 in the template_ space is a separate key: it leads to 3, while id 1 in the source space
    // still leads to 2.
    map.put(ObjectIdSpace::template_, 1, ObjectIdSpace::template_, 3, EvidenceLevel::probeOnly, "t");
    ASSERT_TRUE(map.get(ObjectIdSpace::template_, 1, out));
    EXPECT_EQ(out, 3u);
    ASSERT_TRUE(map.get(1, out));
    EXPECT_EQ(out, 2u);
    ASSERT_TRUE(map.getSource(ObjectIdSpace::template_, 3, out));
    EXPECT_EQ(out, 1u);
    EXPECT_EQ(map.size(), 2u);
}
