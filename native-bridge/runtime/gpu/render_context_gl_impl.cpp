#include "rive/gpu/render_context_gl_impl.hpp"

#include "rive/renderer/cpu_frame.hpp"
#include "rive/gl/gl_functions.hpp"
#include "rive/gpu/texture_render_target_gl.hpp"

#include <algorithm>
#include <utility>

namespace rive::gpu {

RenderContextGLImpl::RenderContextGLImpl(std::string glVersion) : m_glVersion(std::move(glVersion)) {}

std::unique_ptr<RenderContext> RenderContextGLImpl::MakeContext(const ContextOptions&) {
    const gl::GLFunctions& gl = gl::glFunctions();
    if (!gl.complete()) {
        return nullptr;
    }
    // Without a current context the GL dispatch answers every query with null.
    const GLubyte* version = gl.GetString(GL_VERSION);
    if (version == nullptr) {
        return nullptr;
    }
    std::unique_ptr<RenderContextGLImpl> impl(new RenderContextGLImpl(reinterpret_cast<const char*>(version)));
    return std::make_unique<RenderContext>(std::move(impl));
}

rcp<RenderImage> RenderContextGLImpl::decodeImage(Span<const uint8_t> encodedBytes) {
    return decodeCpuImage(encodedBytes);
}

void RenderContextGLImpl::present(CpuFrame& frame, RenderTarget* target) {
    auto* glTarget = static_cast<TextureRenderTargetGL*>(target);
    if (glTarget == nullptr || glTarget->targetTexture() == 0) {
        return;
    }
    const int w = std::min(frame.width(), glTarget->width());
    const int h = std::min(frame.height(), glTarget->height());
    if (w <= 0 || h <= 0) {
        return;
    }
    // GL rows run bottom first.
    frame.readRgbaBottomUp(m_upload);
    const gl::GLFunctions& gl = gl::glFunctions();
    gl.ActiveTexture(GL_TEXTURE0);
    gl.BindTexture(GL_TEXTURE_2D, glTarget->targetTexture());
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
    gl.PixelStorei(GL_UNPACK_ROW_LENGTH, frame.width());
    // A frame taller than the target keeps its top rows, which come last.
    const size_t skipRows = static_cast<size_t>(frame.height() - h);
    gl.TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE,
                     m_upload.data() + skipRows * static_cast<size_t>(frame.width()) * 4);
    gl.PixelStorei(GL_UNPACK_ROW_LENGTH, 0);
}

void RenderContextGLImpl::unbindGLInternalResources() {
    const gl::GLFunctions& gl = gl::glFunctions();
    if (gl.BindTexture != nullptr) {
        gl.BindTexture(GL_TEXTURE_2D, 0);
    }
}

} // namespace rive::gpu
