/*
 * Feeds hand-built byte streams to RuntimeRecordParser and pins the records, flags, offsets and
 * diagnostics that come back. revLike puts a fixed seven-byte header in front of a body, so a
 * record's expected offset is 7 plus its position in that body. The parser reads the body with two
 * field strategies, registry and legacy-rev, keeps one result and names the winner in an info
 * message, which probeMessage rebuilds for comparison. Each case starts with its own Diagnostics
 * list, because errors already in the list change what the parser does.
 */
#include "rive_preview/runtime_stream/runtime_record_parser.hpp"

#include "support/diagnostic_codes.hpp"

#include <gtest/gtest.h>

using namespace quorlin::rive_preview;
using kelvara::test::codesOf;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Rev-like header: versions 1.2, file id 3, marker "ART" (7 bytes).
Bytes revLike(const Bytes& body) {
    // Seven bytes, so the first body byte sits at offset 7. The expected bodyOffset and record
    // offsets below depend on this length and must move with it.
    Bytes out{1, 2, 3, 3, 'A', 'R', 'T'};
    for (std::uint8_t b : body) {
        out.push_back(b);
    }
    return out;
}

// Builds the whole message, so a test that compares against it pins the record count, the body
// offset and the chosen strategy in one check.
std::string probeMessage(std::size_t count, std::uint64_t bodyOffset, const char* strategy) {
    return "rev-like ART runtime stream probe parsed " + std::to_string(count) + " records from body offset " +
           std::to_string(bodyOffset) + " using " + strategy + " field strategy";
}

const std::string kProbe = "runtime_record_parser.rev_like_art_probe";

} // namespace

TEST(RevLikeArtProbe, OneArtboardKeepsRegistry) {
    Diagnostics d;
    // The body is type 1 followed by key 0, which ends the record. The record therefore has no
    // properties and its rawBytes are both body bytes, terminator included.
    const RuntimeParseResult result = RuntimeRecordParser().parseRevLikeArtStream(revLike({1, 0}), d);
    ASSERT_EQ(result.records.size(), 1u);
    EXPECT_EQ(result.records[0].typeKey, 1u);
    EXPECT_EQ(result.records[0].offset, 7u);
    EXPECT_EQ(result.records[0].rawBytes, (Bytes{1, 0}));
    EXPECT_TRUE(result.isRevLikeArt);
    EXPECT_TRUE(result.succeeded);
    EXPECT_EQ(result.bodyOffset, 7u);
    // Zero means no unparsed body is reported. The field is set to the body offset only when no
    // record could be read, as in UnparsableBodyReportsOnlyTheProbeInfo.
    EXPECT_EQ(result.unparsedBodyOffset, 0u);
    ASSERT_EQ(codesOf(d), std::vector<std::string>{kProbe});
    EXPECT_EQ(d.entries()[0].message, probeMessage(1, 7, "registry"));
    EXPECT_EQ(d.entries()[0].severity, DiagnosticSeverity::info);
}

// Key 4 is a string to the registry but a varuint to the legacy table, whose
// reading of the text bytes as keys here yields more records.
TEST(RevLikeArtProbe, MoreRecordsWin) {
    // registry: type 2, key 4 = string of the 2 bytes [0, 2], key 0: 1 record.
    // legacyRev: type 2, key 4 = varuint 2, key 0; then type 2, key 0: 2 records.
    const Bytes body{2, 4, 2, 0, 2, 0};
    Diagnostics d;
    const RuntimeParseResult result = RuntimeRecordParser().parseRevLikeArtStream(revLike(body), d);
    ASSERT_EQ(result.records.size(), 2u);
    EXPECT_EQ(result.records[0].offset, 7u);
    // The first legacy-rev record takes the four bytes 2, 4, 2, 0 at offsets 7 to 10, so the
    // second starts at 11. Offsets count from the start of the stream, not of the body.
    EXPECT_EQ(result.records[1].offset, 11u);
    EXPECT_EQ(result.records[0].property(4)->uintValue, 2u);
    EXPECT_TRUE(result.succeeded);
    EXPECT_EQ(d.entries().back().message, probeMessage(2, 7, "legacy-rev"));
}

TEST(RevLikeArtProbe, TieKeepsRegistry) {
    // Both read key 5 as a varuint.
    Diagnostics d;
    // Type 2, key 5 with value 9, then the terminator: one record under either strategy. Equal
    // counts leave the registry result in place, so legacy-rev needs strictly more records to win.
    const RuntimeParseResult result = RuntimeRecordParser().parseRevLikeArtStream(revLike({2, 5, 9, 0}), d);
    ASSERT_EQ(result.records.size(), 1u);
    EXPECT_EQ(d.entries().back().message, probeMessage(1, 7, "registry"));
}

TEST(RevLikeArtProbe, RejectedInputs) {
    const RuntimeRecordParser parser;
    {
        Diagnostics d;
        // A RIVE file is turned down with a single error, and isRevLikeArt stays false.
        const auto result = parser.parseRevLikeArtStream({'R', 'I', 'V', 'E', 7, 0, 0, 0, 1, 0}, d);
        EXPECT_EQ(codesOf(d), std::vector<std::string>{"runtime_record_parser.not_rev_like_art"});
        EXPECT_EQ(d.entries()[0].message, "input is not a rev-like ART runtime stream");
        EXPECT_TRUE(result.records.empty());
        EXPECT_FALSE(result.isRevLikeArt);
    }
    {
        Diagnostics d;
        // Only the last marker letter differs, X for T, and that is enough to reject an otherwise
        // well-formed header.
        parser.parseRevLikeArtStream({1, 2, 3, 3, 'A', 'R', 'X', 1, 0}, d);
        EXPECT_EQ(codesOf(d), std::vector<std::string>{"runtime_record_parser.not_rev_like_art"});
    }
    {
        Diagnostics d;
        // Empty input fails at the first byte read. The codes are listed from the innermost layer
        // outwards: byte reader, header reader, record parser.
        parser.parseRevLikeArtStream({}, d);
        EXPECT_EQ(codesOf(d), (std::vector<std::string>{"byte_reader.out_of_bounds",
                                                      "runtime_header_tools.bad_rev_like_header",
                                                      "runtime_record_parser.not_rev_like_art"}));
    }
    {
        Diagnostics d;
        // The header alone is valid, so isRevLikeArt and bodyOffset are filled in even though the
        // missing body is reported.
        const auto result = parser.parseRevLikeArtStream(revLike({}), d);
        EXPECT_EQ(codesOf(d), std::vector<std::string>{"runtime_record_parser.empty_rev_like_body"});
        EXPECT_EQ(d.entries()[0].message, "rev-like ART runtime stream has no body bytes");
        EXPECT_TRUE(result.isRevLikeArt);
        EXPECT_EQ(result.bodyOffset, 7u);
    }
}

// The header is still read, so isRevLikeArt and bodyOffset are set, but no records are returned
// and no probe message is added. Callers need an error-free list to get records.
TEST(RevLikeArtProbe, EarlierErrorInCallersListEndsTheProbe) {
    Diagnostics d;
    d.error("earlier.failure", "from before");
    const auto result = RuntimeRecordParser().parseRevLikeArtStream(revLike({1, 0}), d);
    EXPECT_TRUE(result.records.empty());
    EXPECT_FALSE(result.succeeded);
    EXPECT_TRUE(result.isRevLikeArt);
    EXPECT_EQ(result.bodyOffset, 7u);
    EXPECT_EQ(result.unparsedBodyOffset, 0u);
    EXPECT_EQ(codesOf(d), std::vector<std::string>{"earlier.failure"});
}

TEST(RevLikeArtProbe, UnparsableBodyReportsOnlyTheProbeInfo) {
    // A double property cut short fails under both strategies (key 58).
    Diagnostics d;
    // Type 2 with key 58 leaves one byte where a double needs eight. Both strategies end with 0
    // records, the tie goes to registry, and the read errors do not reach the caller's list.
    const auto result = RuntimeRecordParser().parseRevLikeArtStream(revLike({2, 58, 0}), d);
    EXPECT_TRUE(result.records.empty());
    EXPECT_FALSE(result.succeeded);
    EXPECT_EQ(result.unparsedBodyOffset, 7u);
    ASSERT_EQ(codesOf(d), std::vector<std::string>{kProbe});
    EXPECT_EQ(d.entries()[0].message, probeMessage(0, 7, "registry"));
}

TEST(RevLikeArtProbe, RecordsWithParseErrorsAreNotASuccess) {
    // One good record, then a value cut short: the record survives, the parse is not clean.
    Diagnostics d;
    // The bytes 1, 0 form the good record; 2, 58, 0 then fails as in the test above. With one
    // record kept, unparsedBodyOffset stays 0 and the caller's list holds no error, so succeeded
    // is what tells this result from a full parse.
    const auto result = RuntimeRecordParser().parseRevLikeArtStream(revLike({1, 0, 2, 58, 0}), d);
    ASSERT_EQ(result.records.size(), 1u);
    EXPECT_FALSE(result.succeeded);
    EXPECT_EQ(result.unparsedBodyOffset, 0u);
    EXPECT_TRUE(d.ok());
}

TEST(RevLikeArtProbe, RecordsStopAtTheBudget) {
    // Each pair of zero bytes is an empty record of type 0: past 2^20 records
    // the rest is not read, and the parse is no success.
    constexpr std::size_t kBudget = std::size_t{1} << 20;
    {
        Diagnostics d;
        // Two bytes per record, so 2 * kBudget + 2 zero bytes hold exactly one record more than
        // the budget allows.
        const auto past = RuntimeRecordParser().parseRevLikeArtStream(revLike(Bytes(2 * kBudget + 2, 0)), d);
        EXPECT_EQ(past.records.size(), kBudget);
        EXPECT_FALSE(past.succeeded);
    }
    Diagnostics riv;
    // An eight-byte RIVE header whose last zero ends an empty key list. The zero bytes appended
    // next are therefore read as records, again one past the budget.
    Bytes file{'R', 'I', 'V', 'E', 7, 0, 0, 0};
    file.resize(file.size() + 2 * kBudget + 2, 0);
    // The plain parse keeps the same number of records and reports the cut as a diagnostic, since
    // it returns the records without a succeeded flag.
    EXPECT_EQ(RuntimeRecordParser().parse(file, riv).size(), kBudget);
    EXPECT_EQ(codesOf(riv), std::vector<std::string>{"runtime_record_parser.too_many_records"});
}
