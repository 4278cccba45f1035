#pragma once

#include "rive/gl/gl_functions.hpp"
#include "rive/gpu/render_context.hpp"
#include "rive/gpu/texture_render_target_gl.hpp"
#include "rive/renderer.hpp"
#include "rive/renderer/rive_renderer.hpp"

#include <cstdint>
#include <functional>
#include <vector>

namespace kelvara::test {

// One frame drawn through a GL render context into a texture target, as the
// frame render does (clear #1E1E1E), read back as RGBA rows top first; empty
// when the flush failed.
inline std::vector<uint8_t> drawToTexture(rive::gpu::RenderContext& context, int width, int height,
                                          const std::function<void(rive::Renderer&)>& draw) {
    const auto& gl = rive::gl::glFunctions();
    GLuint texture = 0;
    gl.GenTextures(1, &texture);
    gl.BindTexture(GL_TEXTURE_2D, texture);
    gl.TexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, width, height);
    std::vector<uint8_t> pixels;
    {
        rive::gpu::TextureRenderTargetGL target(width, height);
        target.setTargetTexture(texture);
        rive::gpu::RenderContext::FrameDescriptor frame;
        frame.renderTargetWidth = width;
        frame.renderTargetHeight = height;
        frame.clearColor = 0xFF1E1E1E;
        context.beginFrame(frame);
        {
            rive::RiveRenderer renderer(&context);
            draw(renderer);
        }
        rive::gpu::RenderContext::FlushResources flush;
        flush.renderTarget = &target;
        if (context.flush(flush)) {
            pixels.resize(static_cast<size_t>(width) * height * 4);
            target.bindTextureFramebuffer(GL_READ_FRAMEBUFFER);
            gl.ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        }
        gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    gl.DeleteTextures(1, &texture);
    return pixels;
}

} // namespace kelvara::test
