#include "rive_preview/core/var_uint.hpp"

#include <gtest/gtest.h>

using namespace quorlin::rive_preview;

namespace {

using Bytes = std::vector<std::uint8_t>;

struct VarUintCase {
    const char* name;
    Bytes input;
    bool ok;
    std::uint64_t value;
    std::uint64_t consumed;
    const char* errorCode; // nullptr: no diagnostics
};

} // namespace

TEST(VarUint, Table) {
    const VarUintCase cases[] = {
        {"one byte", {0x7F}, true, 127, 1, nullptr},
        {"zero", {0x00, 0x05}, true, 0, 1, nullptr},
        {"two bytes", {0x80, 0x01}, true, 128, 2, nullptr},
        {"three bytes", {0xE5, 0x8E, 0x26}, true, 624485, 3, nullptr},
        {"max u64", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}, true, UINT64_MAX, 10, nullptr},
        // The tenth byte only has room for bit 63.
        {"tenth byte high bits dropped", {0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x7F}, true,
         1ULL << 63, 10, nullptr},
        {"overlong accepted", {0x81, 0x80, 0x00}, true, 1, 3, nullptr},
        {"eleven continuation bytes", Bytes(11, 0x80), false, 0, 10, "varuint.too_long"},
        {"cut off", {0x80}, false, 0, 1, "byte_reader.out_of_bounds"},
        {"empty", {}, false, 0, 0, "byte_reader.out_of_bounds"},
    };
    for (const VarUintCase& c : cases) {
        Diagnostics d;
        ByteReader reader(c.input, &d);
        std::uint64_t value = 99;
        EXPECT_EQ(VarUint::read(reader, value), c.ok) << c.name;
        if (c.ok) {
            EXPECT_EQ(value, c.value) << c.name;
        }
        EXPECT_EQ(reader.offset(), c.consumed) << c.name;
        if (c.errorCode == nullptr) {
            EXPECT_TRUE(d.entries().empty()) << c.name;
        } else {
            ASSERT_EQ(d.entries().size(), 1u) << c.name;
            EXPECT_EQ(d.entries()[0].code, c.errorCode) << c.name;
        }
    }
}

TEST(VarUint, TooLongAndCutOffMessages) {
    Diagnostics d;
    const Bytes tooLong(10, 0xFF);
    ByteReader reader(tooLong, &d);
    std::uint64_t value = 0;
    EXPECT_FALSE(VarUint::read(reader, value));
    ASSERT_EQ(d.entries().size(), 1u);
    EXPECT_EQ(d.entries()[0].message, "varuint exceeds 10 bytes");

    Diagnostics cut;
    const Bytes partial{0x80};
    ByteReader cutReader(partial, &cut);
    EXPECT_FALSE(VarUint::read(cutReader, value));
    ASSERT_EQ(cut.entries().size(), 1u);
    EXPECT_EQ(cut.entries()[0].message, "readU8 exceeds available input bytes");
}
