/*
 * Checks that numbers are appended least significant byte first, and that patching overwrites
 * bytes already written without growing the buffer. The tests compare the whole byte vector, so a
 * stray or missing byte shows up as well as a wrong one.
 */
#include "rive_preview/core/byte_writer.hpp"

#include <gtest/gtest.h>

using namespace quorlin::rive_preview;

namespace {
using Bytes = std::vector<std::uint8_t>;
} // namespace

TEST(ByteWriter, WritesLittleEndian) {
    ByteWriter w;
    w.writeU32Le(0x01020304);
    // 1.0f has the bit pattern 0x3F800000, hence 00 00 80 3F below.
    w.writeF32Le(1.0f);
    w.writeU16Le(0xBEEF);
    w.writeU8(0x7A);
    w.writeU64Le(0x1122334455667788ULL);
    w.writeBytes({9, 8});
    EXPECT_EQ(w.bytes(), (Bytes{0x04, 0x03, 0x02, 0x01, 0x00, 0x00, 0x80, 0x3F, 0xEF, 0xBE, 0x7A, 0x88, 0x77, 0x66,
                                0x55, 0x44, 0x33, 0x22, 0x11, 9, 8}));
    EXPECT_EQ(w.offset(), 21u);
    w.clear();
    EXPECT_EQ(w.offset(), 0u);
}

TEST(ByteWriter, PatchesOnlyInsideWrittenBytes) {
    ByteWriter empty;
    EXPECT_FALSE(empty.patchU16Le(0, 1));
    EXPECT_FALSE(empty.patchU32Le(0, 1));
    EXPECT_FALSE(empty.patchU64Le(0, 1));

    ByteWriter w;
    w.writeU32Le(0);
    // Two bytes at offset 3 would end at 5, past the 4 written. The patch is refused whole, so
    // byte 3 stays 0 too.
    EXPECT_FALSE(w.patchU16Le(3, 0xFFFF));
    EXPECT_EQ(w.bytes(), (Bytes{0, 0, 0, 0}));
    EXPECT_TRUE(w.patchU16Le(2, 0x0102));
    EXPECT_EQ(w.bytes(), (Bytes{0, 0, 0x02, 0x01}));
    EXPECT_TRUE(w.patchU32Le(0, 0xA1B2C3D4));
    EXPECT_EQ(w.bytes(), (Bytes{0xD4, 0xC3, 0xB2, 0xA1}));
    EXPECT_FALSE(w.patchU64Le(0, 1));
    // Offsets near the top of u64 must not wrap into range.
    EXPECT_FALSE(w.patchU16Le(UINT64_MAX, 1));
    // UINT64_MAX - 2 plus 4 wraps to 1, which a plain offset + width comparison would accept.
    EXPECT_FALSE(w.patchU32Le(UINT64_MAX - 2, 1));
    EXPECT_EQ(w.offset(), 4u);
}

TEST(ByteWriter, AppendingItsOwnBytes) {
    ByteWriter w;
    w.writeBytes({1, 2, 3});
    // Growing the buffer must not lose the bytes still to be copied from it.
    w.writeBytes(w.bytes());
    EXPECT_EQ(w.bytes(), (Bytes{1, 2, 3, 1, 2, 3}));
}
