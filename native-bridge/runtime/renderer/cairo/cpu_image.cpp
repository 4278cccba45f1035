/*
 * Decodes encoded image bytes to RGBA and rewrites them as the premultiplied ARGB32 words of a
 * Cairo surface, which the returned image takes over. Bytes that do not decode, or a surface that
 * cannot be made, give null.
 */
#include "rive/assets/image_decoder.hpp"
#include "renderer/cairo/cairo_image.hpp"
#include "rive/renderer/cpu_frame.hpp"

namespace rive {

rcp<RenderImage> decodeCpuImage(Span<const uint8_t> encodedBytes) {
    DecodedImage decoded;
    if (!decodeImageBytes(encodedBytes, decoded)) {
        return nullptr;
    }
    CairoSurface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, decoded.width, decoded.height));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
        return nullptr;
    }
    cairo_surface_flush(surface.get());
    unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    for (int y = 0; y < decoded.height; ++y) {
        auto* dst = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
        const uint8_t* src = decoded.rgba.data() + static_cast<size_t>(y) * decoded.width * 4;
        for (int x = 0; x < decoded.width; ++x) {
            const uint32_t a = src[x * 4 + 3];
            // Opaque pixels only need their channels reordered: at alpha 255 pm returns each
            // channel unchanged.
            if (a == 255) {
                dst[x] = 0xFF000000u | (uint32_t{src[x * 4]} << 16) | (uint32_t{src[x * 4 + 1]} << 8) | src[x * 4 + 2];
                continue;
            }
            // c * a / 255 rounded, without a division.
            auto pm = [a](uint32_t c) {
                // For c = 200 and a = 128, t is 25728 and the result is (25728 + 100) >> 8 = 100,
                // the exact value being 100.39.
                const uint32_t t = c * a + 128;
                return (t + (t >> 8)) >> 8;
            };
            dst[x] = (a << 24) | (pm(src[x * 4]) << 16) | (pm(src[x * 4 + 1]) << 8) | pm(src[x * 4 + 2]);
        }
    }
    // The pixels were written past Cairo, which has to be told before it draws from them.
    cairo_surface_mark_dirty(surface.get());
    return rcp<RenderImage>(new CairoImage(std::move(surface)));
}

} // namespace rive
