// Decoding embedded images: the three formats, and bytes that are not images.
#include "rive/assets/image_decoder.hpp"
#include "rive/renderer/cpu_frame.hpp"

#include <gtest/gtest.h>

#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>
#include <png.h>
#include <webp/encode.h>

namespace {

// 2 x 2 RGBA: red, green / blue, half-transparent white.
const std::vector<uint8_t> kPixels{255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128};

std::vector<uint8_t> encodePng() {
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    image.width = 2;
    image.height = 2;
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    png_image_write_to_memory(&image, nullptr, &size, 0, kPixels.data(), 0, nullptr);
    std::vector<uint8_t> out(size);
    png_image_write_to_memory(&image, out.data(), &size, 0, kPixels.data(), 0, nullptr);
    out.resize(size);
    return out;
}

std::vector<uint8_t> encodeWebp() {
    uint8_t* data = nullptr;
    size_t size = WebPEncodeLosslessRGBA(kPixels.data(), 2, 2, 8, &data);
    std::vector<uint8_t> out(data, data + size);
    WebPFree(data);
    return out;
}

std::vector<uint8_t> encodeJpeg(bool progressive = false, int side = 8) {
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(side);
    info.image_height = static_cast<JDIMENSION>(side);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 100, TRUE);
    if (progressive)
        jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    std::vector<uint8_t> row(static_cast<size_t>(side) * 3);
    for (size_t i = 0; i < row.size(); i += 3) {
        row[i] = 200; // a flat orange survives compression closely
        row[i + 1] = 100;
        row[i + 2] = 0;
    }
    while (info.next_scanline < info.image_height) {
        JSAMPROW pointer = row.data();
        jpeg_write_scanlines(&info, &pointer, 1);
    }
    jpeg_finish_compress(&info);
    std::vector<uint8_t> out(buffer, buffer + size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return out;
}

rive::Span<const uint8_t> span(const std::vector<uint8_t>& bytes) { return {bytes.data(), bytes.size()}; }

void appendPngBytes(png_structp png, png_bytep data, size_t size) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + size);
}

// One row of 16-bit RGBA samples (big-endian, as PNG stores them), with no
// gamma chunk.
std::vector<uint8_t> encodeSixteenBitPng(const std::vector<uint16_t>& samples) {
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, appendPngBytes, nullptr);
    const auto width = static_cast<png_uint_32>(samples.size() / 4);
    png_set_IHDR(png, info, width, 1, 16, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<uint8_t> row;
    for (uint16_t sample : samples) {
        row.push_back(static_cast<uint8_t>(sample >> 8));
        row.push_back(static_cast<uint8_t>(sample & 0xFF));
    }
    png_write_row(png, row.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

TEST(DrawImageDecode, LosslessFormatsGiveTheirPixelsBack) {
    for (const auto& encoded : {encodePng(), encodeWebp()}) {
        rive::DecodedImage image;
        ASSERT_TRUE(rive::decodeImageBytes(span(encoded), image));
        EXPECT_EQ(image.width, 2);
        EXPECT_EQ(image.height, 2);
        EXPECT_EQ(std::vector<uint8_t>(image.rgba.begin(), image.rgba.end()), kPixels);
    }
}

// Samples without a gamma chunk are sRGB at every depth: 16-bit ones scale
// to 8 bits as stored, not as linear light re-encoded (which would lighten
// mid-tones: 0x8080 would come out near 0xBC).
TEST(DrawImageDecode, SixteenBitPngSamplesScaleAsStored) {
    rive::DecodedImage image;
    ASSERT_TRUE(rive::decodeImageBytes(
        span(encodeSixteenBitPng({0x8080, 0x4040, 0xC0C0, 0xFFFF, 0x2020, 0xFFFF, 0x0000, 0x8080})), image));
    ASSERT_EQ(image.width, 2);
    ASSERT_EQ(image.height, 1);
    const std::vector<uint8_t> expected{0x80, 0x40, 0xC0, 0xFF, 0x20, 0xFF, 0x00, 0x80};
    EXPECT_EQ(std::vector<uint8_t>(image.rgba.data(), image.rgba.data() + 8), expected);
}

TEST(DrawImageDecode, JpegDecodesOpaque) {
    rive::DecodedImage image;
    ASSERT_TRUE(rive::decodeImageBytes(span(encodeJpeg()), image));
    ASSERT_EQ(image.width, 8);
    EXPECT_NEAR(image.rgba[0], 200, 4);
    EXPECT_NEAR(image.rgba[1], 100, 4);
    EXPECT_EQ(image.rgba[3], 255);
}

TEST(DrawImageDecode, BrokenOrForeignBytesGiveNoImage) {
    std::vector<uint8_t> png = encodePng();
    std::vector<uint8_t> truncatedPng(png.begin(), png.begin() + static_cast<long>(png.size() / 2));
    std::vector<uint8_t> jpeg = encodeJpeg();
    std::vector<uint8_t> truncatedJpeg(jpeg.begin(), jpeg.begin() + 20);
    std::vector<uint8_t> webp = encodeWebp();
    std::vector<uint8_t> truncatedWebp(webp.begin(), webp.begin() + 16);
    const std::vector<std::vector<uint8_t>> cases{
        {}, {'G', 'I', 'F', '8', '9', 'a'}, truncatedPng, truncatedJpeg, truncatedWebp, {0x89, 'P', 'N', 'G'}};
    for (size_t i = 0; i < cases.size(); ++i) {
        rive::DecodedImage image;
        EXPECT_FALSE(rive::decodeImageBytes(span(cases[i]), image)) << "case " << i;
        EXPECT_EQ(rive::decodeCpuImage(span(cases[i])), nullptr) << "case " << i;
    }
}

TEST(DrawImageDecode, RenderImagesKeepTheDecodedSize) {
    auto image = rive::decodeCpuImage(span(encodePng()));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width(), 2);
    EXPECT_EQ(image->height(), 2);
}

} // namespace

// Sizes are judged from the header, before the decoder takes any memory: a
// few hundred bytes declaring 65500 x 65500 must fail at once, not after
// buffering a progressive image of gigabytes.
TEST(DrawImageDecode, HugeDeclaredSizesFailFromTheHeader) {
    std::vector<uint8_t> jpeg = encodeJpeg();
    // The frame header (SOF0 here; its height and width follow the precision).
    for (size_t i = 0; i + 8 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && (jpeg[i + 1] == 0xC0 || jpeg[i + 1] == 0xC2)) {
            jpeg[i + 1] = 0xC2; // progressive: starting it buffers every coefficient
            jpeg[i + 5] = 0xFF;
            jpeg[i + 6] = 0xDC;
            jpeg[i + 7] = 0xFF;
            jpeg[i + 8] = 0xDC;
            break;
        }
    }
    rive::DecodedImage decoded;
    EXPECT_FALSE(rive::decodeImageBytes(span(jpeg), decoded));
    EXPECT_TRUE(decoded.rgba.empty());
}

// A progressive image whose last scan is repeated: libjpeg only warns about
// each repeat, and without a budget decodes every one.
std::vector<uint8_t> progressiveJpegWithScans(int extraScans) {
    std::vector<uint8_t> jpeg = encodeJpeg(true, 64);
    size_t lastScan = 0;
    for (size_t i = 0; i + 1 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xDA)
            lastScan = i;
    }
    const size_t end = jpeg.size() - 2; // the EOI marker
    const std::vector<uint8_t> scan(jpeg.begin() + static_cast<std::ptrdiff_t>(lastScan),
                                    jpeg.begin() + static_cast<std::ptrdiff_t>(end));
    std::vector<uint8_t> out(jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(end));
    for (int i = 0; i < extraScans; ++i)
        out.insert(out.end(), scan.begin(), scan.end());
    out.push_back(0xFF);
    out.push_back(0xD9);
    return out;
}

TEST(DrawImageDecode, ProgressiveImagesHaveAScanBudget) {
    rive::DecodedImage decoded;
    EXPECT_TRUE(rive::decodeImageBytes(span(progressiveJpegWithScans(0)), decoded));
    EXPECT_EQ(decoded.width, 64);
    EXPECT_TRUE(rive::decodeImageBytes(span(progressiveJpegWithScans(80)), decoded)) << "within the budget";
    rive::DecodedImage refused;
    EXPECT_FALSE(rive::decodeImageBytes(span(progressiveJpegWithScans(10000)), refused));
    EXPECT_TRUE(refused.rgba.empty());
}

// All images of one import share a pixel budget; budgets nest and the outer
// one is back in force when the inner one ends.
TEST(DrawImageDecode, ImagesShareTheActiveBudget) {
    const std::vector<uint8_t> png = encodePng(); // 4 pixels
    rive::DecodedImage decoded;
    {
        rive::ImageDecodeBudget outer(9);
        EXPECT_TRUE(rive::decodeImageBytes(span(png), decoded));
        {
            rive::ImageDecodeBudget inner(3);
            EXPECT_FALSE(rive::decodeImageBytes(span(png), decoded));
        }
        EXPECT_TRUE(rive::decodeImageBytes(span(png), decoded));
        EXPECT_FALSE(rive::decodeImageBytes(span(png), decoded));
    }
    EXPECT_TRUE(rive::decodeImageBytes(span(png), decoded));
}
