/*
 * Feeds small handmade streams to the record parser and checks the records, their ids and the
 * diagnostics. The table covers record boundaries, component numbering and truncated input, and
 * the later tests look at decoded values, ToC lookup and message texts. Record offsets count from
 * the start of the whole input, so a body wrapped by the stream helper starts at 8. Diagnostics
 * are compared in order, with the low-level read error ahead of the parser's own.
 */
#include "rive_preview/runtime_stream/runtime_record_parser.hpp"

#include "support/diagnostic_codes.hpp"

#include <gtest/gtest.h>

#include <cstring>

using namespace quorlin::rive_preview;
using kelvara::test::codesOf;

namespace {

using Bytes = std::vector<std::uint8_t>;
using Kind = RuntimePropertyValueKind;

// "RIVE", version 7.0, file id 0, empty property ToC: 8 bytes.
Bytes stream(const Bytes& body) {
    Bytes out{'R', 'I', 'V', 'E', 7, 0, 0, 0};
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// Joins record byte strings into one body without separators; a record ends with its own 0 key.
Bytes cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) {
        out.insert(out.end(), p.begin(), p.end());
    }
    return out;
}

// Position, numbering and name expected for one record. The raw bytes are not listed, because the
// test cuts them out of the input by offset and byteLength.
struct ExpectedRecord {
    std::uint64_t typeKey;
    std::uint64_t offset;
    std::uint64_t byteLength;
    std::int32_t artboardIndex;
    std::uint64_t runtimeId;
    std::uint64_t globalComponentId;
    const char* typeName;
};

struct ParseCase {
    const char* name;
    Bytes input;
    std::vector<ExpectedRecord> records;
    std::vector<std::string> codes;
};

// Completion can stand next to a read error, so its presence alone does not mean that the whole
// input was consumed.
const std::string kComplete = "runtime_record_parser.complete";
const std::string kOutOfBounds = "byte_reader.out_of_bounds";

// Artboard, node (component 2) and a type-42 record with no properties.
const Bytes kArtboard{1, 0};
const Bytes kNode{2, 0};

} // namespace

TEST(RuntimeRecordParser, ParseTable) {
    // A component's runtimeId restarts at each artboard, which itself has 0, while
    // globalComponentId runs on: after an artboard with two nodes, the next artboard gets 3 and
    // its node 4. Records ahead of the first artboard have index -1 and zero ids. Where the input
    // breaks off decides what survives. Ending right where a property key would start keeps the
    // record, and a broken type key keeps the earlier ones and still completes. A key or value cut
    // in the middle drops the current record and ends without completion.
    const ParseCase cases[] = {
        {"header only", stream({}), {}, {kComplete}},
        {"one artboard", stream(kArtboard), {{1, 8, 2, 0, 0, 0, "Artboard"}}, {kComplete}},
        {"two artboards number their components",
         stream(cat({kArtboard, kNode, kNode, kArtboard, kNode})),
         {{1, 8, 2, 0, 0, 0, "Artboard"},
          {2, 10, 2, 0, 1, 1, "type2"},
          {2, 12, 2, 0, 2, 2, "type2"},
          {1, 14, 2, 1, 0, 3, "Artboard"},
          {2, 16, 2, 1, 1, 4, "type2"}},
         {kComplete}},
        {"records before the first artboard get no ids",
         stream(cat({kNode, {31, 0}, kArtboard, {31, 0}, {23, 0}})),
         {{2, 8, 2, -1, 0, 0, "type2"},
          {31, 10, 2, -1, 0, 0, "LinearAnimation"},
          {1, 12, 2, 0, 0, 0, "Artboard"},
          {31, 14, 2, 0, 0, 0, "LinearAnimation"},
          {23, 16, 2, 0, 0, 0, "Backboard"}},
         {kComplete}},
        {"bones, skins, tendons and weights are components",
         stream(cat({kArtboard, {40, 0}, {43, 0}, {44, 0}, {45, 0}, {31, 0}})),
         {{1, 8, 2, 0, 0, 0, "Artboard"},
          {40, 10, 2, 0, 1, 1, "type40"},
          {43, 12, 2, 0, 2, 2, "type43"},
          {44, 14, 2, 0, 3, 3, "type44"},
          {45, 16, 2, 0, 4, 4, "type45"},
          {31, 18, 2, 0, 0, 0, "LinearAnimation"}},
         {kComplete}},
        {"known type names",
         stream({25, 0, 26, 0, 30, 0, 37, 0, 42, 0}),
         {{25, 8, 2, -1, 0, 0, "KeyedObject"},
          {26, 10, 2, -1, 0, 0, "KeyedProperty"},
          {30, 12, 2, -1, 0, 0, "KeyFrameDouble"},
          {37, 14, 2, -1, 0, 0, "KeyFrameColor"},
          {42, 16, 2, -1, 0, 0, "type42"}},
         {kComplete}},
        {"last record without its 0 key is kept", stream({1, 0, 2, 5, 3}),
         {{1, 8, 2, 0, 0, 0, "Artboard"}, {2, 10, 3, 0, 1, 1, "type2"}}, {kComplete}},
        {"type key cut off", stream({1, 0, 0x80}), {{1, 8, 2, 0, 0, 0, "Artboard"}}, {kOutOfBounds, kComplete}},
        {"property key cut off drops the record", stream({1, 0, 2, 0x80}), {{1, 8, 2, 0, 0, 0, "Artboard"}},
         {kOutOfBounds}},
        {"property value cut off", stream({1, 0, 2, 4, 9, 'a'}), {{1, 8, 2, 0, 0, 0, "Artboard"}},
         {kOutOfBounds, "runtime_record_parser.property_read_failed"}},
        {"double cut off", stream({2, 13, 0, 0}), {}, {kOutOfBounds, "runtime_record_parser.property_read_failed"}},
        {"not rive", {'R', 'I', 'F', 'F', 0, 0}, {}, {"runtime_record_parser.not_rive"}},
        {"shorter than the magic", {'R', 'I', 'V'}, {}, {kOutOfBounds}},
        {"header cut in versions", {'R', 'I', 'V', 'E', 7}, {}, {kOutOfBounds, "runtime_record_parser.bad_header"}},
        {"ToC words missing", {'R', 'I', 'V', 'E', 7, 0, 0, 3, 0, 1}, {}, {kOutOfBounds}},
        {"ToC key cut off", {'R', 'I', 'V', 'E', 7, 0, 0, 0x83}, {}, {kOutOfBounds}},
    };
    const RuntimeRecordParser parser;
    for (const ParseCase& c : cases) {
        Diagnostics d;
        const std::vector<RuntimeRecord> records = parser.parse(c.input, d);
        EXPECT_EQ(codesOf(d), c.codes) << c.name;
        // Stops the test on a count mismatch, because the loop below indexes both lists with the
        // same i.
        ASSERT_EQ(records.size(), c.records.size()) << c.name;
        for (std::size_t i = 0; i < records.size(); ++i) {
            const RuntimeRecord& r = records[i];
            const ExpectedRecord& e = c.records[i];
            EXPECT_EQ(r.typeKey, e.typeKey) << c.name << " #" << i;
            EXPECT_EQ(r.offset, e.offset) << c.name << " #" << i;
            EXPECT_EQ(r.byteLength, e.byteLength) << c.name << " #" << i;
            // The raw bytes must be the exact slice from the type key to the end of the record, so
            // that a record can be written back unchanged.
            EXPECT_EQ(r.rawBytes, Bytes(c.input.begin() + static_cast<std::ptrdiff_t>(e.offset),
                                        c.input.begin() + static_cast<std::ptrdiff_t>(e.offset + e.byteLength)))
                << c.name << " #" << i;
            EXPECT_EQ(r.artboardIndex, e.artboardIndex) << c.name << " #" << i;
            EXPECT_EQ(r.runtimeId, e.runtimeId) << c.name << " #" << i;
            // componentId has no expected column of its own, as it must equal runtimeId in every
            // row.
            EXPECT_EQ(r.componentId, e.runtimeId) << c.name << " #" << i;
            EXPECT_EQ(r.globalComponentId, e.globalComponentId) << c.name << " #" << i;
            EXPECT_EQ(r.typeName, e.typeName) << c.name << " #" << i;
        }
    }
}

TEST(RuntimeRecordParser, DecodesValuesByKind) {
    // Key 4 string "abc"; 5 uint 300; 13 double 1.0; 88 colour; 376 bool 2;
    // 212 bytes ff 00 although the registry files it as a string.
    const Bytes input = stream({1, 0, 2, 4, 3, 'a', 'b', 'c', 5, 0xAC, 0x02, 13, 0, 0, 0x80, 0x3F, 88, 0x44, 0x33,
                                0x22, 0x11, 0xF8, 0x02, 2, 0xD4, 0x01, 2, 0xFF, 0x00, 0});
    // Keys above 127 are two-byte varuints in the body: 0xF8 0x02 is 120 + 256 = 376, and 0xD4
    // 0x01 is 84 + 128 = 212.
    Diagnostics d;
    const auto records = RuntimeRecordParser().parse(input, d);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(codesOf(d), std::vector<std::string>{kComplete});
    ASSERT_EQ(d.entries()[0].message, "runtime record parsing completed with minimal RIVE object stream semantics");
    const RuntimeRecord& r = records[1];
    EXPECT_EQ(r.runtimeId, 1u);

    const RuntimePropertyValue* name = r.property(4);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->kind, Kind::string);
    EXPECT_EQ(name->stringValue, "abc");
    EXPECT_EQ(name->bytesValue, (Bytes{'a', 'b', 'c'}));
    // rawProperties keeps the encoded value with its length prefix 3, whereas bytesValue holds the
    // payload alone.
    EXPECT_EQ(r.rawProperties.at(4), (Bytes{3, 'a', 'b', 'c'}));

    EXPECT_EQ(r.property(5)->kind, Kind::uint);
    // 0xAC 0x02 decodes to 44 + 2 * 128 = 300.
    EXPECT_EQ(r.property(5)->uintValue, 300u);
    EXPECT_EQ(r.rawProperties.at(5), (Bytes{0xAC, 0x02}));
    EXPECT_EQ(r.property(13)->kind, Kind::double_);
    // The stream stores four bytes, a little-endian 32-bit float: 00 00 80 3F is 0x3F800000, which
    // is 1.0 and exact in a double.
    EXPECT_EQ(r.property(13)->doubleValue, 1.0);
    EXPECT_EQ(r.property(88)->kind, Kind::color);
    // Colors are four little-endian bytes, so 44 33 22 11 reads as 0x11223344. They share
    // uintValue with plain integers, and only kind tells them apart.
    EXPECT_EQ(r.property(88)->uintValue, 0x11223344u);
    EXPECT_EQ(r.property(376)->kind, Kind::bool_);
    // The stored byte is 2, and any nonzero byte like it has to come out as 1.
    EXPECT_EQ(r.property(376)->uintValue, 1u);

    const RuntimePropertyValue* blob = r.property(212);
    ASSERT_NE(blob, nullptr);
    EXPECT_EQ(blob->kind, Kind::bytes);
    EXPECT_EQ(blob->bytesValue, (Bytes{0xFF, 0x00}));
    // Byte block values leave stringValue empty; callers must take them from bytesValue.
    EXPECT_TRUE(blob->stringValue.empty());

    EXPECT_FALSE(r.hasProperty(6));
    // An absent key gives a null pointer, so property() must be checked before use when the key is
    // not certain to be there.
    EXPECT_EQ(r.property(6), nullptr);
    EXPECT_TRUE(r.hasProperty(212));
}

TEST(RuntimeRecordParser, RepeatedKeyKeepsLastValue) {
    // Key 5 appears first with 1 and then with 0x81 0x01, which is 1 + 128 = 129. The decoded
    // value and the raw bytes must both come from the second occurrence, or the two maps would
    // disagree.
    const Bytes input = stream({2, 5, 1, 5, 0x81, 0x01, 0});
    Diagnostics d;
    const auto records = RuntimeRecordParser().parse(input, d);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].property(5)->uintValue, 129u);
    EXPECT_EQ(records[0].rawProperties.at(5), (Bytes{0x81, 0x01}));
    EXPECT_EQ(records[0].properties.size(), 1u);
}

// Keys the registry does not know are read by the stream's own ToC.
TEST(RuntimeRecordParser, UnknownKeysFollowTheToc) {
    // ToC: key 5000 is a string, key 5001 a double; key 5002 is not listed.
    const Bytes input = {'R', 'I', 'V', 'E', 7, 0, 0, 0x88, 0x27, 0x89, 0x27, 0, 0x09, 0, 0, 0,
                         2, 0x88, 0x27, 1, 'z', 0x89, 0x27, 0, 0, 0, 0x40, 0x8A, 0x27, 0x05, 0};
    // 0x88 0x27 is 8 + 39 * 128 = 5000, and the next two keys follow from it. The type word 0x09
    // is binary 1001, so 5000 gets 1 (string) and 5001 gets 2 (double). A wrong kind would consume
    // the wrong number of bytes and shift everything behind it.
    Diagnostics d;
    const auto records = RuntimeRecordParser().parse(input, d);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(codesOf(d), std::vector<std::string>{kComplete});
    EXPECT_EQ(records[0].property(5000)->stringValue, "z");
    EXPECT_EQ(records[0].property(5001)->doubleValue, 2.0);
    // Neither the registry nor the ToC knows 5002, so it falls back to uint and takes one varuint.
    EXPECT_EQ(records[0].property(5002)->kind, Kind::uint);
    EXPECT_EQ(records[0].property(5002)->uintValue, 5u);
}

// 2^32 + 4 must not wrap onto key 4 (a string) in the registry.
TEST(RuntimeRecordParser, KeyBeyondThirtyTwoBitsIsUnknown) {
    // The key bytes give 4 plus 0x10 << 28, which is 2^32 + 4. If it were cut to 4, the 0x03 would
    // be taken as a string length with only one byte left, and the parse would fail.
    const Bytes input = stream({2, 0x84, 0x80, 0x80, 0x80, 0x10, 0x03, 0});
    Diagnostics d;
    const auto records = RuntimeRecordParser().parse(input, d);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(codesOf(d), std::vector<std::string>{kComplete});
    const RuntimePropertyValue* value = records[0].property((1ULL << 32) + 4);
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->kind, Kind::uint);
    EXPECT_EQ(value->uintValue, 3u);
}

// The parser's own message is entry 1 when a failed read caused it. A wrong magic is a failed
// comparison, not a failed read, so its message is entry 0. An input shorter than the magic fails
// in the read and gets no parser message.
TEST(RuntimeRecordParser, FailureMessages) {
    const RuntimeRecordParser parser;
    Diagnostics notRive;
    parser.parse({'X', 'I', 'V', 'E'}, notRive);
    EXPECT_EQ(notRive.entries().at(0).message, "input does not start with RIVE magic");
    Diagnostics badHeader;
    parser.parse({'R', 'I', 'V', 'E', 7, 0}, badHeader);
    EXPECT_EQ(badHeader.entries().at(1).message, "failed to read RIVE header version/file id");
    Diagnostics badValue;
    parser.parse(stream({2, 13, 0}), badValue);
    EXPECT_EQ(badValue.entries().at(1).message, "failed to read runtime property value");
    Diagnostics shortInput;
    parser.parse({'R'}, shortInput);
    EXPECT_EQ(shortInput.entries().at(0).message, "readBytes exceeds available input bytes");
}

// A length far beyond the input must fail cleanly, not allocate it.
TEST(RuntimeRecordParser, HugeStringLengthFailsCleanly) {
    // Nine 0xFF bytes and 0x01 encode 2^64 - 1, the largest valid length. Adding it to an offset
    // would wrap around, so a bounds check has to compare it with the bytes that remain.
    const Bytes input = stream({2, 4, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 'a'});
    Diagnostics d;
    EXPECT_TRUE(RuntimeRecordParser().parse(input, d).empty());
    EXPECT_EQ(codesOf(d), (std::vector<std::string>{kOutOfBounds, "runtime_record_parser.property_read_failed"}));
}
