/*
 * Runs a header reader over small hand-built byte sequences and checks each result twice, first as
 * the parsed header and then as the report section built from it. The flow is bytes to
 * readHeader(), which also fills a diagnostics collector, and from there the header to
 * buildSection(). The first test is a table over file kinds and broken inputs, and the second pins
 * the section's names, attributes and captured header bytes.
 */
#include "rive_preview/rev/rev_header_reader.hpp"

#include "rev_fixture_builder.hpp"
#include "support/diagnostic_codes.hpp"

#include <gtest/gtest.h>

using namespace quorlin::rive_preview;
using kelvara::test::codesOf;
using kelvara::test::RevFixture;

namespace {

// One table row: the input bytes with the header, section fields and diagnostics expected from
// them. A warning and a diagnostic are separate outcomes, so a row can expect either one without
// the other.
struct HeaderCase {
    const char* name;
    std::vector<std::uint8_t> bytes;
    FileKind kind;
    std::string profile;
    std::vector<std::string> fieldValues;  // values of the fields, in order
    std::vector<std::string> diagnosticCodes;
    bool warned;
};

} // namespace

TEST(RevHeaderReader, KindsProfilesAndFields) {
    // In the "rev ART" row the bytes 1, 2, 3 become major, minor and file id, the next 3 is the
    // marker length, and the body starts at 4 + 3 = 7. An eight-byte ARTBOARD marker moves the
    // body to 12 and is still reported as ART, while its hex keeps all eight bytes. Rows with no
    // marker bytes expect five fields instead of eight.
    const std::vector<HeaderCase> cases = {
        {"empty",
         {},
         FileKind::unknown,
         "UNKNOWN/0.0/body=0",
         {"0", "0", "0", "0", "UNKNOWN/0.0/body=0"},
         {"byte_reader.out_of_bounds", "runtime_header_tools.bad_rev_like_header"},
         true},
        {"rev ART",
         RevFixture().raw({1, 2, 3, 3, 'A', 'R', 'T', 9, 9}).bytes(),
         FileKind::rev,
         "REV-ART/1.2/marker=ART/body=7",
         {"1", "2", "3", "7", "REV-ART/1.2/marker=ART/body=7", "3", "ART", "415254"},
         {},
         false},
        {"rev ARTBOARD",
         RevFixture().revHeader(1, 0, 5, "ARTBOARD").bytes(),
         FileKind::rev,
         "REV-ART/1.0/marker=ART/body=12",
         {"1", "0", "5", "12", "REV-ART/1.0/marker=ART/body=12", "8", "ART", "415254424f415244"},
         {},
         false},
        {"other marker",
         RevFixture().revHeader(4, 1, 2, "ABC").bytes(),
         FileKind::unknown,
         "UNKNOWN/4.1/body=7",
         {"4", "1", "2", "7", "UNKNOWN/4.1/body=7", "3", "ABC", "414243"},
         {},
         true},
        {"empty marker",
         RevFixture().revHeader(1, 0, 0, "").bytes(),
         FileKind::unknown,
         "UNKNOWN/1.0/body=4",
         {"1", "0", "0", "4", "UNKNOWN/1.0/body=4"},
         {},
         true},
        {"runtime file",
         RevFixture().text("RIVE").raw({7, 0, 0, 0}).fill(30, 0x0a).bytes(),
         FileKind::riv,
         "RIVE/7.0/body=8",
         {"7", "0", "0", "8", "RIVE/7.0/body=8"},
         {},
         false},
        {"RIVE alone",
         RevFixture().text("RIVE").bytes(),
         FileKind::riv,
         "RIVE/0.0/body=0",
         {"0", "0", "0", "0", "RIVE/0.0/body=0"},
         {"byte_reader.out_of_bounds", "runtime_header_tools.bad_rive_header"},
         false},
    };
    const RevHeaderReader reader;
    for (const HeaderCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh collector for each row keeps one row's codes out of the next row's comparison.
        Diagnostics diagnostics;
        const RevHeader header = reader.readHeader(c.bytes, diagnostics);
        EXPECT_EQ(header.fileKind, c.kind);
        EXPECT_EQ(header.formatProfile, c.profile);
        EXPECT_EQ(codesOf(diagnostics), c.diagnosticCodes);
        EXPECT_EQ(header.warnings.size(), c.warned ? 1u : 0u);
        if (c.warned) {
            EXPECT_EQ(header.warnings[0], "expected ART marker in rev-like header");
        }
        const RevSection section = reader.buildSection(header);
        std::vector<std::string> values;
        for (const RevFieldCandidate& field : section.fields) {
            values.push_back(field.value);
            EXPECT_EQ(field.level, EvidenceLevel::verified);
            EXPECT_TRUE(field.attributes.empty());
        }
        EXPECT_EQ(values, c.fieldValues);
        EXPECT_EQ(section.attributes.at("fileKind"), toString(c.kind));
        EXPECT_EQ(section.attributes.at("formatProfile"), c.profile);
    }
}

TEST(RevHeaderReader, SectionShapeAndHeaderBytes) {
    const RevHeaderReader reader;
    Diagnostics diagnostics;
    // The input is 7 + 40 = 47 bytes, longer than the part the header keeps. The expected hex
    // covers the first 32 bytes, 7 of header and 25 of filler, which gives 64 digits.
    const auto bytes = RevFixture().raw({1, 2, 3, 3, 'A', 'R', 'T'}).fill(40, 0x0a).bytes();
    const RevHeader header = reader.readHeader(bytes, diagnostics);
    std::string expected = "01020303415254";
    for (int i = 0; i < 25; ++i) {
        expected += "0a";
    }
    EXPECT_EQ(header.headerBytes, expected);
    EXPECT_EQ(header.headerBytes.size(), 64u);
    EXPECT_EQ(header.marker, "ART");
    EXPECT_EQ(header.markerLength, 3u);
    EXPECT_EQ(header.bodyOffset, 7u);

    const RevSection section = reader.buildSection(header);
    EXPECT_EQ(section.name, "header");
    EXPECT_EQ(section.title, "confirmedHeader");
    EXPECT_EQ(section.level, EvidenceLevel::verified);
    EXPECT_EQ(section.startOffset, 0u);
    EXPECT_EQ(section.endOffset, 0u);
    EXPECT_EQ(section.attributes.at("source"), "RevHeaderReader");
    EXPECT_EQ(section.attributes.at("headerBytes"), header.headerBytes);
    std::vector<std::string> names;
    for (const auto& field : section.fields) {
        names.push_back(field.name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"major", "minor", "fileId", "bodyOffset", "formatProfile",
                                               "markerLength", "marker", "markerHex"}));

    // Input shorter than 32 bytes yields the hex of what is there, without padding.
    EXPECT_EQ(reader.readHeader({0x0a}, diagnostics).headerBytes, "0a");
}
