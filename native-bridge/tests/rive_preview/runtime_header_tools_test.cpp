/*
 * Checks reading and writing of the header that precedes a runtime object stream. Literal byte
 * arrays go through readHeader, and the returned fields and the ordered diagnostic codes are
 * compared with hand-computed values. Input that starts with the four magic bytes takes the RIVE
 * path with its property ToC; other input is read as three varuints and a length-prefixed marker.
 * The write tests compare exact bytes, and the last test feeds written bytes back into the reader,
 * so both directions must agree on the same layout.
 */
#include "rive_preview/runtime_stream/runtime_header_tools.hpp"

#include "support/diagnostic_codes.hpp"

#include <gtest/gtest.h>

using namespace quorlin::rive_preview;
using kelvara::test::codesOf;

namespace {

using Bytes = std::vector<std::uint8_t>;
using Types = std::map<std::uint64_t, RuntimeFieldType>;

constexpr auto kUint = RuntimeFieldType::uint;
constexpr auto kString = RuntimeFieldType::string;
constexpr auto kDouble = RuntimeFieldType::double_;
constexpr auto kColor = RuntimeFieldType::color;

// Puts the magic in front, so offsets in the tables count these four bytes too: rive({7, 0, 5}) is
// seven bytes long and its body starts at 7.
Bytes rive(std::initializer_list<std::uint8_t> rest) {
    Bytes out{'R', 'I', 'V', 'E'};
    for (std::uint8_t b : rest) {
        out.push_back(b);
    }
    return out;
}

// One row of the read table. On failure the row still lists what was decoded before the error,
// since readHeader keeps partial results, while bodyOffset stays 0.
struct HeaderCase {
    const char* name;
    Bytes input;
    bool isRive;
    bool isRevLikeArt;
    std::uint64_t major, minor, fileId;
    std::string marker;
    std::uint64_t bodyOffset;
    std::vector<std::uint64_t> tocKeys;
    Types types;
    std::vector<std::string> codes;
};

} // namespace

TEST(RuntimeHeaderTools, ReadHeaderTable) {
    const std::string outOfBounds = "byte_reader.out_of_bounds";
    const std::string badRive = "runtime_header_tools.bad_rive_header";
    const std::string badToc = "runtime_header_tools.bad_property_toc";
    const std::string badRev = "runtime_header_tools.bad_rev_like_header";
    // A ToC is a list of varuint keys ended by 0, then little-endian 32-bit words that carry two
    // type bits for each of four keys, lowest bits first. In "two keys", 0x06 is binary 0110: key
    // 3 gets 2 (double) and key 4 gets 1 (string), and the body starts at 4 + 3 + 3 + 4 = 14. Only
    // the low byte of a word is used, so a fifth key needs a second word, as in the row that ends
    // at 22. In the repeated key row 0x0D gives string first, then color, and the later one stays.
    const HeaderCase cases[] = {
        {"empty input takes the rev-like path", {}, false, false, 0, 0, 0, "", 0, {}, {}, {outOfBounds, badRev}},
        {"magic only", rive({}), true, false, 0, 0, 0, "", 0, {}, {}, {outOfBounds, badRive}},
        {"cut inside file id", rive({7, 0}), true, false, 7, 0, 0, "", 0, {}, {}, {outOfBounds, badRive}},
        {"too long version", rive({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}), true, false,
         UINT64_MAX, 0, 0, "", 0, {}, {}, {"varuint.too_long", badRive}},
        {"no ToC at the end of input", rive({7, 0, 5}), true, false, 7, 0, 5, "", 7, {}, {}, {}},
        {"empty ToC", rive({7, 0, 5, 0}), true, false, 7, 0, 5, "", 8, {}, {}, {}},
        {"two keys", rive({7, 0, 5, 3, 4, 0, 0x06, 0, 0, 0}), true, false, 7, 0, 5, "", 14, {3, 4},
         {{3, kDouble}, {4, kString}}, {}},
        {"five keys use two words", rive({7, 0, 5, 1, 2, 3, 4, 0x85, 0x01, 0, 0xE4, 0, 0, 0, 0x02, 0, 0, 0}), true,
         false, 7, 0, 5, "", 22, {1, 2, 3, 4, 133}, {{1, kUint}, {2, kString}, {3, kDouble}, {4, kColor}, {133, kDouble}},
         {}},
        {"repeated key keeps last type", rive({7, 0, 5, 9, 9, 0, 0x0D, 0, 0, 0}), true, false, 7, 0, 5, "", 14,
         {9, 9}, {{9, kColor}}, {}},
        {"ToC key cut off", rive({7, 0, 5, 3, 0x80}), true, false, 7, 0, 5, "", 0, {3}, {}, {outOfBounds, badToc}},
        {"missing type word", rive({7, 0, 5, 3, 0, 0x02, 0}), true, false, 7, 0, 5, "", 0, {3}, {},
         {outOfBounds, badToc}},
        {"second type word missing", rive({7, 0, 5, 1, 2, 3, 4, 5, 0, 0xFF, 0, 0, 0}), true, false, 7, 0, 5, "", 0,
         {1, 2, 3, 4, 5}, {{1, kColor}, {2, kColor}, {3, kColor}, {4, kColor}}, {outOfBounds, badToc}},
        {"rev-like ART", {1, 2, 3, 3, 'A', 'R', 'T'}, false, true, 1, 2, 3, "ART", 7, {}, {}, {}},
        {"rev-like ART with more marker text", {1, 2, 3, 5, 'A', 'R', 'T', 'X', 'Y', 9}, false, true, 1, 2, 3, "ARTXY",
         9, {}, {}, {}},
        {"rev-like other marker", {1, 2, 3, 3, 'A', 'R', 'X'}, false, false, 1, 2, 3, "ARX", 7, {}, {}, {}},
        {"rev-like short marker", {1, 2, 3, 2, 'A', 'R'}, false, false, 1, 2, 3, "AR", 6, {}, {}, {}},
        {"rev-like empty marker", {1, 2, 3, 0}, false, false, 1, 2, 3, "", 4, {}, {}, {}},
        {"rev-like cut in varuints", {1, 2}, false, false, 1, 2, 0, "", 0, {}, {}, {outOfBounds, badRev}},
        {"rev-like marker too long", {1, 2, 3, 9, 'A', 'R', 'T'}, false, false, 1, 2, 3, "", 0, {}, {},
         {outOfBounds, badRev}},
        {"short RIV prefix is rev-like", {'R', 'I', 'V'}, false, false, 'R', 'I', 'V', "", 0, {}, {},
         {outOfBounds, badRev}},
    };
    const RuntimeHeaderTools tools;
    for (const HeaderCase& c : cases) {
        Diagnostics d;
        // A fresh Diagnostics for each row keeps codes of earlier rows out of the comparison.
        const RuntimeHeaderInfo info = tools.readHeader(c.input, d);
        EXPECT_EQ(info.isRive, c.isRive) << c.name;
        EXPECT_EQ(info.isRevLikeArt, c.isRevLikeArt) << c.name;
        EXPECT_EQ(info.majorVersion, c.major) << c.name;
        EXPECT_EQ(info.minorVersion, c.minor) << c.name;
        EXPECT_EQ(info.fileId, c.fileId) << c.name;
        EXPECT_EQ(info.marker, c.marker) << c.name;
        EXPECT_EQ(info.bodyOffset, c.bodyOffset) << c.name;
        // Both fields must hold the same offset, also when the read failed and both are 0.
        EXPECT_EQ(info.headerSize, c.bodyOffset) << c.name;
        EXPECT_EQ(info.tocKeys, c.tocKeys) << c.name;
        EXPECT_EQ(info.fieldTypes, c.types) << c.name;
        // Order matters here: the low-level read error comes first and the header error that it
        // caused second.
        EXPECT_EQ(codesOf(d), c.codes) << c.name;
    }
}

// Each input stops in a different stage of the header, and the message must name that stage. Entry
// 0 is the low-level read error, so the stage message is entry 1.
TEST(RuntimeHeaderTools, FailureMessages) {
    const RuntimeHeaderTools tools;
    struct Case {
        Bytes input;
        std::string message;
    };
    const Case cases[] = {
        {rive({7}), "failed to read RIVE runtime header version/file id"},
        {rive({7, 0, 5, 0x80}), "failed to read RIVE runtime property ToC keys"},
        {rive({7, 0, 5, 3, 0}), "failed to read RIVE runtime property ToC field types"},
        {{1}, "failed to read rev-like header version/file id/marker length"},
        {{1, 2, 3, 4, 'A'}, "failed to read rev-like ART marker payload"},
    };
    for (const Case& c : cases) {
        Diagnostics d;
        tools.readHeader(c.input, d);
        // Must be an ASSERT, because the next line indexes entry 1 and would run past the end of a
        // shorter list.
        ASSERT_EQ(d.entries().size(), 2u) << c.message;
        EXPECT_EQ(d.entries()[1].message, c.message);
    }
    Diagnostics d;
    // The declared marker length 9 is kept although only three marker bytes follow, so a caller
    // can still see what the input claimed.
    const RuntimeHeaderInfo info = tools.readHeader({1, 2, 3, 9, 'A', 'R', 'T'}, d);
    EXPECT_EQ(info.markerLength, 9u);
    EXPECT_EQ(d.entries()[0].message, "readBytes exceeds available input bytes");
}

// Expected bytes are spelled out here instead of being read back, so a mistake shared by writer
// and reader would still show up. In the five-key call the types color, color, uint, double pack
// to 3 + 12 + 0 + 128 = 0x8F.
TEST(RuntimeHeaderTools, WriteGivesTheDocumentedBytes) {
    const RuntimeHeaderTools tools;
    Diagnostics d;
    EXPECT_EQ(tools.writeRiveHeader(7, 0, 5, {3, 4}, {{3, kDouble}, {4, kString}}, d),
              rive({7, 0, 5, 3, 4, 0, 0x06, 0, 0, 0}));
    EXPECT_EQ(tools.writeRiveHeader(7, 0, 5, {}, {}, d), rive({7, 0, 5, 0}));
    // 200 needs two varuint bytes: 0xC8 holds the low seven bits (72) plus the continuation bit,
    // and 0x01 adds 128. The last 0 ends the empty ToC, and no type word follows it.
    EXPECT_EQ(tools.writeRiveHeader(200, 1, 0, {}, {}, d), rive({0xC8, 0x01, 1, 0, 0}));
    // Keys go out as given: repeated keys twice, the fifth key alone in a second word.
    EXPECT_EQ(tools.writeRiveHeader(7, 0, 5, {9, 9, 1, 2, 300}, {{9, kColor}, {1, kUint}, {2, kDouble}, {300, kColor}},
                                    d),
              rive({7, 0, 5, 9, 9, 1, 0x02, 0xAC, 0x02, 0, 0x8F, 0, 0, 0, 0x03, 0, 0, 0}));
    EXPECT_TRUE(d.entries().empty());
}

// Key 3 has a type and 212 has none. One gap must void the whole header, so the result is empty
// rather than a partial ToC, and the message names the offending key.
TEST(RuntimeHeaderTools, WriteRejectsKeyWithoutType) {
    const RuntimeHeaderTools tools;
    Diagnostics d;
    EXPECT_TRUE(tools.writeRiveHeader(7, 0, 5, {3, 212}, {{3, kUint}}, d).empty());
    ASSERT_EQ(d.entries().size(), 1u);
    EXPECT_EQ(d.entries()[0].code, "runtime_header_tools.missing_toc_type");
    EXPECT_EQ(d.entries()[0].message, "property ToC key has no field type: 212");
}

TEST(RuntimeHeaderTools, WrittenHeaderReadsBack) {
    const RuntimeHeaderTools tools;
    // Seven keys fill one type word and part of a second. 212 and 376 take two varuint bytes and
    // 1ULL << 40 takes six, so multi-byte keys and keys beyond 32 bits are covered along with the
    // ten-byte file id.
    const std::vector<std::uint64_t> keys{4, 5, 7, 88, 212, 376, 1ULL << 40};
    const Types types{{4, kString}, {5, kUint}, {7, kDouble}, {88, kColor}, {212, kString}, {376, kUint},
                      {1ULL << 40, kColor}};
    Diagnostics d;
    const Bytes header = tools.writeRiveHeader(7, 2, UINT64_MAX, keys, types, d);
    const RuntimeHeaderInfo info = tools.readHeader(header, d);
    EXPECT_TRUE(d.entries().empty());
    EXPECT_TRUE(info.isRive);
    EXPECT_EQ(info.majorVersion, 7u);
    EXPECT_EQ(info.minorVersion, 2u);
    EXPECT_EQ(info.fileId, UINT64_MAX);
    EXPECT_EQ(info.tocKeys, keys);
    EXPECT_EQ(info.fieldTypes, types);
    EXPECT_EQ(info.bodyOffset, header.size());
}
