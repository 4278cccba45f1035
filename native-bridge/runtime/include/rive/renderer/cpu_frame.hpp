#pragma once

#include "rive/factory.hpp"
#include "rive/renderer.hpp"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace rive {

// A CPU frame buffer drawn by the Cairo backend. This header stays free of
// Cairo so that callers outside the backend can hold and read frames.
class CpuFrame {
public:
    // How a large frame is drawn: by default (singleThread) on the caller's
    // thread only; automatic, an opt-in, draws frames of 512x512 pixels or
    // more in bands of rows on up to eight threads kept with the frame.
    enum class Threads : uint8_t { automatic, singleThread };
    // Null when the size is not positive or the surface cannot be made.
    static std::unique_ptr<CpuFrame> make(int width, int height, Threads threads = Threads::singleThread);
    virtual ~CpuFrame() = default;

    virtual int width() const = 0;
    virtual int height() const = 0;
    // Fills every pixel with the colour (unpremultiplied ARGB).
    virtual void clear(ColorInt color) = 0;
    // A renderer drawing into this frame; it must not outlive the frame.
    virtual std::unique_ptr<Renderer> makeRenderer() = 0;
    // Completes what the renderer recorded (large frames are drawn at the
    // end, in bands on several threads); called once the renderer is gone.
    // meanwhile (when given) runs once on the calling thread, while other
    // threads may be drawing, before this returns.
    virtual void finishDrawing(const std::function<void()>& meanwhile = nullptr) {
        if (meanwhile) {
            meanwhile();
        }
    }
    // By default a frame cleared like the last one redraws only the rows
    // where draws changed (each pixel as a whole redraw gives it); set,
    // every frame is drawn whole. For comparisons and measurements.
    virtual void alwaysRedraw(bool value) { (void)value; }
    // Rows the last drawn frame filled and drew again (0 when it kept every
    // pixel of the one before); for tests and measurements.
    virtual int rowsDrawn() const { return height(); }
    // True when drawing since the last clear hit an error (the backend then
    // stops drawing; the pixels are incomplete).
    virtual bool failed() const = 0;
    // The pixels as premultiplied RGBA bytes, rows top first, stride bytes
    // apart; valid until the next clear. Frames drawn in bands convert their
    // rows on the drawing threads once a frame has been read this way.
    virtual const uint8_t* rgbaPixels(int& stride) = 0;
    // Premultiplied RGBA, rows top first.
    virtual void readRgbaTopDown(std::vector<uint8_t>& out) = 0;
    // The same into out, width x height x 4 bytes, converted straight from
    // the frame's pixels (no copy in between).
    virtual void readRgba(uint8_t* out) {
        int stride = 0;
        const uint8_t* pixels = rgbaPixels(stride);
        for (int y = 0; y < height(); ++y) {
            std::copy(pixels + static_cast<size_t>(y) * stride,
                      pixels + static_cast<size_t>(y) * stride + static_cast<size_t>(width()) * 4,
                      out + static_cast<size_t>(y) * width() * 4);
        }
    }
};

// Decodes PNG, JPEG or WebP bytes into an image the Cairo renderer draws;
// null for anything else or on a decoding error.
rcp<RenderImage> decodeCpuImage(Span<const uint8_t> encodedBytes);

} // namespace rive
