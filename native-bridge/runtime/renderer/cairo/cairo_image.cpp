#include "renderer/cairo/cairo_image.hpp"

#include <algorithm>
#include <cstdint>

namespace rive {

namespace {
// Each pixel the average of a 2x2 block (the last row or column repeats
// for odd sizes).
CairoSurface halve(cairo_surface_t* source) {
    const int sw = cairo_image_surface_get_width(source);
    const int sh = cairo_image_surface_get_height(source);
    const int w = (sw + 1) / 2;
    const int h = (sh + 1) / 2;
    CairoSurface out(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
    if (cairo_surface_status(out.get()) != CAIRO_STATUS_SUCCESS) {
        return nullptr;
    }
    cairo_surface_flush(source);
    cairo_surface_flush(out.get());
    const unsigned char* src = cairo_image_surface_get_data(source);
    const int srcStride = cairo_image_surface_get_stride(source);
    unsigned char* dst = cairo_image_surface_get_data(out.get());
    const int dstStride = cairo_image_surface_get_stride(out.get());
    for (int y = 0; y < h; ++y) {
        const auto* row0 = reinterpret_cast<const uint32_t*>(src + static_cast<size_t>(2 * y) * srcStride);
        const auto* row1 =
            reinterpret_cast<const uint32_t*>(src + static_cast<size_t>(std::min(2 * y + 1, sh - 1)) * srcStride);
        auto* out32 = reinterpret_cast<uint32_t*>(dst + static_cast<size_t>(y) * dstStride);
        for (int x = 0; x < w; ++x) {
            const int x0 = 2 * x;
            const int x1 = std::min(2 * x + 1, sw - 1);
            const uint32_t p[4] = {row0[x0], row0[x1], row1[x0], row1[x1]};
            uint32_t result = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                uint32_t sum = 2;
                for (uint32_t q : p) {
                    sum += (q >> shift) & 0xFF;
                }
                result |= (sum / 4) << shift;
            }
            out32[x] = result;
        }
    }
    cairo_surface_mark_dirty(out.get());
    return out;
}
} // namespace

cairo_surface_t* CairoImage::surfaceForScale(float scale) const {
    std::lock_guard<std::mutex> lock(m_levelsLock);
    cairo_surface_t* chosen = m_base.get();
    size_t level = 0;
    // Halve while the next level would still cover the drawn size.
    float remaining = scale;
    while (remaining < 0.5f && remaining > 0.0f) {
        if (level >= m_levels.size()) {
            if (cairo_image_surface_get_width(chosen) < 2 || cairo_image_surface_get_height(chosen) < 2) {
                break;
            }
            CairoSurface half = halve(chosen);
            if (half == nullptr) {
                break;
            }
            m_levels.push_back(std::move(half));
        }
        chosen = m_levels[level].get();
        ++level;
        remaining *= 2.0f;
    }
    return chosen;
}

} // namespace rive
