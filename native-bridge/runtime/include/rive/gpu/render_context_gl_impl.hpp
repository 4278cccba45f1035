#pragma once

#include "rive/gpu/render_context.hpp"

#include <memory>
#include <string>
#include <vector>

namespace rive::gpu {

// The GL backend: works on the GL context that is current on the calling
// thread, through the entry points of rive::gl::glFunctions(). Frames come
// from the CPU renderer and are uploaded into the target's texture.
class RenderContextGLImpl : public RenderContextImpl {
public:
    struct ContextOptions {};

    // A render context over the current GL context, or null when no usable GL
    // context is current (entry points missing, or no GL_VERSION to read).
    static std::unique_ptr<RenderContext> MakeContext(const ContextOptions& options = {});

    rcp<RenderImage> decodeImage(Span<const uint8_t> encodedBytes) override;
    void present(CpuFrame& frame, RenderTarget* target) override;

    // Outside code may have changed GL state; nothing is cached across calls.
    void invalidateGLState() {}
    // Leaves no texture of ours bound.
    void unbindGLInternalResources();

    // GL_VERSION of the context this backend was made on.
    const std::string& glVersion() const { return m_glVersion; }

private:
    explicit RenderContextGLImpl(std::string glVersion);

    std::string m_glVersion;
    std::vector<uint8_t> m_upload;
};

} // namespace rive::gpu
