#include "rive_preview/rev/image_resource_blocks.hpp"

#include "preview_fixture.hpp"

#include <gtest/gtest.h>

using namespace quorlin::rive_preview;
using kelvara::test::Bytes;
using kelvara::test::RevFixture;

namespace {

void expectSize(const PictureSize& size, float width, float height) {
    EXPECT_EQ(size.width, width);
    EXPECT_EQ(size.height, height);
}

// "RIFF", a size, "WEBP", then the given chunks.
Bytes webp(const std::vector<std::pair<std::string, Bytes>>& chunks) {
    RevFixture fixture;
    fixture.text("RIFF").u32le(0).text("WEBP");
    for (const auto& [name, data] : chunks) {
        fixture.text(name).u32le(static_cast<std::uint32_t>(data.size())).raw(data);
        if (data.size() % 2 == 1) {
            fixture.raw({0});
        }
    }
    return fixture.bytes();
}

} // namespace

TEST(ImageResourceBlocks, PngSizeFromIhdr) {
    expectSize(pngDimensions(kelvara::test::pngOfSize(720, 520)), 720.0f, 520.0f);
    Bytes truncated = kelvara::test::pngOfSize(720, 520);
    truncated.resize(23);
    expectSize(pngDimensions(truncated), 0.0f, 0.0f);
    Bytes noIhdr = kelvara::test::pngOfSize(720, 520);
    noIhdr[12] = 'X';
    expectSize(pngDimensions(noIhdr), 0.0f, 0.0f);
    Bytes otherSignatureTail = kelvara::test::pngOfSize(3, 4);
    otherSignatureTail[5] = 0; // bytes 4 to 11 are not checked
    expectSize(pngDimensions(otherSignatureTail), 3.0f, 4.0f);
}

TEST(ImageResourceBlocks, WebpChunkWalk) {
    // VP8X: 24-bit width - 1 at data + 4, height - 1 at data + 7.
    expectSize(webpDimensions(webp({{"VP8X", {0, 0, 0, 0, 0xFF, 0x01, 0x00, 0x07, 0x00, 0x00}}})), 512.0f, 8.0f);
    // VP8L: 14-bit fields behind the 0x2F signature.
    expectSize(webpDimensions(webp({{"VP8L", {0x2F, 0x3F, 0x40, 0x01, 0x00}}})), 64.0f, 6.0f);
    // VP8 : 14-bit width and height at data + 6 and data + 8.
    expectSize(webpDimensions(webp({{"VP8 ", {0, 0, 0, 0, 0, 0, 0x20, 0x41, 0x10, 0x00}}})), 288.0f, 16.0f);
    // A VP8L chunk without its signature and an odd-sized chunk with its pad
    // byte are passed over.
    expectSize(webpDimensions(webp({{"VP8L", {0x00, 1, 2, 3, 4}},
                                    {"EXIF", {1, 2, 3}},
                                    {"VP8X", {0, 0, 0, 0, 9, 0, 0, 9, 0, 0}}})),
               10.0f, 10.0f);
    expectSize(webpDimensions(webp({{"ALPH", {1, 2}}})), 0.0f, 0.0f);
    Bytes notWebp = webp({{"VP8X", {0, 0, 0, 0, 9, 0, 0, 9, 0, 0}}});
    notWebp[8] = 'X';
    expectSize(webpDimensions(notWebp), 0.0f, 0.0f);
    expectSize(webpDimensions(Bytes(19, 0)), 0.0f, 0.0f);
    // A chunk that claims more than the bytes hold is cut to what is there.
    Bytes shortVp8x = webp({{"VP8X", {0, 0, 0, 0, 9, 0, 0, 9, 0, 0}}});
    shortVp8x.resize(shortVp8x.size() - 1);
    expectSize(webpDimensions(shortVp8x), 0.0f, 0.0f);
}

TEST(ImageResourceBlocks, SelectionAndBounds) {
    const std::vector<RevResourceBlock> blocks = {
        {0, "png", 10, true, ""},  {20, "svg", 10, true, ""},       {40, "png", 0, true, ""},
        {50, "png", 10, false, ""}, {60, "riff-webp", 10, true, ""}, {70, "riff", 10, true, ""},
    };
    const auto selected = selectWritableImageBlocks(blocks);
    ASSERT_EQ(selected.size(), 2u);
    EXPECT_EQ(selected[0].offset, 0u);
    EXPECT_EQ(selected[1].offset, 60u);

    EXPECT_TRUE(blockWithinBounds({60, "riff-webp", 10, true, ""}, 70));
    EXPECT_FALSE(blockWithinBounds({60, "riff-webp", 11, true, ""}, 70));
    EXPECT_FALSE(blockWithinBounds({UINT64_MAX - 1, "png", 4, true, ""}, 70));
}
