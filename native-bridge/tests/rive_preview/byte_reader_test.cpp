/*
 * Pins down the contract of a bounds-checked little-endian reader over a byte vector. An operation
 * either succeeds and moves the offset, or fails, leaves the offset and scalar outputs as they
 * were, and reports one error if it was given diagnostics. The tests therefore check the offset
 * and the output after failures as well as the result. The end of the input is a valid position:
 * seeking there and reading zero bytes both succeed.
 */
#include "rive_preview/core/byte_reader.hpp"

#include <gtest/gtest.h>

#include <cstring>

using namespace quorlin::rive_preview;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Expects exactly one entry in total, so it must be called before a test provokes a second error.
// The ASSERT leaves only this helper, not the calling test.
void expectSingleOverrun(const Diagnostics& d, const std::string& label) {
    ASSERT_EQ(d.entries().size(), 1u);
    EXPECT_EQ(d.entries()[0].severity, DiagnosticSeverity::error);
    EXPECT_EQ(d.entries()[0].code, "byte_reader.out_of_bounds");
    EXPECT_EQ(d.entries()[0].message, label + " exceeds available input bytes");
}

} // namespace

TEST(ByteReader, EmptyInput) {
    const Bytes input;
    Diagnostics d;
    ByteReader reader(input, &d);
    EXPECT_EQ(reader.remaining(), 0u);
    EXPECT_TRUE(reader.canRead(0));
    EXPECT_FALSE(reader.canRead(1));
    // A non-zero start value makes any write by the failed read visible.
    std::uint8_t byte = 0xAA;
    EXPECT_FALSE(reader.readU8(byte));
    EXPECT_EQ(byte, 0xAA);
    expectSingleOverrun(d, "readU8");

    // Filled beforehand to show that reading nothing still succeeds and clears the old content.
    Bytes rest{1, 2};
    EXPECT_TRUE(reader.readRemaining(rest));
    EXPECT_TRUE(rest.empty());
    EXPECT_TRUE(reader.seek(0));
    EXPECT_FALSE(reader.seek(1));
    ASSERT_EQ(d.entries().size(), 2u);
    EXPECT_EQ(d.entries()[1].code, "byte_reader.seek_out_of_bounds");
    EXPECT_EQ(d.entries()[1].message, "seek offset exceeds available input bytes");
}

TEST(ByteReader, FailedReadLeavesOffsetAndOutUntouched) {
    const Bytes input{0x34, 0x12, 0x99};
    Diagnostics d;
    ByteReader reader(input, &d);
    std::uint32_t u32 = 7;
    EXPECT_FALSE(reader.readU32Le(u32));
    EXPECT_EQ(u32, 7u);
    EXPECT_EQ(reader.offset(), 0u);
    expectSingleOverrun(d, "readU32Le");

    // Reading 0x34 0x12 as 0x1234 proves that the failed four-byte read did not use up any of the
    // three bytes.
    std::uint16_t u16 = 0;
    EXPECT_TRUE(reader.readU16Le(u16));
    EXPECT_EQ(u16, 0x1234);
    EXPECT_EQ(reader.offset(), 2u);
    EXPECT_EQ(reader.remaining(), 1u);
}

TEST(ByteReader, OverrunLabelsPerOperation) {
    struct Case {
        const char* label;
        // A plain function pointer is enough because the lambdas below capture nothing.
        bool (*op)(ByteReader&);
    };
    const Case cases[] = {
        {"readU8", [](ByteReader& r) { std::uint8_t v; return r.readU8(v); }},
        {"readU16Le", [](ByteReader& r) { std::uint16_t v; return r.readU16Le(v); }},
        {"readU32Le", [](ByteReader& r) { std::uint32_t v; return r.readU32Le(v); }},
        {"readU64Le", [](ByteReader& r) { std::uint64_t v; return r.readU64Le(v); }},
        // A float is read as its 32-bit word, so the word's label is reported.
        {"readU32Le", [](ByteReader& r) { float v; return r.readF32Le(v); }},
        {"readBytes", [](ByteReader& r) { Bytes v; return r.readBytes(2, v); }},
        {"skip", [](ByteReader& r) { return r.skip(2); }},
    };
    const Bytes input{0xFF};
    for (const Case& c : cases) {
        // Fresh diagnostics for each case, or the count of one would fail from the second case on.
        Diagnostics d;
        ByteReader reader(input, &d);
        // Moves to the very end, so that even the one-byte read has nothing left.
        ASSERT_TRUE(reader.seek(1)) << c.label;
        EXPECT_FALSE(c.op(reader)) << c.label;
        EXPECT_EQ(reader.offset(), 1u) << c.label;
        expectSingleOverrun(d, c.label);
    }
}

TEST(ByteReader, ReadsLittleEndianValues) {
    // Eight bytes for the 64-bit value, four for the float, one for the last read. The float's
    // bytes form the word 0x3F800000, which is 1.0.
    const Bytes input{0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x00, 0x00, 0x80, 0x3F, 0xAB};
    ByteReader reader(input, nullptr);
    std::uint64_t u64 = 0;
    ASSERT_TRUE(reader.readU64Le(u64));
    EXPECT_EQ(u64, 0x0807060504030201ULL);
    float f = 0;
    ASSERT_TRUE(reader.readF32Le(f));
    EXPECT_EQ(f, 1.0f);
    std::uint8_t byte = 0;
    ASSERT_TRUE(reader.readU8(byte));
    EXPECT_EQ(byte, 0xAB);
    EXPECT_EQ(reader.remaining(), 0u);
}

TEST(ByteReader, BytesSkipSeekAndRemaining) {
    const Bytes input{10, 11, 12, 13, 14};
    Diagnostics d;
    ByteReader reader(input, &d);
    // Longer than the first read, to show that readBytes replaces the content and size instead of
    // appending.
    Bytes out{99, 99, 99};
    ASSERT_TRUE(reader.readBytes(2, out));
    EXPECT_EQ(out, (Bytes{10, 11}));
    ASSERT_TRUE(reader.skip(1));
    // Two bytes read and one skipped put the offset at 3, so 13 and 14 are left.
    ASSERT_TRUE(reader.readRemaining(out));
    EXPECT_EQ(out, (Bytes{13, 14}));
    // Zero bytes at the end succeed and empty the out vector.
    ASSERT_TRUE(reader.readBytes(0, out));
    EXPECT_TRUE(out.empty());
    // Seeking is absolute and may go backwards, even after the end was reached.
    ASSERT_TRUE(reader.seek(1));
    ASSERT_TRUE(reader.readBytes(1, out));
    EXPECT_EQ(out, (Bytes{11}));
    ASSERT_TRUE(reader.seek(5));
    EXPECT_EQ(reader.remaining(), 0u);
    EXPECT_TRUE(d.entries().empty());
}

TEST(ByteReader, NullDiagnosticsReportsNothingButFailsTheSame) {
    const Bytes input{1};
    ByteReader reader(input, nullptr);
    std::uint16_t v = 5;
    EXPECT_FALSE(reader.readU16Le(v));
    EXPECT_FALSE(reader.require(2, "x"));
    EXPECT_FALSE(reader.seek(2));
    // Reporting directly must also be harmless without diagnostics.
    reader.reportError("a.b", "c");
    EXPECT_EQ(v, 5u);
    EXPECT_EQ(reader.offset(), 0u);
}

TEST(ByteReader, HugeCountsDoNotWrap) {
    const Bytes input{1, 2, 3};
    Diagnostics d;
    ByteReader reader(input, &d);
    // The offset has to be non-zero here: 1 + UINT64_MAX wraps to 0, which a check of offset plus
    // count against the size would accept. Comparing the count with the remaining bytes cannot
    // wrap.
    ASSERT_TRUE(reader.skip(1));
    Bytes out;
    // The bound must be checked before the vector is resized, as no vector can hold that many
    // bytes.
    EXPECT_FALSE(reader.readBytes(UINT64_MAX, out));
    EXPECT_FALSE(reader.skip(UINT64_MAX));
    EXPECT_FALSE(reader.seek(UINT64_MAX));
    EXPECT_EQ(reader.offset(), 1u);
    EXPECT_EQ(d.count(DiagnosticSeverity::error), 3u);
}
