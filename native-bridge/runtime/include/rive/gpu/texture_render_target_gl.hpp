#pragma once

#include "rive/gpu/render_target.hpp"

#include <GL/glcorearb.h>

namespace rive::gpu {

// Colour target of a frame: a GL texture of a fixed size that finished frames
// are brought to. The texture is owned by whoever made it, not by the target;
// the framebuffer the target makes for reading it is its own.
class TextureRenderTargetGL : public RenderTarget {
public:
    TextureRenderTargetGL(int width, int height) : RenderTarget(width, height) {}
    // Deletes the framebuffer: the GL context it was made on must be current.
    ~TextureRenderTargetGL() override;

    void setTargetTexture(GLuint texture);
    GLuint targetTexture() const { return m_texture; }

    // Binds a framebuffer with the texture as colour attachment 0 to target
    // (GL_FRAMEBUFFER, GL_READ_FRAMEBUFFER or GL_DRAW_FRAMEBUFFER).
    void bindTextureFramebuffer(GLenum target);

private:
    GLuint m_texture = 0;
    GLuint m_framebuffer = 0;
    GLuint m_attachedTexture = 0;
};

} // namespace rive::gpu
