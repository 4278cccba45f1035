// The one varint rule, held by one table over every reader of it: the codec
// itself, the preview's ByteReader adapter and the runtime's file reader.
#include "rive_preview/core/var_uint.hpp"

#include "rive/core/binary_reader.hpp"
#include "rive/core/var_uint_codec.hpp"

#include <gtest/gtest.h>

using namespace quorlin::rive_preview;

namespace {

using Bytes = std::vector<std::uint8_t>;
using rive::var_uint::Step;

// One row drives three readers, which report failure differently. value is compared only for
// Step::done; on failure the codec must report length 0, while the adapter has still moved on by
// consumed bytes.
struct VarUintCase {
    const char* name;
    Bytes input;
    Step status; // `more`: the input ends inside the value
    std::uint64_t value;
    std::uint64_t consumed; // by the ByteReader adapter
    const char* errorCode;  // of the adapter; nullptr: no diagnostics
};

// Nine bytes carry 7 bits each, 63 in all, so a tenth byte has room for bit 63 alone. That is why
// its largest valid value is 0x01. Both constants must stay above kCases, which copies them while
// it is initialised.
const Bytes kTenOnes = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01};
const Bytes kNineContinued = {0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80};

// Takes its argument by value, so the shared constants stay unchanged and calls can be nested to
// add two bytes.
Bytes with(Bytes bytes, std::uint8_t last) {
    bytes.push_back(last);
    return bytes;
}

// The lowest seven bits come first. E5 8E 26 gives 101 + 14 * 128 + 38 * 16384 = 624485. The first
// row has a spare byte 0x05 that must be left unread, so consumed is 1.
const VarUintCase kCases[] = {
    {"zero", {0x00, 0x05}, Step::done, 0, 1, nullptr},
    {"one byte", {0x7F}, Step::done, 127, 1, nullptr},
    {"two bytes", {0x80, 0x01}, Step::done, 128, 2, nullptr},
    {"two bytes, 215", {0xD7, 0x01}, Step::done, 215, 2, nullptr},
    {"three bytes", {0xE5, 0x8E, 0x26}, Step::done, 624485, 3, nullptr},
    {"nine bytes", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}, Step::done, (1ULL << 63) - 1, 9, nullptr},
    {"ten bytes, largest value", kTenOnes, Step::done, UINT64_MAX, 10, nullptr},
    {"ten bytes, bit 63 alone", with(kNineContinued, 0x01), Step::done, 1ULL << 63, 10, nullptr},
    {"overlong accepted", {0x81, 0x80, 0x00}, Step::done, 1, 3, nullptr},
    // Bits above 63 are refused, never dropped.
    {"tenth byte with bit 64", with(kNineContinued, 0x02), Step::overflow, 0, 10, "varuint.overflow"},
    {"tenth byte with high bits", with(kNineContinued, 0x7F), Step::overflow, 0, 10, "varuint.overflow"},
    {"eleven continuation bytes", Bytes(11, 0x80), Step::tooLong, 0, 10, "varuint.too_long"},
    {"tenth byte continued", with(with(kNineContinued, 0x81), 0x00), Step::tooLong, 0, 10, "varuint.too_long"},
    {"cut off", {0x80}, Step::more, 0, 1, "byte_reader.out_of_bounds"},
    {"cut off after nine", kNineContinued, Step::more, 0, 9, "byte_reader.out_of_bounds"},
    {"empty", {}, Step::more, 0, 0, "byte_reader.out_of_bounds"},
};

} // namespace

TEST(VarUint, OneTableForEveryReader) {
    for (const VarUintCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const bool ok = c.status == Step::done;

        const rive::var_uint::Decoded decoded = rive::var_uint::decode(c.input.data(), c.input.size());
        EXPECT_EQ(decoded.status, c.status);
        EXPECT_EQ(decoded.length, ok ? c.consumed : 0u);
        if (ok) {
            EXPECT_EQ(decoded.value, c.value);
        }

        Diagnostics d;
        ByteReader reader(c.input, &d);
        // 99 is not the value of any row, so a read that reports success without storing its
        // result is caught.
        std::uint64_t value = 99;
        EXPECT_EQ(VarUint::read(reader, value), ok);
        if (ok) {
            EXPECT_EQ(value, c.value);
        }
        // Checked for failures too: the adapter does not go back to the start. A value cut off
        // after nine bytes leaves the offset at 9, and a refused tenth byte leaves it at 10.
        EXPECT_EQ(reader.offset(), c.consumed);
        if (c.errorCode == nullptr) {
            EXPECT_TRUE(d.entries().empty());
        } else {
            ASSERT_EQ(d.entries().size(), 1u);
            EXPECT_EQ(d.entries()[0].code, c.errorCode);
        }

        rive::BinaryReader runtime(c.input.data(), c.input.size());
        const std::uint64_t read = runtime.readVarUint64();
        // The runtime reader has one flag for overflow, overlong and cut-off input alike, and
        // returns 0 in each case. A returned 0 is a real value only when the flag is clear.
        EXPECT_EQ(runtime.didOverflow(), !ok);
        EXPECT_EQ(read, ok ? c.value : 0u);
    }
}

TEST(VarUint, EncodingIsTheShortestFormAndReadsBack) {
    for (const VarUintCase& c : kCases) {
        // The overlong row spells 1 in three bytes, while the shortest form is the single byte
        // 0x01, so it cannot be compared with its own input.
        if (c.status != Step::done || std::string(c.name) == "overlong accepted")
            continue;
        SCOPED_TRACE(c.name);
        const Bytes encoded = rive::var_uint::encode(c.value);
        // Only the consumed bytes are compared, which drops the spare 0x05 of the zero row.
        EXPECT_EQ(encoded, Bytes(c.input.begin(), c.input.begin() + static_cast<std::ptrdiff_t>(c.consumed)));
        EXPECT_EQ(rive::var_uint::encodedLength(c.value), encoded.size());
    }
}

// In ten 0xFF bytes the tenth has both the continuation bit and bits above 63. The expected
// message is the one about length, so continuation is judged before overflow.
TEST(VarUint, MessagesOfTheAdapter) {
    const struct {
        Bytes input;
        const char* message;
    } cases[] = {
        {Bytes(10, 0xFF), "varuint exceeds 10 bytes"},
        {with(kNineContinued, 0x7F), "varuint exceeds 64 bits"},
        {{0x80}, "readU8 exceeds available input bytes"},
    };
    for (const auto& c : cases) {
        Diagnostics d;
        ByteReader reader(c.input, &d);
        std::uint64_t value = 0;
        EXPECT_FALSE(VarUint::read(reader, value));
        ASSERT_EQ(d.entries().size(), 1u);
        EXPECT_EQ(d.entries()[0].message, c.message);
    }
}
