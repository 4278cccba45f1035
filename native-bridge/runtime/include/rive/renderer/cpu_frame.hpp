#pragma once

#include "rive/factory.hpp"
#include "rive/renderer.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace rive {

// A CPU frame buffer drawn by the Cairo backend. This header stays free of
// Cairo so that callers outside the backend can hold and read frames.
class CpuFrame {
public:
    // How a large frame is drawn: by default in bands of rows on several
    // threads; singleThread draws every frame in place on the caller's thread.
    enum class Threads : uint8_t { automatic, singleThread };
    // Null when the size is not positive or the surface cannot be made.
    static std::unique_ptr<CpuFrame> make(int width, int height, Threads threads = Threads::automatic);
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
    // True when drawing since the last clear hit an error (the backend then
    // stops drawing; the pixels are incomplete).
    virtual bool failed() const = 0;
    // The pixels as premultiplied RGBA bytes, rows top first, stride bytes
    // apart; valid until the next clear. Frames drawn in bands convert their
    // rows on the drawing threads once a frame has been read this way.
    virtual const uint8_t* rgbaPixels(int& stride) = 0;
    // Premultiplied RGBA, rows top first.
    virtual void readRgbaTopDown(std::vector<uint8_t>& out) = 0;
};

// Decodes PNG, JPEG or WebP bytes into an image the Cairo renderer draws;
// null for anything else or on a decoding error.
rcp<RenderImage> decodeCpuImage(Span<const uint8_t> encodedBytes);

} // namespace rive
