// The macOS build's decodeImageBytes: ImageIO's premultiplied pixels (here
// from the ImageIO stand-in) turned back into straight RGBA. Built without
// the Linux decoder, which defines the same function.
#include "rive/assets/image_decoder.hpp"

#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdint>
#include <vector>

namespace {

// Premultiplied words of a 4 x 2 picture: opaque, half and barely covered,
// and fully transparent pixels.
const uint32_t kWords[8] = {0xFFFF8000, 0x80402010, 0x01010000, 0x00000000,
                            0xFF000000, 0x7F7F7F7F, 0xC0603000, 0x10080402};

std::vector<uint8_t> pngOf(const uint32_t* words, int width, int height) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_surface_flush(surface);
    auto* data = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface));
    const int stride = cairo_image_surface_get_stride(surface) / 4;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            data[y * stride + x] = words[y * width + x];
    cairo_surface_mark_dirty(surface);
    std::vector<uint8_t> bytes;
    cairo_surface_write_to_png_stream(
        surface,
        [](void* closure, const unsigned char* chunk, unsigned int length) {
            auto* out = static_cast<std::vector<uint8_t>*>(closure);
            out->insert(out->end(), chunk, chunk + length);
            return CAIRO_STATUS_SUCCESS;
        },
        &bytes);
    cairo_surface_destroy(surface);
    return bytes;
}

// A premultiplied channel as straight colour, rounded (as PNG holds it).
int straight(uint32_t word, int shift) {
    const uint32_t a = word >> 24;
    return a == 0 ? 0 : static_cast<int>((((word >> shift) & 0xFF) * 255 + a / 2) / a);
}

} // namespace

TEST(MacImageDecoder, GivesStraightRgbaRowsTopFirst) {
    const std::vector<uint8_t> png = pngOf(kWords, 4, 2);
    rive::DecodedImage image;
    ASSERT_TRUE(rive::decodeImageBytes(rive::Span<const uint8_t>(png.data(), png.size()), image));
    ASSERT_EQ(image.width, 4);
    ASSERT_EQ(image.height, 2);
    ASSERT_EQ(image.rgba.size(), 8u * 4u);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(image.rgba[i * 4 + 0], straight(kWords[i], 16));
        EXPECT_EQ(image.rgba[i * 4 + 1], straight(kWords[i], 8));
        EXPECT_EQ(image.rgba[i * 4 + 2], straight(kWords[i], 0));
        EXPECT_EQ(image.rgba[i * 4 + 3], static_cast<int>(kWords[i] >> 24));
    }
}

TEST(MacImageDecoder, RefusesWhatItCannotOrMayNotDecode) {
    const std::vector<uint8_t> png = pngOf(kWords, 4, 2);
    rive::DecodedImage image;
    const std::vector<uint8_t> truncated(png.begin(), png.begin() + 40);
    EXPECT_FALSE(rive::decodeImageBytes(rive::Span<const uint8_t>(truncated.data(), truncated.size()), image));
    EXPECT_EQ(image.width, 0);
    EXPECT_TRUE(image.rgba.empty());
    const std::vector<uint8_t> text = {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'};
    EXPECT_FALSE(rive::decodeImageBytes(rive::Span<const uint8_t>(text.data(), text.size()), image));
    // Eight pixels against a budget of seven.
    rive::ImageDecodeBudget budget(7);
    EXPECT_FALSE(rive::decodeImageBytes(rive::Span<const uint8_t>(png.data(), png.size()), image));
}
