// Id paths of data binds, read with the runtime's one varint reader.
#include "rive/viewmodel/data_context.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// Decodes ids stored seven bits to a byte, lowest bits first: 0xAC 0x02 gives 44 + 2 * 128 = 300.
TEST(IdList, DecodesVarintIdsAndDropsAnUnfinishedLastOne) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        std::vector<std::uint32_t> ids;
    };
    // An unfinished last id leaves the ids before it in place, but one wider than 64 bits empties
    // the whole list.
    const Case cases[] = {
        {"empty", {}, {}},
        {"one byte each", {0x00, 0x05, 0x7F}, {0, 5, 127}},
        {"multi-byte ids", {0x80, 0x01, 0xAC, 0x02, 0x03}, {128, 300, 3}},
        {"unfinished last id", {0x02, 0x81}, {2}},
        {"above 32 bits keeps the low bits", {0x81, 0x80, 0x80, 0x80, 0x10, 0x04}, {1, 4}},
        {"wider than 64 bits", {0x01, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rive::decodeIdList(c.bytes), c.ids);
    }
}

} // namespace
