/*
 * Decodes image bytes into a premultiplied RGBA buffer and turns that buffer into a mipmapped GL
 * texture the first time the texture is asked for. Decoding makes no GL call, while texture() and
 * a destructor with a texture to delete need a current context. The upload empties the pixel
 * buffer, so it happens once.
 */
#include "renderer/gl/gl_image.hpp"

#include "rive/assets/image_decoder.hpp"

namespace rive::gl {

GLImage::GLImage(int width, int height, PixelBytes premultipliedRgba)
    : m_pixels(std::move(premultipliedRgba)) {
    m_width = width;
    m_height = height;
}

GLImage::~GLImage() {
    if (m_texture != 0 && glFunctions().DeleteTextures != nullptr) {
        glFunctions().DeleteTextures(1, &m_texture);
    }
}

GLuint GLImage::texture() const {
    // With the buffer emptied, an upload that yielded 0 is not tried again.
    if (m_texture != 0 || m_pixels.empty()) {
        return m_texture;
    }
    const GLFunctions& gl = glFunctions();
    gl.GenTextures(1, &m_texture);
    gl.BindTexture(GL_TEXTURE_2D, m_texture);
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl.PixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, m_width, m_height, 0, GL_RGBA, GL_UNSIGNED_BYTE, m_pixels.data());
    gl.GenerateMipmap(GL_TEXTURE_2D);
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // The texture holds the pixels from now on.
    m_pixels = PixelBytes();
    return m_texture;
}

rcp<RenderImage> decodeGLImage(Span<const uint8_t> encodedBytes) {
    DecodedImage decoded;
    if (!decodeImageBytes(encodedBytes, decoded)) {
        return nullptr;
    }
    uint8_t* p = decoded.rgba.data();
    const size_t count = static_cast<size_t>(decoded.width) * decoded.height;
    for (size_t i = 0; i < count; ++i, p += 4) {
        const uint32_t a = p[3];
        if (a != 255) {
            // Rounds to the nearest: 200 at alpha 128 gives (25600 + 127) / 255 = 100.
            p[0] = static_cast<uint8_t>((p[0] * a + 127) / 255);
            p[1] = static_cast<uint8_t>((p[1] * a + 127) / 255);
            p[2] = static_cast<uint8_t>((p[2] * a + 127) / 255);
        }
    }
    return rcp<RenderImage>(
        new GLImage(decoded.width, decoded.height, std::move(decoded.rgba)));
}

} // namespace rive::gl
