#include "rive/renderer/cpu_frame.hpp"

#include "renderer/cairo/cairo_handles.hpp"
#include "renderer/cairo/cairo_renderer.hpp"

#include <cstring>

namespace rive {

namespace {
class CairoFrame : public CpuFrame {
public:
    explicit CairoFrame(CairoSurface surface) : m_surface(std::move(surface)) {}

    int width() const override { return cairo_image_surface_get_width(m_surface.get()); }
    int height() const override { return cairo_image_surface_get_height(m_surface.get()); }

    void clear(ColorInt color) override {
        m_context.reset();
        CairoContext cr(cairo_create(m_surface.get()));
        cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
        cairo_set_source_rgba(cr.get(), ((color >> 16) & 0xFF) / 255.0, ((color >> 8) & 0xFF) / 255.0,
                              (color & 0xFF) / 255.0, ((color >> 24) & 0xFF) / 255.0);
        cairo_paint(cr.get());
    }

    std::unique_ptr<Renderer> makeRenderer() override {
        // One context per frame: its state stack is the renderer's.
        m_context.reset(cairo_create(m_surface.get()));
        return std::make_unique<CairoRenderer>(m_context.get());
    }

    bool failed() const override {
        return cairo_surface_status(m_surface.get()) != CAIRO_STATUS_SUCCESS ||
               (m_context != nullptr && cairo_status(m_context.get()) != CAIRO_STATUS_SUCCESS);
    }

    const uint8_t* argbPixels(int& stride) override {
        cairo_surface_flush(m_surface.get());
        stride = cairo_image_surface_get_stride(m_surface.get());
        return cairo_image_surface_get_data(m_surface.get());
    }

    void readRgbaTopDown(std::vector<uint8_t>& out) override {
        cairo_surface_flush(m_surface.get());
        const int w = width();
        const int h = height();
        const int stride = cairo_image_surface_get_stride(m_surface.get());
        const unsigned char* data = cairo_image_surface_get_data(m_surface.get());
        out.resize(static_cast<size_t>(w) * h * 4);
        for (int y = 0; y < h; ++y) {
            const auto* src = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
            uint8_t* dst = out.data() + static_cast<size_t>(y) * w * 4;
            for (int x = 0; x < w; ++x) {
                // ARGB32 is premultiplied, one native-endian word per pixel.
                const uint32_t p = src[x];
                dst[x * 4 + 0] = static_cast<uint8_t>(p >> 16);
                dst[x * 4 + 1] = static_cast<uint8_t>(p >> 8);
                dst[x * 4 + 2] = static_cast<uint8_t>(p);
                dst[x * 4 + 3] = static_cast<uint8_t>(p >> 24);
            }
        }
    }

private:
    CairoSurface m_surface;
    CairoContext m_context;
};
} // namespace

std::unique_ptr<CpuFrame> CpuFrame::make(int width, int height) {
    if (width <= 0 || height <= 0) {
        return nullptr;
    }
    CairoSurface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
        return nullptr;
    }
    return std::make_unique<CairoFrame>(std::move(surface));
}

} // namespace rive
