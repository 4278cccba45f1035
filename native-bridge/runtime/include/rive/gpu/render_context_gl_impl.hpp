#pragma once

#include "rive/gpu/render_context.hpp"

#include <memory>
#include <string>

namespace rive::gpu {

// The GL backend: works on the GL context that is current on the calling
// thread, through the entry points of rive::gl::glFunctions().
class RenderContextGLImpl : public RenderContextImpl {
public:
    struct ContextOptions {};

    // A render context over the current GL context, or null when no usable GL
    // context is current (entry points missing, or no GL_VERSION to read).
    static std::unique_ptr<RenderContext> MakeContext(const ContextOptions& options = {});

    // Images are decoded by the CPU renderer, which this backend does not have yet.
    rcp<RenderImage> decodeImage(Span<const uint8_t> encodedBytes) override;

    // GL_VERSION of the context this backend was made on.
    const std::string& glVersion() const { return m_glVersion; }

private:
    explicit RenderContextGLImpl(std::string glVersion);

    std::string m_glVersion;
};

} // namespace rive::gpu
