/*
 * Checks the search for strings in raw bytes: length-prefixed candidates with their
 * classification, tier and nearby property keys, plain ASCII runs, and the two report sections
 * made from them. Small buffers pin down the limits one at a time. A plainly written reference
 * scan then has to agree with the reader on random input, including resource blocks that hide
 * text. The reference borrows the reader's own classifier and varint search, so those two are
 * proved only by their separate tests.
 */
#include "rive_preview/rev/rev_string_reader.hpp"

#include "rev_fixture_builder.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>

using namespace quorlin::rive_preview;
using kelvara::test::RevFixture;

namespace {

using Bytes = std::vector<std::uint8_t>;

// The length limit comes before the count limit here, while the reader takes them the other way
// round. Both are plain 64-bit numbers, so a mix-up would compile.
std::vector<RevStringCandidate> scanAll(const Bytes& bytes, const std::vector<RevResourceBlock>& blocks = {},
                                        std::uint64_t maxLength = 160, std::uint64_t maxCount = 5000,
                                        bool skipLayout = false, bool signalOnly = false) {
    Diagnostics diagnostics;
    auto result = RevStringReader().scanLengthPrefixedStrings(bytes, blocks, maxCount, maxLength, skipLayout,
                                                              signalOnly, diagnostics);
    EXPECT_TRUE(diagnostics.entries().empty());
    return result;
}

// Finds a candidate by the offset of its prefix, since text bytes can act as prefixes and add
// further candidates. The pointer leads into the given vector: with a temporary it may only be
// compared with null, not read later.
const RevStringCandidate* at(const std::vector<RevStringCandidate>& candidates, std::uint64_t offset) {
    for (const auto& candidate : candidates) {
        if (candidate.offset == offset) {
            return &candidate;
        }
    }
    return nullptr;
}

std::string hexOf(const Bytes& b, std::uint64_t begin, std::uint64_t end) {
    std::string hex;
    // Two hex digits and the terminating zero.
    char digits[3];
    // The end is clamped to the buffer, so a caller may ask for 16 bytes of context behind a text
    // that ends earlier.
    for (std::uint64_t i = begin; i < std::min<std::uint64_t>(end, b.size()); ++i) {
        std::snprintf(digits, sizeof digits, "%02x", b[i]);
        hex += digits;
    }
    return hex;
}

// The scan written the plain way: every block asked at every byte, every
// byte of every text tested, the public classifier for every candidate.
std::vector<RevStringCandidate> referenceScan(const Bytes& b, const std::vector<RevResourceBlock>& blocks,
                                              std::uint64_t maxCount, std::uint64_t maxLength, bool skipLayout,
                                              bool signalOnly) {
    const RevStringReader reader;
    std::vector<RevStringCandidate> out;
    const std::uint64_t n = b.size();
    // One byte at a time, also after a hit, so candidates inside the text of another one are
    // reported too.
    for (std::uint64_t p = 0; p < n; ++p) {
        bool inside = false;
        for (const auto& block : blocks) {
            // The block end is exclusive, and an incomplete block hides nothing.
            inside = inside || (block.complete && block.offset <= p && p < block.offset + block.size);
        }
        if (inside) {
            continue;
        }
        // The raw byte is the length in both forms. With a second byte of 1 the varint value is
        // the low seven bits plus 128, which is the first byte again: 0xA0 0x01 gives 32 + 128 =
        // 160 = 0xA0.
        const std::uint64_t len = b[p];
        std::uint64_t prefix = 0;
        if (len >= 3 && len <= 127) {
            prefix = 1;
        } else if (maxLength >= 128 && len >= 128 && p + 1 < n && b[p + 1] == 1) {
            prefix = 2;
        } else {
            continue;
        }
        // A text may end exactly at the end of the buffer but not beyond it.
        if (len > maxLength || p + prefix + len > n) {
            continue;
        }
        const std::uint64_t v = p + prefix;
        const std::uint64_t e = v + len;
        bool meets = false;
        for (const auto& block : blocks) {
            // This tests the whole range from prefix to text end, so a block that starts later,
            // within the text, also rules the candidate out. A complete block of size 0 strictly
            // between the two ends counts as well, although it contains no position.
            meets = meets || (block.complete && block.offset < e && p < block.offset + block.size);
        }
        if (meets) {
            continue;
        }
        bool printable = true;
        // Blank to tilde are allowed. Tabs, line breaks, DEL and bytes from 0x80 up reject the
        // whole text instead of shortening it.
        for (std::uint64_t k = v; k < e; ++k) {
            printable = printable && b[k] >= 0x20 && b[k] <= 0x7E;
        }
        if (!printable) {
            continue;
        }
        RevStringCandidate c;
        c.offset = p;
        c.valueOffset = v;
        c.value.assign(reinterpret_cast<const char*>(&b[v]), std::size_t(len));
        c.length = len;
        c.prefixHex = hexOf(b, p, v);
        c.classification = reader.classifyString(c.value);
        c.candidateTier = reader.candidateTier(c.classification);
        // Dropped candidates are skipped before they are stored and so do not use up the count
        // limit.
        if ((skipLayout && c.classification == "builtinLayoutTerm") || (signalOnly && c.candidateTier != "signal")) {
            continue;
        }
        Diagnostics ignored;
        c.propertyKeyCandidates = reader.varintsEndingAt(b, p, 5, ignored);
        // The start is tested first because p - 16 would wrap for the first 16 positions.
        c.contextHex = hexOf(b, p < 16 ? 0 : p - 16, e + 16);
        out.push_back(c);
        // The limit is looked at after storing, so a limit of 0 still returns one candidate. The
        // reader has to do the same.
        if (out.size() >= maxCount) {
            break;
        }
    }
    return out;
}

void expectSameCandidates(const std::vector<RevStringCandidate>& actual,
                          const std::vector<RevStringCandidate>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        const auto& a = actual[i];
        const auto& e = expected[i];
        // A different offset ends the comparison, because from there on the two lists no longer
        // line up and further mismatches would say nothing.
        ASSERT_EQ(a.offset, e.offset) << i;
        EXPECT_EQ(a.valueOffset, e.valueOffset);
        EXPECT_EQ(a.value, e.value);
        EXPECT_EQ(a.length, e.length);
        EXPECT_EQ(a.prefixHex, e.prefixHex);
        EXPECT_EQ(a.classification, e.classification) << a.value;
        EXPECT_EQ(a.candidateTier, e.candidateTier);
        EXPECT_EQ(a.contextHex, e.contextHex);
        ASSERT_EQ(a.propertyKeyCandidates.size(), e.propertyKeyCandidates.size());
        // Only the first key is compared in detail, and the guard keeps an empty list from being
        // indexed.
        if (!a.propertyKeyCandidates.empty()) {
            EXPECT_EQ(a.propertyKeyCandidates[0].offset, e.propertyKeyCandidates[0].offset);
            EXPECT_EQ(a.propertyKeyCandidates[0].hex, e.propertyKeyCandidates[0].hex);
        }
    }
}

} // namespace

TEST(RevStringReader, OneBytePrefixCandidate) {
    const Bytes bytes = RevFixture().raw({0x05}).text("abcde").bytes();
    const auto candidates = scanAll(bytes);
    ASSERT_EQ(candidates.size(), 1u);
    const RevStringCandidate& c = candidates[0];
    EXPECT_EQ(c.offset, 0u);
    EXPECT_EQ(c.valueOffset, 1u);
    EXPECT_EQ(c.value, "abcde");
    EXPECT_EQ(c.length, 5u);
    EXPECT_EQ(c.prefixHex, "05");
    EXPECT_EQ(c.classification, "nameOrText");
    EXPECT_EQ(c.candidateTier, "structuralName");
    EXPECT_TRUE(c.propertyKeyCandidates.empty());
    // Context may reach 16 bytes to each side but stops at the buffer, so here it is the whole
    // input, prefix included.
    EXPECT_EQ(c.contextHex, "056162636465");
}

TEST(RevStringReader, LengthBytesBelowThreeStartNothing) {
    for (int length : {0, 1, 2}) {
        // The letters cannot start a candidate either: "a" as a length means 97 bytes, far more
        // than are left.
        EXPECT_TRUE(scanAll(RevFixture().raw({length}).text("abc").bytes()).empty()) << length;
    }
    const auto three = scanAll(RevFixture().raw({3}).text("abc").bytes());
    ASSERT_EQ(three.size(), 1u);
    EXPECT_EQ(three[0].value, "abc");
}

TEST(RevStringReader, TwoBytePrefixLimits) {
    // The filler "." is 46 and itself a valid length, so these buffers hold many more candidates.
    // The checks therefore ask for offset 0 instead of counting.
    const Bytes long160 = RevFixture().raw({0xA0, 0x01}).fill(160, '.').bytes();
    const auto at160 = scanAll(long160, {}, 160);
    const RevStringCandidate* c = at(at160, 0);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->length, 160u);
    EXPECT_EQ(c->valueOffset, 2u);
    EXPECT_EQ(c->prefixHex, "a001");
    // The limit applies to the text without its prefix: 160 passes at 160 and fails at 159.
    EXPECT_EQ(at(scanAll(long160, {}, 159), 0), nullptr);

    const Bytes long161 = RevFixture().raw({0xA1, 0x01}).fill(161, '.').bytes();
    EXPECT_EQ(at(scanAll(long161, {}, 160), 0), nullptr);
    // As a varint, 0x80 0x02 would be 256. Only a second byte of 1 is accepted, so this is no
    // prefix at all.
    const Bytes notLeb = RevFixture().raw({0x80, 0x02}).fill(130, '.').bytes();
    EXPECT_EQ(at(scanAll(notLeb, {}, 160), 0), nullptr);
    const Bytes short128 = RevFixture().raw({0x80, 0x01}).fill(128, '.').bytes();
    EXPECT_NE(at(scanAll(short128, {}, 160), 0), nullptr);
    // A limit below 128 leaves no length that would need two prefix bytes.
    EXPECT_EQ(at(scanAll(short128, {}, 127), 0), nullptr);
}

TEST(RevStringReader, TextMustBePrintableAndInsideTheBuffer) {
    EXPECT_TRUE(scanAll(RevFixture().raw({5}).text("abcd").bytes()).empty());
    // These are control characters and the values next to and beyond the printable range, each set
    // in the middle of a text that is otherwise fine.
    for (int bad : {0x09, 0x0A, 0x7F, 0x80, 0xFF}) {
        const Bytes bytes = RevFixture().raw({5}).text("ab").raw({bad}).text("cd").bytes();
        EXPECT_EQ(at(scanAll(bytes), 0), nullptr) << bad;
    }
}

TEST(RevStringReader, CompleteBlocksHideTextIncompleteOnesDoNot) {
    // 0x05 "abcde" at offset 10; a block ending at 11 overlaps its prefix only.
    const Bytes bytes = RevFixture().fill(10).raw({5}).text("abcde").fill(10).bytes();
    // The end 2 + 9 = 11 is exclusive, so the last byte covered is 10, the prefix.
    EXPECT_EQ(at(scanAll(bytes, {{2, "png", 9, true, ""}}), 10), nullptr);
    EXPECT_NE(at(scanAll(bytes, {{2, "png", 9, false, ""}}), 10), nullptr);
    // A block starting at the last text byte, and one starting right after it.
    EXPECT_EQ(at(scanAll(bytes, {{15, "svg", 11, true, ""}}), 10), nullptr);
    // The text takes bytes 11 to 15. A block from 16 on only touches it.
    EXPECT_NE(at(scanAll(bytes, {{16, "svg", 11, true, ""}}), 10), nullptr);
    // Positions inside a complete block are not tried at all.
    EXPECT_EQ(at(scanAll(bytes, {{10, "riff", 1, true, "WAVE"}}), 10), nullptr);
}

TEST(RevStringReader, Classification) {
    // The near misses mark the borders: layout terms depend on case, while "HEAD" and "ATTACK"
    // pass in capitals. "Backbone" shows that "bone" may stand anywhere, "my timeline" that a
    // timeline must begin the text, and "forearm" that this part needs its side in front.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"Left align", "builtinLayoutTerm"},     {"left align", "nameOrText"},
        {"None", "builtinLayoutTerm"},           {"Column Reverse", "builtinLayoutTerm"},
        {"L-bone 2", "boneName"},                {"Backbone", "boneName"},
        {"L-Forearm", "skeletonPartName"},       {"R-leg", "skeletonPartName"},
        {"Chest", "skeletonPartName"},           {"HEAD", "skeletonPartName"},
        {"forearm", "nameOrText"},               {"l-arm", "nameOrText"},
        {"L-cup", "nameOrText"},                 {"State Machine 1", "stateMachineName"},
        {"Timeline 3", "animationName"},         {"my timeline", "nameOrText"},
        {"Idle", "animationOrStateName"},        {"ATTACK", "animationOrStateName"},
        {"Idle 2", "nameOrText"},                {"ComponentLayer", "componentName"},
        {"component", "nameOrText"},             {"", "nameOrText"},
    };
    const RevStringReader reader;
    for (const auto& [value, expected] : cases) {
        EXPECT_EQ(reader.classifyString(value), expected) << value;
    }
    EXPECT_EQ(reader.candidateTier("boneName"), "signal");
    EXPECT_EQ(reader.candidateTier("animationOrStateName"), "signal");
    EXPECT_EQ(reader.candidateTier("componentName"), "structuralName");
    EXPECT_EQ(reader.candidateTier("nameOrText"), "structuralName");
    EXPECT_EQ(reader.candidateTier("builtinLayoutTerm"), "noise");
    // A classification the reader does not know falls into the noise tier.
    EXPECT_EQ(reader.candidateTier("whatever"), "noise");
}

TEST(RevStringReader, DropFlags) {
    const Bytes bytes = RevFixture().name("None").fill(2).name("Group 1").fill(2).name("L-bone").bytes();
    // The three names land in three tiers, noise, structural name and signal, so each flag removes
    // a different one.
    EXPECT_EQ(scanAll(bytes).size(), 3u);
    const auto noLayout = scanAll(bytes, {}, 160, 5000, true, false);
    ASSERT_EQ(noLayout.size(), 2u);
    EXPECT_EQ(noLayout[0].value, "Group 1");
    // With signal only, the structural "Group 1" goes as well. The layout flag adds nothing here,
    // as "None" is noise anyway.
    const auto signal = scanAll(bytes, {}, 160, 5000, true, true);
    ASSERT_EQ(signal.size(), 1u);
    EXPECT_EQ(signal[0].value, "L-bone");
    EXPECT_EQ(signal[0].candidateTier, "signal");
}

TEST(RevStringReader, MaxCountStopsTheScan) {
    RevFixture fixture;
    for (int i = 0; i < 10; ++i) {
        fixture.name("abc").fill(1);
    }
    EXPECT_EQ(scanAll(fixture.bytes(), {}, 160, 4).size(), 4u);
    // A limit of 0 does not mean none: the count is checked after a candidate is stored.
    EXPECT_EQ(scanAll(fixture.bytes(), {}, 160, 0).size(), 1u);
}

TEST(RevStringReader, VarintsEndingAt) {
    const RevStringReader reader;
    Diagnostics diagnostics;
    // Nothing lies before position 0, so there is no varint to find.
    EXPECT_TRUE(reader.varintsEndingAt({0x85, 0x03}, 0, 5, diagnostics).empty());
    const auto tokens = reader.varintsEndingAt({0x85, 0x03}, 2, 5, diagnostics);
    ASSERT_EQ(tokens.size(), 1u);
    EXPECT_EQ(tokens[0].offset, 0u);
    // Low seven bits first: 5 + 3 * 128 = 389. Of the two varints that end here, the longer one is
    // returned.
    EXPECT_EQ(tokens[0].value, 389u);
    EXPECT_EQ(tokens[0].byteLength, 2u);
    EXPECT_EQ(tokens[0].hex, "8503");
    // The last byte has its continuation bit set, so no varint ends at this position.
    EXPECT_TRUE(reader.varintsEndingAt({0x05, 0x85}, 2, 5, diagnostics).empty());
    // Reaching back only one byte sees the short token.
    const auto shortToken = reader.varintsEndingAt({0x85, 0x03}, 2, 1, diagnostics);
    ASSERT_EQ(shortToken.size(), 1u);
    EXPECT_EQ(shortToken[0].value, 3u);
    EXPECT_TRUE(diagnostics.entries().empty());

    // In a scan: the key varint right before the prefix.
    const auto candidates = scanAll(RevFixture().fill(3, 0x80).keyedName(300, "Idle").bytes());
    // Three filler bytes and the key 300, written as AC 02, put the length byte of "Idle" at 5.
    const RevStringCandidate* idle = at(candidates, 5);
    ASSERT_NE(idle, nullptr);
    ASSERT_EQ(idle->propertyKeyCandidates.size(), 1u);
    EXPECT_EQ(idle->propertyKeyCandidates[0].offset, 0u);  // the 0x80 run joins the varint
    // All bytes before the last one have the continuation bit, so the search goes back over its
    // full five bytes and does not stop at the real key at offset 3.
    EXPECT_EQ(idle->propertyKeyCandidates[0].byteLength, 5u);
}

TEST(RevStringReader, AsciiRuns) {
    const RevStringReader reader;
    // The runs start at 0, 4 and 9. The first is one character too short, and the tab separates
    // the other two just as the zero byte does.
    const Bytes bytes = RevFixture().text("abc").raw({0}).text("abcd").raw({9}).text("efgh").bytes();
    const auto hits = reader.scanAsciiStrings(bytes, 4, 500);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].offset, 4u);
    EXPECT_EQ(hits[0].text, "abcd");
    EXPECT_EQ(hits[1].offset, 9u);
    EXPECT_EQ(hits[1].text, "efgh");
    // As in the candidate scan, a limit of 0 still lets one hit through.
    EXPECT_EQ(reader.scanAsciiStrings(bytes, 4, 0).size(), 1u);

    RevFixture many;
    for (int i = 0; i < 600; ++i) {
        many.text("word").raw({0});
    }
    // There are 600 runs in the input, so the limit is what ends this search.
    EXPECT_EQ(reader.scanAsciiStrings(many.bytes(), 4, 500).size(), 500u);
    EXPECT_TRUE(reader.scanAsciiStrings({}, 4, 500).empty());
}

TEST(RevStringReader, Sections) {
    const RevStringReader reader;
    const RevSection strings = reader.buildAsciiSection({{7, "hello"}});
    EXPECT_EQ(strings.name, "strings");
    EXPECT_EQ(strings.title, "stringTable");
    EXPECT_EQ(strings.level, EvidenceLevel::probeOnly);
    EXPECT_EQ(strings.attributes,
              (RevAttributes{{"source", "RevStringReader.scanAsciiStrings"}, {"stringCount", "1"}}));
    ASSERT_EQ(strings.fields.size(), 1u);
    EXPECT_EQ(strings.fields[0].name, "string");
    EXPECT_EQ(strings.fields[0].offset, 7u);
    EXPECT_EQ(strings.fields[0].value, "hello");
    EXPECT_TRUE(strings.fields[0].attributes.empty());

    // Key 55 takes byte 0 and the length of "Walk" byte 1. The field checked below carries that
    // prefix offset, not the start of the text at 2.
    const auto candidates = scanAll(RevFixture().keyedName(55, "Walk").fill(2).name("Group").bytes());
    ASSERT_EQ(candidates.size(), 2u);
    const RevSection section = reader.buildCandidateSection(candidates);
    EXPECT_EQ(section.name, "length-prefixed-strings");
    EXPECT_EQ(section.title, "lengthPrefixedStringCandidates");
    EXPECT_EQ(section.attributes,
              (RevAttributes{{"candidateCount", "2"}, {"source", "RevStringReader.scanLengthPrefixedStrings"}}));
    ASSERT_EQ(section.fields.size(), 2u);
    EXPECT_EQ(section.fields[0].name, "stringCandidate");
    EXPECT_EQ(section.fields[0].offset, 1u);
    EXPECT_EQ(section.fields[0].value, "Walk");
    // The evidence level is set per candidate: the signal name counts as inferred, the structural
    // name further down only as a probe result.
    EXPECT_EQ(section.fields[0].level, EvidenceLevel::inferred);
    EXPECT_EQ(section.fields[0].attributes,
              (RevAttributes{{"byteLength", "4"},
                             {"candidateTier", "signal"},
                             {"classification", "animationOrStateName"},
                             {"propertyKeyCandidateCount", "1"}}));
    EXPECT_EQ(section.fields[1].level, EvidenceLevel::probeOnly);
    EXPECT_EQ(section.fields[1].attributes.at("candidateTier"), "structuralName");

    // Both builders return a section even for empty input, so a report can show that nothing was
    // found.
    const RevSection empty = reader.buildCandidateSection({});
    EXPECT_EQ(empty.attributes.at("candidateCount"), "0");
    EXPECT_TRUE(reader.buildAsciiSection({}).fields.empty());
}

// Names, noise, blocks and long printable runs mixed at random: the cursor
// based scan must give exactly what the plain scan gives.
TEST(RevStringReader, AgreesWithPlainScanOnRandomInput) {
    // The fixed seed lets a failing round be repeated by its number.
    std::mt19937 random(77);
    const std::vector<std::string> names = {"L-bone", "R-Forearm", "HEAD", "State Machine 1", "Timeline 2",
                                            "idle",   "Run",       "None", "ComponentX",      "Group 12",
                                            "bone",   "l-arm",     "L-BONE chest", "sTaTe MaChInE"};
    for (int round = 0; round < 200; ++round) {
        RevFixture fixture;
        std::vector<RevResourceBlock> blocks;
        const int parts = 1 + int(random() % 40);
        for (int k = 0; k < parts; ++k) {
            switch (random() % 6) {
            case 0:
                // Keys below 400 are written as one or two varint bytes, so both lengths come up
                // in front of a name.
                fixture.keyedName(random() % 400, names[random() % names.size()]);
                break;
            case 1:
                // A name without a prefix of its own can still be taken in by an earlier byte that
                // happens to work as a length.
                fixture.text(names[random() % names.size()]);
                break;
            case 2:
                for (int r = int(random() % 12); r > 0; --r) {
                    fixture.raw({int(random() % 256)});
                }
                break;
            case 3:
                for (int r = int(random() % 200); r > 0; --r) {
                    // 0x20 plus at most 94 stays within blank to tilde. In such a run nearly each
                    // byte is also a possible length, which gives many overlapping candidates.
                    fixture.raw({int(0x20 + random() % 95)});
                }
                break;
            case 4:
                // The block starts up to 29 bytes ahead of the current end and may lie partly or
                // wholly behind the final buffer. Its size can be 0, and about one in three is
                // incomplete.
                blocks.push_back({fixture.size() + random() % 30, "png", random() % 40, random() % 3 != 0, ""});
                break;
            default:
                // Two-byte prefixes for 128 to 167, so lengths on both sides of the limit of 160
                // occur.
                fixture.raw({int(128 + random() % 40), 1});
                break;
            }
        }
        // Starts jump ahead by a random amount, so the blocks can be created out of order. The
        // cursor based scan gets them sorted by offset; the plain one would not care. They may
        // still overlap.
        std::sort(blocks.begin(), blocks.end(),
                  [](const RevResourceBlock& a, const RevResourceBlock& b) { return a.offset < b.offset; });
        SCOPED_TRACE(round);
        for (const bool signalOnly : {false, true}) {
            // Every fourth round switches the two-byte prefixes off, and every fifth stops after
            // seven candidates. Even rounds also drop layout terms, so the options are tried in
            // combination.
            const std::uint64_t maxLength = round % 4 == 0 ? 127 : 160;
            const std::uint64_t maxCount = round % 5 == 0 ? 7 : 5000;
            // The two calls take the length and count limits in opposite order.
            expectSameCandidates(scanAll(fixture.bytes(), blocks, maxLength, maxCount, round % 2 == 0, signalOnly),
                                 referenceScan(fixture.bytes(), blocks, maxCount, maxLength, round % 2 == 0,
                                               signalOnly));
        }
    }
}
