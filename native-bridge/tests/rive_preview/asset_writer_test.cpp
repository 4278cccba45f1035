/*
 * Checks the step that appends embedded images to an output file, by running it on real files in a
 * scratch directory and comparing the bytes left on disk. Each test makes a plan from resource
 * bytes and initial output bytes, calls writeAssets, then looks at the result, the diagnostic
 * codes and the output. Success is either an append or the finding that as many resources are
 * already there. In the refusals that read the output back, it must be unchanged, so a failed run
 * leaves no half-written file.
 */
#include "rive_preview/pipeline/asset_writer.hpp"

#include "preview_fixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>

using namespace quorlin::rive_preview;
using kelvara::test::Bytes;
using kelvara::test::codesOf;
using kelvara::test::readBytes;
using kelvara::test::RevFixture;
using kelvara::test::ScratchDir;

namespace {

using Codes = std::vector<std::string>;

const Bytes& kSeed = kelvara::test::kRuntimeSeed;

class AssetWriterTest : public ::testing::Test {
protected:
    // The second argument is what the output file holds before the run; by default that is the
    // bare seed, with no resources in it.
    PreviewPlan plan(const Bytes& resource, const Bytes& output = kSeed) {
        return kelvara::test::writerPlan(scratch, "Assets", resource, output);
    }

    // Keeps the files of one test together and has to live as long as the plans whose paths point
    // into it.
    ScratchDir scratch;
};

Bytes concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& part : parts) {
        out.insert(out.end(), part.begin(), part.end());
    }
    return out;
}

Bytes text(const std::string& s) { return Bytes(s.begin(), s.end()); }

} // namespace

TEST_F(AssetWriterTest, AppendsBackboardThenOneAssetPairPerImage) {
    // The two sizes lie on either side of 128, where a length starts to need a second byte. 100 is
    // written as 0x64, while 163 is 35 + 128 and is written as 0xA3 0x01: the low seven bits with
    // the continuation bit, then the rest.
    const Bytes first = kelvara::test::pngOfSize(64, 32, 43);  // 100 bytes
    const Bytes second = kelvara::test::pngOfSize(2, 3, 106); // 163 bytes: a two-byte length
    ASSERT_EQ(first.size(), 100u);
    ASSERT_EQ(second.size(), 163u);
    // The text around the images shows that they are found by scanning, and that only the images
    // are copied: none of it appears in the expected output.
    const PreviewPlan p = plan(concat({text("lead"), first, text("gap"), second, text("tail")}));
    Diagnostics d;
    EXPECT_TRUE(kelvara::test::writeAssets(p, d));

    // The seed stays in front untouched, and the images follow in source order, numbered from 0,
    // each with its own name and index.
    const Bytes expected = concat({
        kSeed,
        {0x17, 0x00},
        {0x69, 0xCB, 0x01, 0x0A},
        text("Resource 0"),
        {0xCC, 0x01, 0x00, 0xD0, 0x01, 0x00, 0x00, 0x80, 0x42, 0xCF, 0x01, 0x00, 0x00, 0x00, 0x42, 0x00},
        {0x6A, 0xD4, 0x01, 0x64},
        first,
        {0x00},
        {0x69, 0xCB, 0x01, 0x0A},
        text("Resource 1"),
        {0xCC, 0x01, 0x01, 0xD0, 0x01, 0x00, 0x00, 0x00, 0x40, 0xCF, 0x01, 0x00, 0x00, 0x40, 0x40, 0x00},
        {0x6A, 0xD4, 0x01, 0xA3, 0x01},
        second,
        {0x00},
    });
    EXPECT_EQ(readBytes(p.outputPath), expected);
    ASSERT_EQ(codesOf(d), Codes{"asset_writer.assets_written"});
    EXPECT_EQ(d.entries()[0].message,
              "embedded image resources were appended to output from " + p.sourcePath + ": 2");
}

TEST_F(AssetWriterTest, WebpOfUnknownSizeIsWrittenWithZeroSize) {
    RevFixture webp;
    // The RIFF size counts what follows it: 4 bytes for the form type, 8 for the chunk's tag and
    // length, 2 for its payload. An ALPH chunk carries no dimensions, so the block is a whole
    // image whose size cannot be read.
    webp.riffHeader(4 + 8 + 2).text("ALPH").u32le(2).raw({1, 2});
    PreviewPlan p = plan({});
    // Once set, this path is where the images are read from, and the message names it instead of
    // sourcePath.
    p.resourceSourcePath = scratch.write("res.bin", webp.bytes());
    Diagnostics d;
    EXPECT_TRUE(kelvara::test::writeAssets(p, d));
    const Bytes out = readBytes(p.outputPath);
    const Bytes sizes = {0xD0, 0x01, 0, 0, 0, 0, 0xCF, 0x01, 0, 0, 0, 0, 0x00};
    EXPECT_NE(std::search(out.begin(), out.end(), sizes.begin(), sizes.end()), out.end());
    EXPECT_EQ(d.entries()[0].message,
              "embedded image resources were appended to output from " + p.resourceSourcePath + ": 1");
}

TEST_F(AssetWriterTest, ExistingResourcesInTheOutput) {
    // An SVG in the output counts as an existing resource; SVGs in the source are never written.
    const Bytes withSvg = concat({kSeed, text("<svg></svg>")});
    {
        // One image against one existing resource counts as complete. Were the source's SVG
        // counted too, it would be two against one and end as the partial case below.
        const PreviewPlan p = plan(concat({kelvara::test::pngOfSize(1, 1), text("<svg>x</svg>")}), withSvg);
        Diagnostics d;
        EXPECT_TRUE(kelvara::test::writeAssets(p, d));
        ASSERT_EQ(codesOf(d), Codes{"asset_writer.assets_already_present"});
        EXPECT_EQ(d.entries()[0].message,
                  "output already contains embedded resources; skipping duplicate asset append: 1");
        EXPECT_EQ(readBytes(p.outputPath), withSvg);
    }
    {
        // Two images against one existing resource: the writer cannot tell which is missing, so it
        // refuses rather than risk a duplicate.
        const PreviewPlan p =
            plan(concat({kelvara::test::pngOfSize(1, 1), kelvara::test::pngOfSize(2, 2)}), withSvg);
        Diagnostics d;
        EXPECT_FALSE(kelvara::test::writeAssets(p, d));
        EXPECT_EQ(codesOf(d), Codes{"asset_writer.partial_existing_resources"});
        EXPECT_EQ(readBytes(p.outputPath), withSvg);
    }
}

TEST_F(AssetWriterTest, Refusals) {
    {
        // The second block runs past the end: nothing is appended, not even the first.
        RevFixture fixture;
        // The header announces 4000 bytes, but the file ends right after the chunk tag. The valid
        // PNG in front shows that all blocks are checked before the first write.
        fixture.raw(kelvara::test::pngOfSize(1, 1)).riffHeader(4000).text("VP8L");
        const PreviewPlan p = plan(fixture.bytes());
        Diagnostics d;
        EXPECT_FALSE(kelvara::test::writeAssets(p, d));
        EXPECT_EQ(codesOf(d), Codes{"asset_writer.resource_out_of_bounds"});
        EXPECT_EQ(readBytes(p.outputPath), kSeed);
    }
    {
        const PreviewPlan p = plan(text("<svg>only</svg>"));
        Diagnostics d;
        EXPECT_FALSE(kelvara::test::writeAssets(p, d));
        EXPECT_EQ(codesOf(d), Codes{"asset_writer.no_image_resources"});
    }
    {
        PreviewPlan p = plan(kelvara::test::pngOfSize(1, 1));
        // The plan's own verdict is enough to refuse, even though the image is valid.
        p.capabilities[0] = CapabilityResult::unsupported("Assets", "no");
        Diagnostics d;
        EXPECT_FALSE(kelvara::test::writeAssets(p, d));
        EXPECT_EQ(codesOf(d), Codes{"asset_writer.assets_not_writable"});
    }
    {
        PreviewPlan p = plan(kelvara::test::pngOfSize(1, 1));
        p.resourceSourcePath = scratch.path("missing.bin");
        Diagnostics d;
        EXPECT_FALSE(kelvara::test::writeAssets(p, d));
        // The code has the file layer's prefix: a read failure is passed on, not renamed by the
        // writer.
        EXPECT_EQ(codesOf(d), Codes{"file.read_failed"});
    }
}
