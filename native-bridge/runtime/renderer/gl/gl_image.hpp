#pragma once

#include "rive/assets/image_decoder.hpp"
#include "rive/factory.hpp"
#include "rive/gl/gl_functions.hpp"

#include <cstdint>

namespace rive::gl {

// A decoded image the GL renderer draws: premultiplied RGBA kept on the CPU
// until the first draw uploads it (with its mipmaps, for smooth shrinking).
class GLImage : public RenderImage {
public:
    GLImage(int width, int height, PixelBytes premultipliedRgba);
    // The texture is deleted on the GL context current at the time.
    ~GLImage() override;

    // The texture, uploaded on first use; 0 when GL could not make it.
    GLuint texture() const;

private:
    mutable PixelBytes m_pixels;
    mutable GLuint m_texture = 0;
};

// Decodes PNG, JPEG or WebP into a GLImage; null on failure.
rcp<RenderImage> decodeGLImage(Span<const uint8_t> encodedBytes);

} // namespace rive::gl
