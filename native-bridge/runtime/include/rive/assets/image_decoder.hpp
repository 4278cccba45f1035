#pragma once

#include "rive/span.hpp"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace rive {

// Bytes taken without being filled: a decoder writes every one of them, and
// zeroing hundreds of megabytes first would touch every page for nothing.
class PixelBytes {
public:
    PixelBytes() = default;
    explicit PixelBytes(size_t size) : m_bytes(new uint8_t[size]), m_size(size) {}

    uint8_t* data() { return m_bytes.get(); }
    const uint8_t* data() const { return m_bytes.get(); }
    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    uint8_t& operator[](size_t i) { return m_bytes[i]; }
    const uint8_t& operator[](size_t i) const { return m_bytes[i]; }
    const uint8_t* begin() const { return data(); }
    const uint8_t* end() const { return data() + m_size; }

private:
    std::unique_ptr<uint8_t[]> m_bytes;
    size_t m_size = 0;
};

// Pixels of a decoded image: unpremultiplied RGBA rows, top first.
struct DecodedImage {
    int width = 0;
    int height = 0;
    PixelBytes rgba;
};

// Decodes PNG, JPEG or WebP (told apart by their signatures); false for any
// other bytes, a decoding error, or an image larger than 16384 on a side or
// 2^26 pixels in all, or beyond what the active budget has left. Sizes are
// judged from the image's header, before any pixel memory is taken.
bool decodeImageBytes(Span<const uint8_t> bytes, DecodedImage& out);

// While it lives, images decoded on this thread share a budget of pixels, so
// that one small file holding many large images cannot exhaust memory.
// Budgets nest; the innermost one counts.
class ImageDecodeBudget {
public:
    // 2^27 pixels: 512 MiB of RGBA for all images of one file.
    static constexpr long long kPixelsPerFile = 1LL << 27;

    explicit ImageDecodeBudget(long long pixels);
    ~ImageDecodeBudget();
    ImageDecodeBudget(const ImageDecodeBudget&) = delete;
    ImageDecodeBudget& operator=(const ImageDecodeBudget&) = delete;

private:
    long long m_remaining;
    long long* m_outer;
};

// Takes an image's pixels from this thread's innermost budget; false when
// they do not fit (always true outside any budget). For the decoders.
bool takeImageDecodePixels(long long pixels);

} // namespace rive
