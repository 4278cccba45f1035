// Image decoding of the macOS build: through ImageIO, as the CoreGraphics
// renderer decodes, for the callers that want straight RGBA.
#include "rive/assets/image_decoder.hpp"

#include "renderer/cg/image_source_decoder.hpp"

namespace rive {

bool decodeImageBytes(Span<const uint8_t> bytes, DecodedImage& out) {
    out = DecodedImage();
    PremultipliedImage image;
    if (!decodeImageSource(bytes, image)) {
        return false;
    }
    PixelBytes rgba(image.words.size() * 4);
    for (size_t i = 0; i < image.words.size(); ++i) {
        const uint32_t word = image.words[i];
        const uint32_t a = word >> 24;
        // Undoes the premultiplication, rounded, so that premultiplying
        // again gives back the same word.
        const auto straight = [a](uint32_t c) {
            return a == 0 ? 0u : static_cast<uint32_t>(c > a ? 255u : (c * 255u + a / 2) / a);
        };
        rgba[i * 4 + 0] = static_cast<uint8_t>(straight((word >> 16) & 0xFF));
        rgba[i * 4 + 1] = static_cast<uint8_t>(straight((word >> 8) & 0xFF));
        rgba[i * 4 + 2] = static_cast<uint8_t>(straight(word & 0xFF));
        rgba[i * 4 + 3] = static_cast<uint8_t>(a);
    }
    out.width = image.width;
    out.height = image.height;
    out.rgba = std::move(rgba);
    return true;
}

} // namespace rive
