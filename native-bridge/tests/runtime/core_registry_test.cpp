/*
 * Checks which field id a property key maps to, the id that tells how the key's value is stored:
 * first on hand-picked keys, then by counting a wide key range, then on the keys that hold byte
 * blocks.
 */
#include "rive/core_registry.hpp"

#include <gtest/gtest.h>

#include <map>

TEST(CoreRegistry, KnownKeysHaveTheirFieldIds) {
    const std::map<int, int> cases = {
        {4, 1},   // Component.name
        {5, 0},   // Component.parentId
        {18, 2},  // opacity
        {88, 3},  // SolidColor.colorValue
        {212, 1}, // FileAssetContents.bytes
        {376, 4}, // a bool
        {13, 2},  // Node.x
        {9, 2},   // its older alternate key
        {0, -1},
        {3, -1},  // editor-only
        {99999, -1},
        {-5, -1},
    };
    for (const auto& [key, fieldId] : cases) {
        EXPECT_EQ(rive::CoreRegistry::propertyFieldId(key), fieldId) << "key " << key;
    }
}

TEST(CoreRegistry, CountsPerFieldId) {
    std::map<int, int> counts;
    for (int key = 0; key < 100000; ++key) {
        const int id = rive::CoreRegistry::propertyFieldId(key);
        // Unknown keys give -1 and stay out of the counts.
        if (id >= 0) {
            ++counts[id];
        }
    }
    // 267 varuints, 24 strings + 12 byte blocks, 232 floats, 7 colours, 73 bools.
    EXPECT_EQ(counts[0], 267);
    // Strings and byte blocks share field id 1, so 24 + 12 gives 36.
    EXPECT_EQ(counts[1], 36);
    EXPECT_EQ(counts[2], 232);
    EXPECT_EQ(counts[3], 7);
    EXPECT_EQ(counts[4], 73);
}

// These are the 12 byte blocks counted above.
TEST(CoreRegistry, ByteBlockKeysReadAsStrings) {
    for (int key : {212, 223, 359, 582, 588, 711, 866, 868, 871, 911, 920, 963}) {
        EXPECT_EQ(rive::CoreRegistry::propertyFieldId(key), 1) << "key " << key;
    }
}
