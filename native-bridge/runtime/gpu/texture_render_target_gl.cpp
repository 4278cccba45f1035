/*
 * Attaches a texture to a framebuffer that is generated on the first bind and deleted with the
 * object.
 */
#include "rive/gpu/texture_render_target_gl.hpp"

#include "rive/gl/gl_functions.hpp"

namespace rive::gpu {

TextureRenderTargetGL::~TextureRenderTargetGL() {
    if (m_framebuffer != 0 && gl::glFunctions().DeleteFramebuffers != nullptr) {
        gl::glFunctions().DeleteFramebuffers(1, &m_framebuffer);
    }
}

void TextureRenderTargetGL::setTargetTexture(GLuint texture) { m_texture = texture; }

void TextureRenderTargetGL::bindTextureFramebuffer(GLenum target) {
    const gl::GLFunctions& gl = gl::glFunctions();
    if (m_framebuffer == 0) {
        gl.GenFramebuffers(1, &m_framebuffer);
    }
    gl.BindFramebuffer(target, m_framebuffer);
    // setTargetTexture only records the name; the attachment is renewed here on the next bind and
    // skipped while the texture stays the same.
    if (m_attachedTexture != m_texture) {
        gl.FramebufferTexture2D(target, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_texture, 0);
        m_attachedTexture = m_texture;
    }
}

} // namespace rive::gpu
