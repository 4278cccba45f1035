// The preview writers' byte-level readers over random and truncated input,
// run under AddressSanitizer and UndefinedBehaviorSanitizer: the picture-size
// readers, and the runtime stream wrap (record parse plus runtime import
// preflight) over random rev-like record streams.

#include "rive_preview/rev/image_resource_blocks.hpp"
#include "rive_preview/pipeline/runtime_stream_writer.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

using namespace quorlin::rive_preview;

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint32_t kSeed = 0x9E11;

void appendText(Bytes& bytes, const char* text) {
    for (; *text != 0; ++text) {
        bytes.push_back(static_cast<std::uint8_t>(*text));
    }
}

void appendU32Le(Bytes& bytes, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

// "RIFF", a size, "WEBP" and random chunks whose sizes may lie.
Bytes randomWebp(std::mt19937& random) {
    static const char* const names[] = {"VP8X", "VP8L", "VP8 ", "ALPH", "EXIF"};
    Bytes bytes;
    appendText(bytes, "RIFF");
    appendU32Le(bytes, random());
    appendText(bytes, "WEBP");
    const int chunks = static_cast<int>(random() % 4);
    for (int c = 0; c < chunks; ++c) {
        appendText(bytes, names[random() % 5]);
        const std::uint32_t declared = random() % 3 == 0 ? random() : random() % 16;
        appendU32Le(bytes, declared);
        const std::uint32_t actual = random() % 16;
        for (std::uint32_t i = 0; i < actual; ++i) {
            bytes.push_back(static_cast<std::uint8_t>(random()));
        }
    }
    return bytes;
}

} // namespace

TEST(PreviewWriterFuzz, PictureSizeReadersStayInBounds) {
    std::mt19937 random(kSeed);
    for (int round = 0; round < 20000; ++round) {
        Bytes webp = randomWebp(random);
        webp.resize(random() % (webp.size() + 1)); // truncations too
        const PictureSize webpSize = webpDimensions(webp);
        EXPECT_GE(webpSize.width, 0.0f);

        Bytes png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13};
        appendText(png, "IHDR");
        const std::size_t tail = random() % 16;
        for (std::size_t i = 0; i < tail; ++i) {
            png.push_back(static_cast<std::uint8_t>(random()));
        }
        png.resize(random() % (png.size() + 1));
        const PictureSize pngSize = pngDimensions(png);
        if (png.size() < 24) {
            EXPECT_FALSE(pngSize.known());
        }
    }
}

TEST(PreviewWriterFuzz, RuntimeStreamWrapOfRandomRecordStreams) {
    std::mt19937 random(kSeed);
    // Small type keys and property keys, so that records are often known.
    static const std::uint8_t pieces[] = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x07, 0x08, 0x0D, 0x0E, 0x17,
                                          0x19, 0x1A, 0x1E, 0x1F, 0x33, 0x35, 0x37, 0x46, 0x80, 0x42, 0xFF};
    for (int round = 0; round < 400; ++round) {
        Bytes source = {1, 2, static_cast<std::uint8_t>(random() % 100), 3, 'A', 'R', 'T', 0x17, 0x00, 0x01};
        const std::size_t length = random() % 48;
        for (std::size_t i = 0; i < length; ++i) {
            source.push_back(pieces[random() % sizeof pieces]);
        }
        InputFile input;
        input.path = "source.rev";
        input.file.bytes = std::move(source);
        Bytes output;
        Diagnostics diagnostics;
        const bool wrapped = RuntimeStreamWriter().writeRuntimeStream(input, output, diagnostics);
        // A wrapped stream is only reported after the runtime accepted it.
        EXPECT_EQ(wrapped, diagnostics.entries().back().code == "runtime_stream_writer.wrapped");
    }
}
