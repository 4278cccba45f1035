// The Windows Imaging Component decodes the corpus pictures as libpng,
// libjpeg and libwebp do in the Linux build.
#include "common/decoded_images.hpp"
#include "parity_environment.hpp"
#include "rive/assets/image_decoder.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using namespace kelvara::test;

// How far a decode is from the Linux one: PNG is lossless and must match
// exactly; JPEG decoders differ in chroma upsampling and rounding, which moves
// edge pixels, so a JPEG decode matches when its channels are close on
// average and few are far off.
struct Closeness {
    double meanDifference = 0;
    double farShare = 0; // share of channel values more than 32 apart
};

Closeness closeness(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    Closeness result;
    std::size_t far = 0;
    double sum = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const int difference = std::abs(int(a[i]) - int(b[i]));
        sum += difference;
        far += difference > 32 ? 1 : 0;
    }
    if (!a.empty()) {
        result.meanDifference = sum / double(a.size());
        result.farShare = double(far) / double(a.size());
    }
    return result;
}

TEST(WicImageDecoder, DecodesTheCorpusPicturesAsTheLinuxBuild) {
    ASSERT_FALSE(linuxParityDir().empty()) << "run through the Linux build's ctest";
    const std::string dir = linuxParityDir() + "/images";
    const std::vector<DecodedImageEntry> entries = readDecodedImageIndex(dir);
    if (entries.empty())
        GTEST_SKIP() << "no corpus pictures were written by the Linux build (corpus absent?)";
    std::size_t webpWithoutCodec = 0;
    for (const DecodedImageEntry& entry : entries) {
        SCOPED_TRACE(entry.source + " (" + entry.kind + ")");
        const std::vector<std::uint8_t> encoded = readWholeFile(dir + "/" + entry.stem + ".encoded");
        rive::DecodedImage decoded;
        const bool ok = rive::decodeImageBytes(rive::Span<const std::uint8_t>(encoded.data(), encoded.size()), decoded);
        if (entry.kind == "webp" && !ok) {
            // WebP decodes only where the system has its codec (not under wine).
            ++webpWithoutCodec;
            continue;
        }
        ASSERT_EQ(ok, entry.width > 0);
        if (!ok)
            continue;
        ASSERT_EQ(decoded.width, entry.width);
        ASSERT_EQ(decoded.height, entry.height);
        const std::vector<std::uint8_t> expected = readWholeFile(dir + "/" + entry.stem + ".rgba");
        const std::vector<std::uint8_t> pixels(decoded.rgba.begin(), decoded.rgba.end());
        ASSERT_EQ(pixels.size(), expected.size());
        if (entry.kind != "jpeg") {
            EXPECT_TRUE(pixels == expected);
            continue;
        }
        const Closeness near = closeness(pixels, expected);
        EXPECT_LE(near.meanDifference, 1.0);
        EXPECT_LE(near.farShare, 0.001);
    }
    if (webpWithoutCodec > 0)
        std::printf("%zu WebP pictures not decoded: this system has no WebP codec\n", webpWithoutCodec);
}

TEST(WicImageDecoder, RefusesWhatIsNoPicture) {
    const std::vector<std::vector<std::uint8_t>> cases = {
        {},
        {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0},
        {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 0},
        {0xFF, 0xD8, 0xFF, 0xE0, 0, 0x10, 'J', 'F', 'I', 'F'},
        {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'E', 'B', 'P'},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        rive::DecodedImage decoded;
        EXPECT_FALSE(rive::decodeImageBytes(rive::Span<const std::uint8_t>(cases[i].data(), cases[i].size()), decoded))
            << "case " << i;
        EXPECT_TRUE(decoded.rgba.empty()) << "case " << i;
    }
}

} // namespace
