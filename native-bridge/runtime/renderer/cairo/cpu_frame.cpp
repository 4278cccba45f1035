#include "rive/renderer/cpu_frame.hpp"

#include "renderer/cairo/cairo_handles.hpp"
#include "renderer/cairo/cairo_renderer.hpp"
#include "renderer/cairo/coverage_cache.hpp"
#include "renderer/cairo/draw_list.hpp"
#include "renderer/cairo/worker_threads.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <thread>
#include <vector>

namespace rive {

namespace {
// Frames of at least this many pixels are drawn in bands of rows on several
// threads; smaller ones are not worth the threads.
constexpr long kBandedPixels = 512L * 512L;
// Bands of at most this many rows: large frames get several per thread, so
// a thread that drew a band with little in it takes the next one. Smaller
// frames get one per thread, as every band replays the shapes that reach it.
constexpr int kMaxBandRows = 64;
constexpr int kMinBandRows = 16;

// The frame's renderer while it records: every call goes to the frame's list.
class Recorder : public Renderer {
public:
    explicit Recorder(DrawList& list) : m_list(list) {}
    void save() override { m_list.save(); }
    void restore() override { m_list.restore(); }
    void transform(const Mat2D& matrix) override { m_list.transform(matrix); }
    void clipPath(RenderPath* path) override { m_list.clipPath(path); }
    void drawPath(RenderPath* path, RenderPaint* paint) override { m_list.drawPath(path, paint); }
    void drawImage(const RenderImage* image, ImageSampler sampler, BlendMode blendMode, float opacity) override {
        m_list.drawImage(image, sampler, blendMode, opacity);
    }
    void drawImageMesh(const RenderImage* image, ImageSampler sampler, const Vec2D* positions, const Vec2D* uvs,
                       size_t vertexCount, const uint16_t* indices, size_t indexCount, BlendMode blendMode,
                       float opacity) override {
        m_list.drawImageMesh(image, sampler, positions, uvs, vertexCount, indices, indexCount, blendMode, opacity);
    }
    void modulateOpacity(float opacity) override { m_list.modulateOpacity(opacity); }

private:
    DrawList& m_list;
};

// Threads for banded drawing: none on a single core.
int bandThreads() {
    static const int threads = static_cast<int>(std::min(8u, std::thread::hardware_concurrency()));
    return threads;
}

// ARGB32 is premultiplied, one native-endian word per pixel; RGBA is bytes,
// which a little-endian word holds as A B G R from the top.
uint32_t rgbaWord(uint32_t argb) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    return (argb << 8) | (argb >> 24);
#else
    return (argb & 0xFF00FF00u) | ((argb >> 16) & 0xFFu) | ((argb & 0xFFu) << 16);
#endif
}

void rowToRgba(const uint32_t* src, uint8_t* dst, int width) {
    // Eight pixels at a time: a loop of known length the compiler turns
    // into vector code.
    constexpr int kStep = 8;
    int x = 0;
    for (; x + kStep <= width; x += kStep) {
        uint32_t words[kStep];
        for (int i = 0; i < kStep; ++i) {
            words[i] = rgbaWord(src[x + i]);
        }
        std::memcpy(dst + static_cast<size_t>(x) * 4, words, sizeof(words));
    }
    for (; x < width; ++x) {
        const uint32_t word = rgbaWord(src[x]);
        std::memcpy(dst + static_cast<size_t>(x) * 4, &word, sizeof(word));
    }
}

class CairoFrame : public CpuFrame {
public:
    CairoFrame(CairoSurface surface, Threads threads) : m_surface(std::move(surface)), m_threads(threads) {}

    int width() const override { return cairo_image_surface_get_width(m_surface.get()); }
    int height() const override { return cairo_image_surface_get_height(m_surface.get()); }

    void clear(ColorInt color) override {
        m_list.clear();
        m_failed = false;
        m_rgbaCurrent = false;
        m_open = true;
        // The rows are filled when the frame is drawn: those kept from the
        // last frame need no filling.
        m_pendingClear = clearWord(color);
    }

    std::unique_ptr<Renderer> makeRenderer() override {
        m_rgbaCurrent = false;
        m_open = true;
        m_list.clear();
        return std::make_unique<Recorder>(m_list);
    }

    void finishDrawing(const std::function<void()>& meanwhile = nullptr) override {
        if (!m_open) {
            if (meanwhile) {
                meanwhile();
            }
            return;
        }
        m_open = false;
        if (banded()) {
            // Bands redraw the whole frame: nothing is kept for the next.
            m_kept = false;
            m_rowsDrawn = height();
            drawBands(meanwhile);
        } else {
            if (meanwhile) {
                meanwhile();
            }
            drawInPlace();
        }
        m_coverage.endFrame();
        std::swap(m_list, m_lastList);
        m_list.clear();
    }

    void alwaysRedraw(bool value) override { m_alwaysRedraw = value; }
    int rowsDrawn() const override { return m_rowsDrawn; }

    bool failed() const override {
        return m_failed || cairo_surface_status(m_surface.get()) != CAIRO_STATUS_SUCCESS;
    }

    const uint8_t* rgbaPixels(int& stride) override {
        finishDrawing();
        const int w = width();
        stride = w * 4;
        m_wantsRgba = true;
        if (!m_rgbaCurrent) {
            cairo_surface_flush(m_surface.get());
            m_rgba.resize(static_cast<size_t>(w) * height() * 4);
            toRgba(m_rgba.data(), 0, height());
            m_rgbaCurrent = true;
        }
        return m_rgba.data();
    }

    void readRgbaTopDown(std::vector<uint8_t>& out) override {
        int stride = 0;
        const uint8_t* pixels = rgbaPixels(stride);
        out.assign(pixels, pixels + static_cast<size_t>(stride) * height());
    }

    void readRgba(uint8_t* out) override {
        finishDrawing();
        if (m_rgbaCurrent) {
            std::memcpy(out, m_rgba.data(), m_rgba.size());
            return;
        }
        cairo_surface_flush(m_surface.get());
        toRgba(out, 0, height());
    }

private:
    // Converts rows [top, end) of the surface into out (whole frame rows).
    void toRgba(uint8_t* out, int top, int end) {
        const int w = width();
        const int stride = cairo_image_surface_get_stride(m_surface.get());
        const unsigned char* data = cairo_image_surface_get_data(m_surface.get());
        for (int y = top; y < end; ++y) {
            rowToRgba(reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride),
                      out + static_cast<size_t>(y) * w * 4, w);
        }
    }

    // Tells the coverage cache of every path the list draws, drawing none.
    void keepCoverage() {
        CairoContext cr(cairo_create(m_surface.get()));
        CairoRenderer renderer(cr.get(), &m_coverage);
        m_list.replayRegion(renderer, 0.0f, 0.0f, [&renderer](RenderPath* path, RenderPaint* paint) {
            renderer.keepCoverage(path, paint);
        });
    }

    // Fills rows [top, end) with the pixel word.
    void fillRows(uint32_t word, int top, int end) {
        if (top >= end) {
            return;
        }
        unsigned char* data = cairo_image_surface_get_data(m_surface.get());
        const int stride = cairo_image_surface_get_stride(m_surface.get());
        const int w = width();
        // One row filled, then copied: copies run at memory speed.
        auto* first = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(top) * stride);
        std::fill(first, first + w, word);
        for (int y = top + 1; y < end; ++y) {
            std::memcpy(data + static_cast<size_t>(y) * stride, first, static_cast<size_t>(w) * 4);
        }
    }

    // Draws the recorded frame on this thread. When the last frame was
    // cleared to the same colour and made the same calls, only rows where
    // a draw changed are drawn again, widened to hold every draw reaching
    // them whole (every pixel coming out as a whole redraw gives it); a
    // frame without a change draws nothing.
    void drawInPlace() {
        const std::optional<uint32_t> fill = m_pendingClear;
        m_pendingClear.reset();
        const int h = height();
        std::vector<DrawList::Box> changed;
        std::vector<bool> renewed;
        // Whether the last frame's pixels are this list's but where changed.
        // After a frame that could not be compared, every draw counts as
        // drawn with a new coverage key, so the next one is drawn whole.
        const bool comparable = fill && m_kept && !m_alwaysRedraw && *fill == m_keptClear &&
                                DrawList::changes(m_lastList, m_list, m_lastRenewed, changed, renewed);
        int top = 0;
        int bottom = h;
        if (comparable) {
            m_lastRenewed = std::move(renewed);
            float changedTop = std::numeric_limits<float>::infinity();
            float changedBottom = -std::numeric_limits<float>::infinity();
            for (const DrawList::Box& box : changed) {
                changedTop = std::min(changedTop, box.top);
                changedBottom = std::max(changedBottom, box.bottom);
            }
            m_rowsDrawn = 0;
            if (changedTop < changedBottom) {
                const DrawList::Box rows = m_list.regionRows(std::floor(changedTop), std::ceil(changedBottom));
                top = static_cast<int>(std::clamp(std::floor(rows.top), 0.0f, static_cast<float>(h)));
                bottom = static_cast<int>(std::clamp(std::ceil(rows.bottom), 0.0f, static_cast<float>(h)));
            } else {
                top = bottom = 0;
            }
            if (top >= bottom) {
                // The pixels are the last frame's. Paths rebuilt the same
                // have new coverage keys all the same, which the cache must
                // learn as a whole redraw would teach it.
                if (std::find(m_lastRenewed.begin(), m_lastRenewed.end(), true) != m_lastRenewed.end()) {
                    keepCoverage();
                }
                return;
            }
        } else {
            m_lastRenewed.assign(m_list.size(), true);
        }
        m_rowsDrawn = bottom - top;
        m_kept = false;
        if (fill) {
            cairo_surface_flush(m_surface.get());
            fillRows(*fill, top, bottom);
            cairo_surface_mark_dirty(m_surface.get());
        }
        CairoContext cr(cairo_create(m_surface.get()));
        if (top > 0 || bottom < h) {
            cairo_rectangle(cr.get(), 0.0, top, width(), bottom - top);
            cairo_clip(cr.get());
        }
        {
            CairoRenderer renderer(cr.get(), &m_coverage);
            if (comparable) {
                m_list.replayRegion(renderer, static_cast<float>(top), static_cast<float>(bottom),
                                    [&renderer](RenderPath* path, RenderPaint* paint) {
                                        renderer.keepCoverage(path, paint);
                                    });
            } else {
                m_list.replay(renderer);
            }
        }
        cairo_surface_flush(m_surface.get());
        m_failed = cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS ||
                   cairo_surface_status(m_surface.get()) != CAIRO_STATUS_SUCCESS;
        // Only a cleared frame drawn whole is what its list alone gives.
        m_kept = fill.has_value() && !m_failed;
        m_keptClear = fill.value_or(0);
    }

    bool banded() const {
        return m_threads == Threads::automatic && bandThreads() > 1 &&
               static_cast<long>(width()) * height() >= kBandedPixels;
    }

    static void setSource(cairo_t* cr, ColorInt color) {
        cairo_set_source_rgba(cr, ((color >> 16) & 0xFF) / 255.0, ((color >> 8) & 0xFF) / 255.0,
                              (color & 0xFF) / 255.0, ((color >> 24) & 0xFF) / 255.0);
    }

    // The pixel word Cairo paints for the colour.
    static uint32_t clearWord(ColorInt color) {
        uint32_t word = 0;
        CairoSurface pixel(cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(&word),
                                                               CAIRO_FORMAT_ARGB32, 1, 1, 4));
        CairoContext cr(cairo_create(pixel.get()));
        cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
        setSource(cr.get(), color);
        cairo_paint(cr.get());
        cairo_surface_flush(pixel.get());
        return word;
    }

    // Each band replays the list onto a surface of its own over the frame's
    // pixels, clipped to the band's rows, leaving out what cannot reach
    // them. Coordinates stay the frame's, so every pixel comes out as one
    // pass would draw it.
    void drawBands(const std::function<void()>& meanwhile) {
        cairo_surface_flush(m_surface.get());
        unsigned char* data = cairo_image_surface_get_data(m_surface.get());
        const int stride = cairo_image_surface_get_stride(m_surface.get());
        const int w = width();
        const int h = height();
        const int bandRows = std::clamp((h + bandThreads() - 1) / bandThreads(), kMinBandRows, kMaxBandRows);
        const int bands = (h + bandRows - 1) / bandRows;
        const std::optional<uint32_t> fill = m_pendingClear;
        m_pendingClear.reset();
        // Rows go on to RGBA while still in the drawing thread's cache.
        const bool convert = m_wantsRgba;
        if (convert) {
            m_rgba.resize(static_cast<size_t>(w) * h * 4);
        }
        std::atomic<int> next{0};
        std::atomic<bool> failed{false};
        auto work = [&] {
            for (int band = next++; band < bands; band = next++) {
                const int top = band * bandRows;
                const int rows = std::min(bandRows, h - top);
                if (fill) {
                    fillRows(*fill, top, top + rows);
                }
                if (!m_list.empty()) {
                    drawBand(data, stride, top, rows, failed);
                }
                if (convert) {
                    toRgba(m_rgba.data(), top, top + rows);
                }
            }
        };
        if (m_workers == nullptr) {
            m_workers = std::make_unique<WorkerThreads>(std::min(bandThreads(), bands) - 1);
        }
        m_workers->run(work, meanwhile);
        cairo_surface_mark_dirty(m_surface.get());
        m_failed = failed;
        m_rgbaCurrent = convert;
    }

    // Replays the list onto a surface of its own over the frame's pixels,
    // clipped to the band's rows.
    void drawBand(unsigned char* data, int stride, int top, int rows, std::atomic<bool>& failed) {
        CairoSurface surface(
            cairo_image_surface_create_for_data(data, CAIRO_FORMAT_ARGB32, width(), height(), stride));
        CairoContext cr(cairo_create(surface.get()));
        cairo_rectangle(cr.get(), 0.0, top, width(), rows);
        cairo_clip(cr.get());
        {
            CairoRenderer renderer(cr.get(), &m_coverage);
            m_list.replayRows(renderer, static_cast<float>(top), static_cast<float>(top + rows));
        }
        cairo_surface_flush(surface.get());
        if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS ||
            cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
            failed = true;
        }
    }

    CairoSurface m_surface;
    Threads m_threads;
    // What the frame records until it is drawn, and what the last frame drew.
    DrawList m_list;
    DrawList m_lastList;
    // A clear or a renderer since the last drawing.
    bool m_open = false;
    bool m_failed = false;
    // The clear colour's pixel word until the rows are filled with it.
    std::optional<uint32_t> m_pendingClear;
    // The pixels are m_lastList drawn whole over m_keptClear.
    bool m_kept = false;
    uint32_t m_keptClear = 0;
    // By command of the last frame: whether the draw's coverage key was new.
    std::vector<bool> m_lastRenewed;
    bool m_alwaysRedraw = false;
    int m_rowsDrawn = 0;
    std::unique_ptr<WorkerThreads> m_workers;
    // The pixels as RGBA, kept once a frame has been read that way.
    std::vector<uint8_t> m_rgba;
    bool m_wantsRgba = false;
    bool m_rgbaCurrent = false;
    // Coverage of the shapes drawn in the last frame, for unchanged ones.
    CoverageCache m_coverage;
};
} // namespace

std::unique_ptr<CpuFrame> CpuFrame::make(int width, int height, Threads threads) {
    if (width <= 0 || height <= 0) {
        return nullptr;
    }
    CairoSurface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
        return nullptr;
    }
    return std::make_unique<CairoFrame>(std::move(surface), threads);
}

} // namespace rive
