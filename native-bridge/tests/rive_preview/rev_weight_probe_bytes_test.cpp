/*
 * Pins the low-level readers and text formatters of the weight probe with literal inputs and exact
 * expected results. The varint decoders are tried first, at the edges where a buffer ends or 64
 * bits overflow, then the decoders that must use up a given length exactly. The formatter tests
 * fix order, separators and the point where a list is cut to "...". The last test reads weights
 * and bone slots out of packed integers.
 */
#include "rive_preview/probes/weight/rev_weight_probe_bytes.hpp"

#include "rive_preview/probes/weight/rev_weight_probe_records.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace quorlin::rive_preview::weight_probe;

TEST(RevWeightProbeBytes, DecodeStopsAtBufferEndAndTenthByte) {
    std::uint64_t value = 0;
    // The odd start value shows that a failed decode leaves next untouched.
    std::uint64_t next = 77;
    EXPECT_FALSE(decodeUVarIntAt({0x05, 0x80, 0x80}, 1, value, next));
    EXPECT_EQ(next, 77u);
    EXPECT_FALSE(decodeUVarIntAt({0x05}, 1, value, next));
    EXPECT_FALSE(decodeUVarIntAt({}, 0, value, next));

    // Nine 0xFF bytes give 63 one-bits and the tenth byte adds the last, so the value is
    // UINT64_MAX.
    std::vector<std::uint8_t> full(9, 0xFF);
    full.push_back(0x01);
    ASSERT_TRUE(decodeUVarIntAt(full, 0, value, next));
    EXPECT_EQ(value, UINT64_MAX);
    EXPECT_EQ(next, 10u);
    // A tenth byte that asks for another is refused, even though the 0x00 after it would end the
    // varint.
    full.back() = 0x81;
    full.push_back(0x00);
    EXPECT_FALSE(decodeUVarIntAt(full, 0, value, next));
}

TEST(RevWeightProbeBytes, ExactDecoders) {
    std::uint64_t value = 0;
    // 0x05 already ends the varint, so one of the two bytes would stay unread and the decode
    // fails. With 0x85 the result is 5 + (6 << 7) = 773.
    EXPECT_FALSE(decodeUVarBytesExactly({0x05, 0x06}, 0, 2, value));
    ASSERT_TRUE(decodeUVarBytesExactly({0x85, 0x06}, 0, 2, value));
    EXPECT_EQ(value, 773u);
    EXPECT_FALSE(decodeUVarBytesExactly({0x85, 0x06}, 0, 0, value));
    EXPECT_FALSE(decodeUVarBytesExactly({0x85, 0x06}, 1, 2, value)); // past the end
    EXPECT_FALSE(decodeUVarBytesExactly({0x85}, 0, 1, value));      // runs off the end

    // Read as a plain varint these bytes would be 640, but the first byte is a flag here, and 0x80
    // is not accepted as one.
    EXPECT_FALSE(decodeFlaggedUVarBytesExactly({0x80, 0x05}, 0, 2, value));
    ASSERT_TRUE(decodeFlaggedUVarBytesExactly({0x01, 0x05}, 0, 2, value));
    EXPECT_EQ(value, 5u);
    EXPECT_FALSE(decodeFlaggedUVarBytesExactly({0x01, 0x05}, 0, 1, value));
    EXPECT_FALSE(decodeFlaggedUVarBytesExactly({0x01, 0x05}, 1, 2, value));
}

TEST(RevWeightProbeBytes, CompactIdRanges) {
    EXPECT_EQ(compactIdRangeString({1, 2, 3, 7, 9, 10}, 8), "1..3,7,9..10");
    EXPECT_EQ(compactIdRangeString({}, 8), "");
    // The limit counts ranges: nine lone ids print eight and "...", while exactly eight print
    // without it.
    EXPECT_EQ(compactIdRangeString({1, 3, 5, 7, 9, 11, 13, 15, 17}, 8), "1,3,5,7,9,11,13,15,...");
    EXPECT_EQ(compactIdRangeString({1, 3, 5, 7, 9, 11, 13, 15}, 8), "1,3,5,7,9,11,13,15");
    // Joining must also work at the top of the 64-bit range, where adding one to the last id would
    // wrap to 0.
    EXPECT_EQ(compactIdRangeString({UINT64_MAX - 1, UINT64_MAX}, 8), "18446744073709551614..18446744073709551615");
}

TEST(RevWeightProbeBytes, StringHistogramAndSample) {
    // Higher counts come first and equal counts fall back to text order.
    EXPECT_EQ(stringHistogramString({{"a", 2}, {"b", 2}, {"c", 5}}, 16), "c:5,a:2,b:2");
    EXPECT_EQ(stringHistogramString({{"ab", 1}, {"a", 1}}, 16), "a:1,ab:1");
    std::map<std::string, std::uint64_t> many;
    std::vector<std::string> texts;
    // All counts are equal, so text order decides which 16 of k100 to k124 stay: k100 to k115.
    for (int i = 0; i < 25; ++i) {
        many["k" + std::to_string(100 + i)] = 1;
        texts.push_back(std::to_string(i));
    }
    const std::string histogram = stringHistogramString(many, 16);
    EXPECT_EQ(histogram.substr(histogram.size() - 4), ",...");
    EXPECT_EQ(histogram.find("k116"), std::string::npos);
    EXPECT_NE(histogram.find("k115:1"), std::string::npos);

    const std::string sample = stringSampleString(texts, 24);
    EXPECT_EQ(sample.substr(0, 6), "0;1;2;");
    EXPECT_EQ(sample.substr(sample.size() - 7), ";23;...");
    EXPECT_EQ(stringSampleString({}, 24), "");
}

TEST(RevWeightProbeBytes, PackedWeightSlots) {
    std::uint64_t maxSlot = 0;
    EXPECT_TRUE(packedWeightValues(0).empty());
    EXPECT_EQ(countPackedWeightInfluenceSlots(0, 0x05, maxSlot), 0u);
    EXPECT_EQ(maxSlot, 0u);

    EXPECT_EQ(packedWeightValues(255), (std::vector<std::uint64_t>{255}));
    EXPECT_EQ(packedBoneSlotIndices(255, 1), (std::vector<std::uint64_t>{1}));

    // Slot bytes 128, 0, 255, 0 with bone slots 3, 2, 5, 0.
    const std::uint64_t values = 0x00FF0080;
    const std::uint64_t indices = 0x00050203;
    EXPECT_EQ(packedWeightValues(values), (std::vector<std::uint64_t>{128, 255}));
    // Bone slot 2 is left out because its weight byte is 0; a bone slot counts only where its
    // weight is nonzero.
    EXPECT_EQ(packedBoneSlotIndices(values, indices), (std::vector<std::uint64_t>{3, 5}));
    maxSlot = 1;
    EXPECT_EQ(countPackedWeightInfluenceSlots(values, indices, maxSlot), 2u);
    EXPECT_EQ(maxSlot, 5u);

    // Only bit 32 is set, above the four weight bytes, so no slot carries weight.
    EXPECT_TRUE(packedBoneSlotIndices(0x100000000ull, 0xFF).empty());
}

} // namespace
