/*
 * Pins down how a property key is turned into a value kind. The resolver asks its sources in a
 * fixed order: the byte block keys, the registry, the ToC of the stream, and finally uint as the
 * fallback. The other tests cover the numeric field ids and the exact set of byte block keys.
 */
#include "rive_preview/runtime_stream/runtime_property_type_resolver.hpp"

#include <gtest/gtest.h>

using namespace quorlin::rive_preview;
using Kind = RuntimePropertyValueKind;

TEST(RuntimePropertyTypeResolver, ResolveOrder) {
    // The ToC contradicts the expected kinds of 4 and 212 on purpose, so a wrong order of sources
    // changes the result.
    const std::map<std::uint64_t, Kind> toc{{4, Kind::double_}, {5000, Kind::color}, {212, Kind::uint}};
    struct Case {
        std::uint64_t key;
        Kind expected;
    };
    const Case cases[] = {
        {212, Kind::bytes},   // byte block beats both registry and ToC
        {963, Kind::bytes},
        {4, Kind::string},    // registry beats the ToC
        {5, Kind::uint},
        {13, Kind::double_},
        {88, Kind::color},
        {376, Kind::bool_},
        {5000, Kind::color},  // unknown to the registry: the ToC decides
        {5001, Kind::uint},   // unknown everywhere
        {(1ULL << 32) + 4, Kind::uint}, // no wrap onto key 4
        {UINT64_MAX, Kind::uint},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RuntimePropertyTypeResolver::resolve(c.key, toc), c.expected) << c.key;
    }
}

// Header ids stop at 3, the largest value two bits can hold, while core ids also have 4 for bool.
// Ids outside the range give an empty optional instead of a default kind.
TEST(RuntimePropertyTypeResolver, FieldIdConversions) {
    EXPECT_EQ(RuntimePropertyTypeResolver::fromHeaderFieldId(0), Kind::uint);
    EXPECT_EQ(RuntimePropertyTypeResolver::fromHeaderFieldId(1), Kind::string);
    EXPECT_EQ(RuntimePropertyTypeResolver::fromHeaderFieldId(2), Kind::double_);
    EXPECT_EQ(RuntimePropertyTypeResolver::fromHeaderFieldId(3), Kind::color);
    EXPECT_FALSE(RuntimePropertyTypeResolver::fromHeaderFieldId(4).has_value());
    EXPECT_EQ(RuntimePropertyTypeResolver::fromCoreFieldId(4), Kind::bool_);
    EXPECT_EQ(RuntimePropertyTypeResolver::fromCoreFieldId(2), Kind::double_);
    EXPECT_FALSE(RuntimePropertyTypeResolver::fromCoreFieldId(-1).has_value());
    EXPECT_FALSE(RuntimePropertyTypeResolver::fromCoreFieldId(5).has_value());
}

// Scans upwards, so the expected list must stay sorted. A byte block key added below 2000 fails
// this test until it is listed.
TEST(RuntimePropertyTypeResolver, ByteBlockKeys) {
    std::vector<std::uint64_t> found;
    for (std::uint64_t key = 0; key < 2000; ++key) {
        if (isKnownBytesProperty(key)) {
            found.push_back(key);
        }
    }
    EXPECT_EQ(found, (std::vector<std::uint64_t>{212, 223, 359, 582, 588, 711, 866, 868, 871, 911, 920, 963}));
}
