#pragma once

#include "renderer/cairo/cairo_handles.hpp"
#include "rive/factory.hpp"

#include <mutex>
#include <vector>

namespace rive {

// A decoded image as a premultiplied ARGB32 Cairo surface, with copies at
// half, quarter, ... size made on demand for strong shrinking (bilinear
// sampling of a suitable copy looks like a box filter at a fraction of the
// cost of Cairo's convolution). The copies are made under a lock: frames
// may be drawn in bands on several threads.
class CairoImage : public RenderImage {
public:
    explicit CairoImage(CairoSurface surface) {
        m_width = cairo_image_surface_get_width(surface.get());
        m_height = cairo_image_surface_get_height(surface.get());
        m_base = std::move(surface);
    }
    cairo_surface_t* surface() const { return m_base.get(); }

    // The copy to sample when one image pixel covers scale device pixels:
    // the smallest of the halved copies still at least as large as the drawing.
    cairo_surface_t* surfaceForScale(float scale) const;

private:
    CairoSurface m_base;
    // The halved copies, largest first.
    mutable std::vector<CairoSurface> m_levels;
    mutable std::mutex m_levelsLock;
};

} // namespace rive
