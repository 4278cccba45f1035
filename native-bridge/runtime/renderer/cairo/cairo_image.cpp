/*
 * Picks, and builds when first needed, the halved copy of an image that suits a drawing scale.
 * Each level is made from the one before it and kept for later calls, all under the lock.
 */
#include "renderer/cairo/cairo_image.hpp"

#include "renderer/cairo/argb_halve.hpp"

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
    // Cairo needs a flush before its pixels are accessed directly, and the mark_dirty below after
    // they are written.
    cairo_surface_flush(source);
    cairo_surface_flush(out.get());
    const auto words = [](cairo_surface_t* surface) {
        // Cairo gives the stride in bytes, ArgbPixels counts 32-bit words.
        return ArgbPixels{reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface)),
                          cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface),
                          cairo_image_surface_get_stride(surface) / 4};
    };
    halveArgb(words(source), words(out.get()));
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
    // Each level doubles the scale still to be applied: 0.2 goes to 0.4 on the half copy and 0.8
    // on the quarter copy, which is chosen. A scale of 0 would never grow, so it keeps the base.
    while (remaining < 0.5f && remaining > 0.0f) {
        if (level >= m_levels.size()) {
            if (cairo_image_surface_get_width(chosen) < 2 || cairo_image_surface_get_height(chosen) < 2) {
                break;
            }
            CairoSurface half = halve(chosen);
            // When halving fails, the last good level is used.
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
