#pragma once

#include "rive/refcnt.hpp"

#include <GL/glcorearb.h>

namespace rive::gpu {

// Colour target of a frame: a GL texture of a fixed size that finished frames
// are brought to. The texture is owned by whoever made it, not by the target.
class TextureRenderTargetGL : public RefCnt<TextureRenderTargetGL> {
public:
    TextureRenderTargetGL(int width, int height) : m_width(width), m_height(height) {}

    int width() const { return m_width; }
    int height() const { return m_height; }

    void setTargetTexture(GLuint texture) { m_texture = texture; }
    GLuint targetTexture() const { return m_texture; }

private:
    int m_width;
    int m_height;
    GLuint m_texture = 0;
};

} // namespace rive::gpu
