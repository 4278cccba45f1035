#pragma once

#include "rive/refcnt.hpp"
#include "rive/span.hpp"

#include <cstdint>

namespace rive {

// Decoded image owned by a render backend.
class RenderImage : public RefCnt<RenderImage> {
public:
    virtual ~RenderImage() = default;
    int width() const { return m_width; }
    int height() const { return m_height; }

protected:
    int m_width = 0;
    int m_height = 0;
};

// Makes the render objects of one backend. Import uses it to turn in-band
// image bytes into render images; drawing objects come with the renderer.
class Factory {
public:
    virtual ~Factory() = default;

    // A render image from encoded bytes (PNG, JPEG, WebP), or null.
    virtual rcp<RenderImage> decodeImage(Span<const uint8_t> encodedBytes) = 0;
};

} // namespace rive
