#include "rive/gpu/render_context_gl_impl.hpp"

#include "rive/gl/gl_functions.hpp"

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

rcp<RenderImage> RenderContextGLImpl::decodeImage(Span<const uint8_t>) {
    return nullptr;
}

} // namespace rive::gpu
