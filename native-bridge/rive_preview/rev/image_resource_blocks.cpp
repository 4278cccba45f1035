/*
 * Picks the embedded image blocks that can be written out and reads pixel sizes straight from PNG
 * and RIFF/WEBP headers, without decoding any picture. Selection looks only at block metadata,
 * while the size readers take the raw bytes of one picture. Each size reader checks length and
 * tags before it touches a field, and returns the default (0, 0) size when they do not match.
 */
#include "rive_preview/rev/image_resource_blocks.hpp"

#include <algorithm>
#include <cstring>

namespace quorlin::rive_preview {

namespace {

// No bounds check here or in the other byte helpers: the caller must know that the last byte read
// lies inside the vector.
std::uint32_t readU32Be(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return (std::uint32_t(bytes[at]) << 24) | (std::uint32_t(bytes[at + 1]) << 16) |
           (std::uint32_t(bytes[at + 2]) << 8) | std::uint32_t(bytes[at + 3]);
}

std::uint32_t readU32Le(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return std::uint32_t(bytes[at]) | (std::uint32_t(bytes[at + 1]) << 8) | (std::uint32_t(bytes[at + 2]) << 16) |
           (std::uint32_t(bytes[at + 3]) << 24);
}

std::uint32_t readU24Le(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return std::uint32_t(bytes[at]) | (std::uint32_t(bytes[at + 1]) << 8) | (std::uint32_t(bytes[at + 2]) << 16);
}

bool tagAt(const std::vector<std::uint8_t>& bytes, std::size_t at, const char* tag) {
    return std::memcmp(bytes.data() + at, tag, 4) == 0;
}

PictureSize sizeOf(std::uint32_t width, std::uint32_t height) {
    return {static_cast<float>(width), static_cast<float>(height)};
}

} // namespace

bool isWritableImageBlock(const RevResourceBlock& block) {
    return block.complete && block.size != 0 && (block.kind == "png" || block.kind == "riff-webp");
}

std::vector<RevResourceBlock> selectWritableImageBlocks(const std::vector<RevResourceBlock>& blocks) {
    std::vector<RevResourceBlock> selected;
    for (const RevResourceBlock& block : blocks) {
        if (isWritableImageBlock(block)) {
            selected.push_back(block);
        }
    }
    return selected;
}

// The first test keeps the unsigned subtraction from wrapping. With offset 90, size 20 and 100
// available, only 10 bytes remain, so the result is false.
bool blockWithinBounds(const RevResourceBlock& block, std::uint64_t available) {
    // Written without the sum so that no offset and size can wrap around.
    return block.offset <= available && block.size <= available - block.offset;
}

PictureSize pngDimensions(const std::vector<std::uint8_t>& bytes) {
    // 24 bytes cover the signature (8), chunk length (4), "IHDR" (4), width (4) and height (4).
    if (bytes.size() < 24) {
        return {};
    }
    if (bytes[0] != 0x89 || bytes[1] != 'P' || bytes[2] != 'N' || bytes[3] != 'G' || !tagAt(bytes, 12, "IHDR")) {
        return {};
    }
    return sizeOf(readU32Be(bytes, 16), readU32Be(bytes, 20));
}

PictureSize webpDimensions(const std::vector<std::uint8_t>& bytes) {
    const std::size_t n = bytes.size();
    if (n < 20 || !tagAt(bytes, 0, "RIFF") || !tagAt(bytes, 8, "WEBP")) {
        return {};
    }
    std::size_t p = 12;
    std::size_t d = p + 8;
    // d <= n means the 8-byte chunk header at p is readable, and that n - d below cannot wrap.
    while (d <= n) {
        const std::uint32_t s = readU32Le(bytes, p + 4);
        // A chunk that claims more than is left is cut to what is there, so the size tests on a
        // also guard the reads.
        const std::size_t a = std::min<std::size_t>(s, n - d);
        if (tagAt(bytes, p, "VP8X") && a >= 10) {
            // Both canvas sides are stored minus one in 24 bits: 7F 02 00 is 639, so 640 pixels.
            return sizeOf(1 + readU24Le(bytes, d + 4), 1 + readU24Le(bytes, d + 7));
        }
        if (tagAt(bytes, p, "VP8L") && a >= 5 && bytes[d] == 0x2F) {
            const std::uint32_t b1 = bytes[d + 1];
            const std::uint32_t b2 = bytes[d + 2];
            const std::uint32_t b3 = bytes[d + 3];
            const std::uint32_t b4 = bytes[d + 4];
            // Two 14-bit fields, each minus one, share four bytes: FF C1 3F 00 gives 511 and 255,
            // so 512 x 256.
            return sizeOf(1 + (b1 | (b2 & 0x3F) << 8), 1 + ((b2 >> 6) | b3 << 2 | (b4 & 0x0F) << 10));
        }
        if (tagAt(bytes, p, "VP8 ") && a >= 10) {
            // The top two bits of each 16-bit value are a scaling hint, so they are masked off.
            return sizeOf(bytes[d + 6] | (std::uint32_t(bytes[d + 7]) & 0x3F) << 8,
                          bytes[d + 8] | (std::uint32_t(bytes[d + 9]) & 0x3F) << 8);
        }
        // Chunks are padded to even length: 5 bytes of data at 20 put the next header at 26.
        p = d + a + (s & 1);
        d = p + 8;
    }
    return {};
}

} // namespace quorlin::rive_preview
