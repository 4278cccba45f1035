#pragma once

#include "rive/refcnt.hpp"
#include "rive/span.hpp"

#include <cstdint>

namespace rive {

class Font;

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
    // A font from the bytes of a font file, or null. Glyphs become ordinary
    // render paths, so every backend shares the text module's decoder.
    virtual rcp<Font> decodeFont(Span<const uint8_t> encodedBytes);
};

} // namespace rive
