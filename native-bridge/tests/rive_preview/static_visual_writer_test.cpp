/*
 * Appends a static image record to a seed runtime file and checks its bytes, scale and message.
 * plan sets up a seed output and a resource file; the writer looks for an image block in the
 * resource, works out a scale from the image size and adds one 63-byte record behind the untouched
 * seed. appended performs the write and cuts that record out, and scaleIn reads the scale from it.
 * Refused writes must report one code, and where the output is read back it still equals the seed.
 */
#include "rive_preview/pipeline/static_visual_writer.hpp"

#include "preview_fixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

using namespace quorlin::rive_preview;
using kelvara::test::Bytes;
using kelvara::test::codesOf;
using kelvara::test::readBytes;
using kelvara::test::RevFixture;
using kelvara::test::ScratchDir;

namespace {

using Codes = std::vector<std::string>;

// A reference rather than a copy: binding it reads no bytes, so it does not matter whether the
// fixture's seed has been initialised yet.
const Bytes& kSeed = kelvara::test::kRuntimeSeed;

class StaticVisualWriterTest : public ::testing::Test {
protected:
    PreviewPlan plan(const Bytes& resource) { return kelvara::test::writerPlan(scratch, "StaticVisual", resource); }

    // Writes and returns the appended record; checks the earlier bytes stay.
    Bytes appended(const PreviewPlan& p, Diagnostics& d) {
        EXPECT_TRUE(kelvara::test::writeStaticVisuals(p, d));
        const Bytes out = readBytes(p.outputPath);
        // The record has a fixed length because its name, key set and asset id are the same in
        // these tests, and a float takes four bytes whatever the scale.
        EXPECT_EQ(out.size(), kSeed.size() + 63);
        EXPECT_TRUE(std::equal(kSeed.begin(), kSeed.end(), out.begin()));
        return Bytes(out.begin() + static_cast<std::ptrdiff_t>(kSeed.size()), out.end());
    }

    ScratchDir scratch;
};

float scaleIn(const Bytes& record) {
    float scale = 0;
    // Offset 38 is the sum of the fields in front: 1 type byte, 2 + 22 for the name, 2 for the
    // 0x05 pair, two five-byte floats and the 0x10 key byte. A longer name would move it. memcpy
    // is used because the float need not be aligned inside the byte vector.
    std::memcpy(&scale, record.data() + 38, 4); // behind the 0x10 key
    return scale;
}

} // namespace

TEST_F(StaticVisualWriterTest, RecordBytesAtScaleOne) {
    Diagnostics d;
    // The image starts behind four bytes of text, so the writer has to search for it and cannot
    // expect it at offset 0.
    const Bytes record = appended(plan(RevFixture().text("head").raw(kelvara::test::pngOfSize(100, 100)).bytes()), d);
    // The name length 0x16 is 22, the length of "Static Preview Image 0". Floats are
    // little-endian: 00 00 A0 41 is 20 and 00 00 80 3F is 1. The closing 0x00 ends the record.
    const Bytes expected = {0x64, 0x04, 0x16, 'S',  't',  'a',  't',  'i',  'c',  ' ',  'P',  'r',  'e',
                            'v',  'i',  'e',  'w',  ' ',  'I',  'm',  'a',  'g',  'e',  ' ',  '0',  0x05,
                            0x00, 0x0D, 0x00, 0x00, 0xA0, 0x41, 0x0E, 0x00, 0x00, 0xA0, 0x41, 0x10, 0x00,
                            0x00, 0x80, 0x3F, 0x11, 0x00, 0x00, 0x80, 0x3F, 0xCE, 0x01, 0x00, 0xFC, 0x02,
                            0x00, 0x00, 0x00, 0x00, 0xFD, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00};
    EXPECT_EQ(record, expected);
    ASSERT_EQ(codesOf(d), Codes{"static_visual_writer.static_image_written"});
    EXPECT_EQ(d.entries()[0].message, "static image preview record written for assetId=0 size=100x100 scale=1");
}

TEST_F(StaticVisualWriterTest, FitScaleAndMessage) {
    struct Case {
        std::uint32_t width;
        std::uint32_t height;
        float scale;
        const char* message;
    };
    // These sizes fit the smaller of 360 / width and 260 / height. 1000x200 gives 0.36 against
    // 1.3, so the width decides; 200x1000 gives 1.8 against 0.26, so the height does. The 100x100
    // image above stays at 1 and is not enlarged. The message prints numbers in the short general
    // format, hence 1e+06 for a million.
    const Case cases[] = {
        {720, 520, 0.5f, "static image preview record written for assetId=0 size=720x520 scale=0.5"},
        {1000, 200, 0.36f, "static image preview record written for assetId=0 size=1000x200 scale=0.36"},
        {200, 1000, 0.26f, "static image preview record written for assetId=0 size=200x1000 scale=0.26"},
        {1000000, 10, 0.00036f, "static image preview record written for assetId=0 size=1e+06x10 scale=0.00036"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        Diagnostics d;
        const Bytes record = appended(plan(kelvara::test::pngOfSize(c.width, c.height)), d);
        // An exact float comparison, so the writer's rounding to float has to give the same bits
        // as the literal.
        EXPECT_EQ(scaleIn(record), c.scale);
        EXPECT_EQ(d.entries().back().message, c.message);
    }
}

TEST_F(StaticVisualWriterTest, FirstImageBlockDecidesAndUnknownSizeIsScaleOne) {
    Diagnostics d;
    RevFixture two;
    // Three filler bytes separate two readable images. The second would give size=10x10 scale=1,
    // so the message shows which one was used.
    two.raw(kelvara::test::pngOfSize(720, 520)).fill(3).raw(kelvara::test::pngOfSize(10, 10));
    appended(plan(two.bytes()), d);
    EXPECT_EQ(d.entries().back().message, "static image preview record written for assetId=0 size=720x520 scale=0.5");

    // A WebP whose size cannot be read: scale 1, no size in the message.
    Diagnostics unknown;
    RevFixture webp;
    // The RIFF size counts what follows it: 4 bytes for the form type, 8 for the chunk header and
    // 2 for the payload. The block is complete, but an ALPH chunk carries no image dimensions.
    webp.riffHeader(4 + 8 + 2).text("ALPH").u32le(2).raw({1, 2});
    const Bytes record = appended(plan(webp.bytes()), unknown);
    EXPECT_EQ(scaleIn(record), 1.0f);
    EXPECT_EQ(unknown.entries().back().message, "static image preview record written for assetId=0");
}

TEST_F(StaticVisualWriterTest, Refusals) {
    {
        PreviewPlan p = plan(kelvara::test::pngOfSize(1, 1));
        // Without its capabilities the plan is not writable, even though the resource holds a good
        // image.
        p.capabilities.clear();
        Diagnostics d;
        EXPECT_FALSE(kelvara::test::writeStaticVisuals(p, d));
        EXPECT_EQ(codesOf(d), Codes{"static_visual_writer.not_writable"});
    }
    {
        Diagnostics d;
        // An SVG and a PNG that stops after its signature do not count as images here, so nothing
        // is appended.
        const PreviewPlan p = plan(RevFixture().svg("<rect/>").pngSignature().text("cut").bytes());
        EXPECT_FALSE(kelvara::test::writeStaticVisuals(p, d));
        EXPECT_EQ(codesOf(d), Codes{"static_visual_writer.no_image_resources"});
        EXPECT_EQ(readBytes(p.outputPath), kSeed);
    }
    {
        // A RIFF/WEBP block whose declared size runs past the end of the file.
        Diagnostics d;
        RevFixture riff;
        // The header claims 4000 bytes while only a few follow. This is an error of its own and is
        // not treated as a missing image.
        riff.riffHeader(4000).text("VP8L").u32le(5).raw({0x2F, 0, 0, 0, 0});
        const PreviewPlan p = plan(riff.bytes());
        EXPECT_FALSE(kelvara::test::writeStaticVisuals(p, d));
        EXPECT_EQ(codesOf(d), Codes{"static_visual_writer.resource_out_of_bounds"});
        EXPECT_EQ(readBytes(p.outputPath), kSeed);
    }
    {
        PreviewPlan p = plan(kelvara::test::pngOfSize(1, 1));
        // A resource path that is set but missing is an error; the writer does not fall back to
        // the source.
        p.resourceSourcePath = scratch.path("missing.bin");
        Diagnostics d;
        EXPECT_FALSE(kelvara::test::writeStaticVisuals(p, d));
        EXPECT_EQ(codesOf(d), Codes{"file.read_failed"});
    }
}

TEST_F(StaticVisualWriterTest, ResourceSourceWinsOverTheSource) {
    PreviewPlan p = plan(kelvara::test::pngOfSize(1, 1));
    // The 1x1 image given to plan would yield size=1x1 scale=1, so the expected message proves
    // that this file was read instead.
    p.resourceSourcePath = scratch.write("resources.bin", kelvara::test::pngOfSize(720, 520));
    Diagnostics d;
    appended(p, d);
    EXPECT_EQ(d.entries().back().message, "static image preview record written for assetId=0 size=720x520 scale=0.5");
}
