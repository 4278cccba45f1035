/*
 * Checks the scan that finds PNG, RIFF and SVG data in a byte buffer, and the report section built
 * from the blocks it returns. A slow reference scan stands beside the reader: the table of
 * hand-computed cases is run against both, and the random test then compares the two on input with
 * no written answer. Blocks are reported in order of their start and may overlap or nest, because
 * finding one does not move the search past it. Sizes are the declared ones and can reach beyond
 * the input.
 */
#include "rive_preview/rev/rev_resource_reader.hpp"

#include "rev_fixture_builder.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

using namespace quorlin::rive_preview;
using kelvara::test::RevFixture;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Runs the reader and fails the test if it records a diagnostic. The check does not stop the test,
// so the blocks are still returned and compared.
std::vector<RevResourceBlock> scan(const Bytes& bytes) {
    Diagnostics diagnostics;
    std::vector<RevResourceBlock> blocks = RevResourceReader().scanResources(bytes, diagnostics);
    EXPECT_TRUE(diagnostics.entries().empty());
    return blocks;
}

// The scan written the plain way: every walk and every search from scratch.
std::vector<RevResourceBlock> referenceScan(const Bytes& b) {
    std::vector<RevResourceBlock> blocks;
    // Offsets are kept in 64 bits so that adding a declared 32-bit length to a position cannot
    // wrap.
    const std::uint64_t n = b.size();
    static const std::uint8_t sig[8] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
    // The start moves by one byte even after a match, which is what lets an SVG or a second PNG
    // inside a PNG get its own block.
    for (std::uint64_t i = 0; i < n; ++i) {
        if (i + 8 <= n && std::memcmp(&b[i], sig, 8) == 0) {
            std::uint64_t p = i + 8;
            // The block starts out incomplete with size 0 and is replaced only when an IEND frame
            // is reached, so a broken chunk chain still reports its signature.
            RevResourceBlock block{i, "png", 0, false, ""};
            // A chunk without data takes 12 bytes: length, type and CRC of four each. Only that
            // frame has to fit; the data may run past the end, and the next round then stops the
            // walk.
            while (p + 12 <= n) {
                // The top byte is widened before its shift because a value of 0x80 or more shifted
                // by 24 does not fit a signed int. The lower three bytes do fit.
                const std::uint64_t len = (std::uint64_t(b[p]) << 24) | (b[p + 1] << 16) | (b[p + 2] << 8) | b[p + 3];
                // For length 0xFFFFFFF4 the sum of length and frame is exactly 2^32. In 32 bits it
                // would wrap to 0 and the walk would stay on the same chunk for ever.
                const std::uint64_t next = p + 12 + len;
                if (std::memcmp(&b[p + 4], "IEND", 4) == 0) {
                    // The size runs to the declared end of IEND even if the input is shorter:
                    // signature 8, frame 12 and length 1000 give 1020.
                    block = {i, "png", next - i, true, ""};
                    break;
                }
                p = next;
            }
            blocks.push_back(block);
        }
        if (i + 12 <= n && std::memcmp(&b[i], "RIFF", 4) == 0) {
            // The little-endian size field leaves out the tag and itself, hence the 8: a field of
            // 100 gives a block of 108. It is not compared with the input length, and the block
            // counts as complete either way.
            const std::uint64_t size = (std::uint64_t(b[i + 4]) | (b[i + 5] << 8) | (b[i + 6] << 16) |
                                        (std::uint64_t(b[i + 7]) << 24)) + 8;
            const std::string form(reinterpret_cast<const char*>(&b[i + 8]), 4);
            blocks.push_back({i, form == "WEBP" ? "riff-webp" : "riff", size, true, form});
        }
        // Ten bytes is the shortest match, the four of the opening plus the six of the closing
        // tag.
        if (i + 10 <= n && std::memcmp(&b[i], "<svg", 4) == 0) {
            // The search starts right behind the four opening characters, so a missing bracket
            // does not matter. Both ends of the range are inclusive, and without a closing tag no
            // block is added, unlike a broken PNG.
            for (std::uint64_t j = i + 4; j <= i + 200000 && j + 6 <= n; ++j) {
                if (std::memcmp(&b[j], "</svg>", 6) == 0) {
                    blocks.push_back({i, "svg", j + 6 - i, true, ""});
                    break;
                }
            }
        }
    }
    return blocks;
}

// A size mismatch leaves only this helper, which keeps the indexing below in range. The index
// printed with each check tells which block differs.
void expectSameBlocks(const std::vector<RevResourceBlock>& actual, const std::vector<RevResourceBlock>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        EXPECT_EQ(actual[i].offset, expected[i].offset) << i;
        EXPECT_EQ(actual[i].kind, expected[i].kind) << i;
        EXPECT_EQ(actual[i].size, expected[i].size) << i;
        EXPECT_EQ(actual[i].complete, expected[i].complete) << i;
        EXPECT_EQ(actual[i].detail, expected[i].detail) << i;
    }
}

struct ScanCase {
    const char* name;
    Bytes bytes;
    std::vector<RevResourceBlock> expected;
};

} // namespace

TEST(RevResourceReader, FindsSignaturesAsDefined) {
    // In the nested PNG case the outer walk goes 8, 28, 40 and the inner one 24, 40. From there
    // both pass 52 and end at 64, so the sizes are 64 and 64 - 16 = 48. In the SVG case the text
    // starts at 16, behind signature, length and type, and the end is 8 + 12 + 11 + 12 = 43.
    const std::vector<ScanCase> cases = {
        {"empty", {}, {}},
        {"no signature", RevFixture().text("plain text <sv RIF").bytes(), {}},
        {"png with bare IEND",
         RevFixture().pngSignature().raw({0, 0, 0, 0, 'I', 'E', 'N', 'D', 1, 2, 3, 4}).bytes(),
         {{0, "png", 20, true, ""}}},
        {"real 1x1 png after padding", RevFixture().fill(5).png1x1().fill(3).bytes(), {{5, "png", 67, true, ""}}},
        {"png chunk running past the end",
         RevFixture().pngSignature().u32be(100).text("IDAT").fill(8).bytes(),
         {{0, "png", 0, false, ""}}},
        {"png chunk length FFFFFFF4 ends the walk",
         RevFixture().pngSignature().u32be(0xFFFFFFF4u).text("IDAT").fill(40).bytes(),
         {{0, "png", 0, false, ""}}},
        {"png signature with no room for a chunk", RevFixture().pngSignature().fill(11).bytes(),
         {{0, "png", 0, false, ""}}},
        {"IEND frame cut by the end is not seen",
         RevFixture().pngSignature().u32be(0).text("IEND").fill(3).bytes(),
         {{0, "png", 0, false, ""}}},
        {"IEND with a length keeps the declared end",
         RevFixture().pngSignature().u32be(1000).text("IEND").fill(4).bytes(),
         {{0, "png", 1020, true, ""}}},
        {"riff webp declared larger than input", RevFixture().riffHeader(100).bytes(),
         {{0, "riff-webp", 108, true, "WEBP"}}},
        {"riff wave", RevFixture().riffHeader(100, "WAVE").bytes(), {{0, "riff", 108, true, "WAVE"}}},
        {"minimal webp", RevFixture().webpMinimal().bytes(), {{0, "riff-webp", 26, true, "WEBP"}}},
        {"riff with 11 bytes", RevFixture().text("RIFF").u32le(4).text("WEB").bytes(), {}},
        {"empty svg element", RevFixture().svg().bytes(), {{0, "svg", 11, true, ""}}},
        {"svg opening without bracket", RevFixture().text("<svg</svg>").bytes(), {{0, "svg", 10, true, ""}}},
        {"svg without closing tag", RevFixture().text("<svg width='1'>").bytes(), {}},
        {"svg with 9 bytes", RevFixture().text("<svg</svg").bytes(), {}},
        {"svg is case-sensitive", RevFixture().text("<SVG></SVG><svg></SVG>").bytes(), {}},
        {"two svgs share the first closing tag",
         RevFixture().text("<svg><svg></svg>").bytes(),
         {{0, "svg", 16, true, ""}, {5, "svg", 11, true, ""}}},
        {"png holding svg text",
         RevFixture().pngSignature().pngChunk("tEXt", RevFixture().svg().bytes()).u32be(0).text("IEND").u32be(0).bytes(),
         {{0, "png", 43, true, ""}, {16, "svg", 11, true, ""}}},
        {"png in a chunk of a png joins the outer chain",
         RevFixture()
             .pngSignature()
             .u32be(8).text("tEXt").pngSignature().u32be(4)  // the CRC doubles as the inner chunk length
             .u32be(0).text("abcd").u32be(0)
             .u32be(0).text("abcd").u32be(0)
             .u32be(0).text("IEND").u32be(0)
             .bytes(),
         {{0, "png", 64, true, ""}, {16, "png", 48, true, ""}}},
        {"two pngs", RevFixture().png1x1().fill(2).png1x1().bytes(),
         {{0, "png", 67, true, ""}, {69, "png", 67, true, ""}}},
    };
    for (const ScanCase& c : cases) {
        SCOPED_TRACE(c.name);
        expectSameBlocks(scan(c.bytes), c.expected);
        // Holding the reference to the same table keeps a mistake in it from passing as the truth
        // in the random test.
        expectSameBlocks(referenceScan(c.bytes), c.expected);
    }
}

TEST(RevResourceReader, SvgClosingTagWindowIs200000Bytes) {
    // The distance is counted from the opening to the closing tag. At 200000 the tag is still
    // found and the size is 200006; one byte more and there is no block.
    for (const std::uint64_t distance : {199999u, 200000u, 200001u}) {
        SCOPED_TRACE(distance);
        RevFixture fixture;
        fixture.text("<svg").padTo(distance, ' ').text("</svg>");
        const auto blocks = scan(fixture.bytes());
        if (distance <= 200000) {
            ASSERT_EQ(blocks.size(), 1u);
            EXPECT_EQ(blocks[0].size, distance + 6);
        } else {
            EXPECT_TRUE(blocks.empty());
        }
    }
}

// Signatures mixed with chunk frames, closing tags and RIFF headers: the
// optimised scan must agree with the plain one, overlaps and all.
TEST(RevResourceReader, AgreesWithPlainScanOnFragmentSoup) {
    // A fixed seed makes each run try the same inputs, so the round number in a failure is enough
    // to repeat it.
    std::mt19937 random(1234);
    const std::vector<Bytes> fragments = {
        RevFixture().pngSignature().bytes(),
        RevFixture().u32be(0).text("IEND").bytes(),
        RevFixture().u32be(4).text("IDAT").bytes(),
        RevFixture().u32be(8).text("tEXt").bytes(),
        RevFixture().u32be(0).text("tEXt").bytes(),
        RevFixture().text("<svg").bytes(),
        RevFixture().text("</svg>").bytes(),
        RevFixture().riffHeader(12).bytes(),
        RevFixture().riffHeader(3, "AVI ").bytes(),
        RevFixture().raw({0, 1, 2, 3}).bytes(),
        RevFixture().text("<").bytes(),
    };
    for (int round = 0; round < 300; ++round) {
        RevFixture fixture;
        const int parts = 1 + int(random() % 60);
        for (int k = 0; k < parts; ++k) {
            // Fragments are joined without separators, so the bytes of one can become the length,
            // data or CRC of another.
            fixture.raw(fragments[random() % fragments.size()]);
        }
        SCOPED_TRACE(round);
        expectSameBlocks(scan(fixture.bytes()), referenceScan(fixture.bytes()));
    }
}

TEST(RevResourceReader, SectionListsBlocksWithSizeOnlyWhenComplete) {
    const std::vector<RevResourceBlock> blocks = {
        {4, "png", 0, false, ""},
        {90, "riff", 108, true, "WAVE"},
        {300, "svg", 11, true, ""},
    };
    const RevSection section = RevResourceReader().buildSection(blocks);
    EXPECT_EQ(section.name, "resources");
    EXPECT_EQ(section.title, "embeddedResources");
    EXPECT_EQ(section.level, EvidenceLevel::verified);
    EXPECT_EQ(section.startOffset, 0u);
    EXPECT_EQ(section.attributes, (RevAttributes{{"source", "RevResourceReader"}, {"resourceCount", "3"}}));
    ASSERT_EQ(section.fields.size(), 3u);
    EXPECT_EQ(section.fields[0].name, "embeddedResource");
    EXPECT_EQ(section.fields[0].offset, 4u);
    EXPECT_EQ(section.fields[0].value, "png");
    EXPECT_EQ(section.fields[0].level, EvidenceLevel::verified);
    // An incomplete block has an empty size text instead of "0". The whole attribute set is
    // compared, so an extra entry fails too.
    EXPECT_EQ(section.fields[0].attributes, (RevAttributes{{"detail", ""}, {"kind", "png"}, {"size", ""}}));
    EXPECT_EQ(section.fields[1].attributes, (RevAttributes{{"detail", "WAVE"}, {"kind", "riff"}, {"size", "108"}}));
    EXPECT_EQ(section.fields[2].value, "svg");

    // No blocks still give a section, with a count of zero and no fields.
    const RevSection empty = RevResourceReader().buildSection({});
    EXPECT_EQ(empty.attributes.at("resourceCount"), "0");
    EXPECT_TRUE(empty.fields.empty());
}
