#pragma once

#include "renderer/cairo/cairo_handles.hpp"
#include "rive/factory.hpp"

namespace rive {

// A decoded image as a premultiplied ARGB32 Cairo surface.
class CairoImage : public RenderImage {
public:
    explicit CairoImage(CairoSurface surface) : m_surface(std::move(surface)) {
        m_width = cairo_image_surface_get_width(m_surface.get());
        m_height = cairo_image_surface_get_height(m_surface.get());
    }
    cairo_surface_t* surface() const { return m_surface.get(); }

private:
    CairoSurface m_surface;
};

} // namespace rive
