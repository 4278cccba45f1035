#pragma once

#include "rive/gpu/render_context.hpp"

#include <memory>
#include <string>
#include <vector>

namespace rive::gl {
class GLFrame;
}

namespace rive::gpu {

// The GL backend: works on the GL context that is current on the calling
// thread, through the entry points of rive::gl::glFunctions(). Frames are
// drawn by the GL renderer into a multisampled framebuffer and resolved into
// the target's texture, or drawn on the CPU (Cairo) and uploaded into it.
// Either way the texture holds the frame's rows top first.
class RenderContextGLImpl : public RenderContextImpl {
public:
    enum class FrameRenderer : uint8_t {
        // The GL renderer where the context offers what it needs and is not
        // a software rasteriser, else the CPU renderer.
        automatic,
        gl,
        cpu,
    };
    struct ContextOptions {
        FrameRenderer frameRenderer = FrameRenderer::automatic;
        // Blend modes computed from a copy of the frame even where the GL has
        // the advanced blend equations.
        bool disableAdvancedBlend = false;
        // CPU frames drawn in bands on threads of their own (an opt-in: by
        // default no thread is started).
        bool cpuThreads = false;
    };

    // A render context over the current GL context, or null when no usable GL
    // context is current (entry points missing, or no GL_VERSION to read), or
    // when the GL renderer was asked for and the context cannot run it.
    static std::unique_ptr<RenderContext> MakeContext(const ContextOptions& options);
    static std::unique_ptr<RenderContext> MakeContext();
    ~RenderContextGLImpl() override;

    rcp<RenderImage> decodeImage(Span<const uint8_t> encodedBytes) override;
    void present(CpuFrame& frame, RenderTarget* target) override;

    bool drawsFrames() const override { return m_glFrame != nullptr; }
    bool beginDrawnFrame(int width, int height, LoadAction loadAction, uint32_t clearColor) override;
    std::unique_ptr<Renderer> makeFrameRenderer() override;
    bool flushDrawnFrame(RenderTarget* target) override;

    // Outside code may have changed GL state; every frame sets what it uses.
    void invalidateGLState() {}
    // Leaves no texture of ours bound.
    void unbindGLInternalResources();

    // GL_VERSION and GL_RENDERER of the context this backend was made on.
    const std::string& glVersion() const { return m_glVersion; }
    const std::string& glRenderer() const { return m_glRenderer; }
    // True when frames are drawn by the GL renderer, false for the CPU one.
    bool drawsWithGL() const { return m_glFrame != nullptr; }
    // True when blend modes use the GL's advanced blend equations.
    bool usesAdvancedBlend() const;

private:
    RenderContextGLImpl(std::string glVersion, std::string glRenderer);

    std::string m_glVersion;
    std::string m_glRenderer;
    std::unique_ptr<gl::GLFrame> m_glFrame;
    bool m_frameBegun = false;
};

} // namespace rive::gpu
