/*
 * Connects RenderContext to OpenGL, either drawing frames with a GLFrame or uploading finished CPU
 * frames into the target texture. MakeContext chooses between the two from the options, the GL
 * version and the renderer string, and whether m_glFrame exists then also decides how images are
 * decoded. Drawn frames go through beginDrawnFrame, makeFrameRenderer and flushDrawnFrame, guarded
 * by m_frameBegun, while present serves the CPU path. The entry points must be loaded and a GL
 * context current before MakeContext is called.
 */
#include "rive/gpu/render_context_gl_impl.hpp"

#include "renderer/gl/gl_frame.hpp"
#include "renderer/gl/gl_image.hpp"
#include "renderer/gl/gl_renderer.hpp"
#include "rive/gl/gl_functions.hpp"
#include "rive/gpu/texture_render_target_gl.hpp"
#include "rive/renderer/cpu_frame.hpp"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

namespace rive::gpu {

namespace {

// Desktop GL 3.3 or later: the renderer's shaders are GLSL 3.30.
bool desktopGL33(const std::string& version) {
    int major = 0, minor = 0;
    // Only the two leading numbers count: "4.6.0 Vendor" gives 4 and 6 and passes, "3.2" fails on
    // the minor number, and a string that does not start with two numbers is turned down.
    if (version.rfind("OpenGL ES", 0) == 0 || std::sscanf(version.c_str(), "%d.%d", &major, &minor) != 2) {
        return false;
    }
    return major > 3 || (major == 3 && minor >= 3);
}

// Mesa's and others' rasterisers on the CPU.
bool softwareRasteriser(const std::string& renderer) {
    for (const char* name : {"llvmpipe", "softpipe", "swrast", "SwiftShader", "Software Rasterizer"}) {
        if (renderer.find(name) != std::string::npos) {
            return true;
        }
    }
    return false;
}

std::string glString(GLenum name) {
    const GLubyte* value = gl::glFunctions().GetString(name);
    // GetString may return null, and a std::string must not be built from a null pointer, so that
    // case is replaced first.
    return value != nullptr ? reinterpret_cast<const char*>(value) : "";
}

} // namespace

RenderContextGLImpl::RenderContextGLImpl(std::string glVersion, std::string glRenderer)
    : m_glVersion(std::move(glVersion)), m_glRenderer(std::move(glRenderer)) {}

RenderContextGLImpl::~RenderContextGLImpl() = default;

std::unique_ptr<RenderContext> RenderContextGLImpl::MakeContext(const ContextOptions& options) {
    const gl::GLFunctions& gl = gl::glFunctions();
    if (!gl.complete()) {
        return nullptr;
    }
    // Without a current context the GL dispatch answers every query with null.
    if (gl.GetString(GL_VERSION) == nullptr) {
        return nullptr;
    }
    std::unique_ptr<RenderContextGLImpl> impl(new RenderContextGLImpl(glString(GL_VERSION), glString(GL_RENDERER)));
    const bool glUsable = gl.rendererComplete() && desktopGL33(impl->m_glVersion);
    bool useGL = false;
    switch (options.frameRenderer) {
        case FrameRenderer::gl:
            // An explicit request for GL fails here rather than falling back to the CPU; only the
            // automatic choice may fall back.
            if (!glUsable) {
                return nullptr;
            }
            useGL = true;
            break;
        case FrameRenderer::cpu: break;
        // Software rasterisers are passed over in favour of the CPU renderer. The 1x1 trial frame
        // is made only when GL is usable on such a rasteriser, and a null result means GL is used
        // after all.
        case FrameRenderer::automatic:
            // A build without the CPU renderer draws with GL wherever it can.
            useGL = glUsable && (!softwareRasteriser(impl->m_glRenderer) || CpuFrame::make(1, 1) == nullptr);
            break;
    }
    if (useGL) {
        impl->m_glFrame = std::make_unique<gl::GLFrame>(!options.disableAdvancedBlend);
        // Under the automatic choice an unusable GLFrame is dropped, which also moves decodeImage
        // to the CPU decoder.
        if (!impl->m_glFrame->usable()) {
            impl->m_glFrame.reset();
            if (options.frameRenderer == FrameRenderer::gl) {
                return nullptr;
            }
        }
    }
    auto context = std::make_unique<RenderContext>(std::move(impl));
    context->cpuFrameThreads(options.cpuThreads ? CpuFrameThreads::banded : CpuFrameThreads::singleThread);
    return context;
}

std::unique_ptr<RenderContext> RenderContextGLImpl::MakeContext() { return MakeContext(ContextOptions()); }

bool RenderContextGLImpl::usesAdvancedBlend() const { return m_glFrame != nullptr && m_glFrame->advancedBlend(); }

rcp<RenderImage> RenderContextGLImpl::decodeImage(Span<const uint8_t> encodedBytes) {
    return m_glFrame != nullptr ? gl::decodeGLImage(encodedBytes) : decodeCpuImage(encodedBytes);
}

bool RenderContextGLImpl::beginDrawnFrame(int width, int height, LoadAction loadAction, uint32_t clearColor) {
    // A width or height of zero or less never reaches the GLFrame. m_frameBegun is then false, so
    // makeFrameRenderer returns null and flushDrawnFrame returns false.
    m_frameBegun = width > 0 && height > 0 && m_glFrame->begin(width, height, loadAction, clearColor);
    return m_frameBegun;
}

std::unique_ptr<Renderer> RenderContextGLImpl::makeFrameRenderer() {
    if (!m_frameBegun) {
        return nullptr;
    }
    return std::make_unique<gl::GLRenderer>(*m_glFrame);
}

bool RenderContextGLImpl::flushDrawnFrame(RenderTarget* target) {
    if (!m_frameBegun) {
        return false;
    }
    m_frameBegun = false;
    m_glFrame->finish(static_cast<TextureRenderTargetGL*>(target));
    return true;
}

void RenderContextGLImpl::present(CpuFrame& frame, RenderTarget* target) {
    auto* glTarget = static_cast<TextureRenderTargetGL*>(target);
    if (glTarget == nullptr || glTarget->targetTexture() == 0) {
        return;
    }
    // Only the overlap is uploaded: an 800x600 frame on a 640x480 target sends 640x480 pixels.
    const int w = std::min(frame.width(), glTarget->width());
    const int h = std::min(frame.height(), glTarget->height());
    if (w <= 0 || h <= 0) {
        return;
    }
    // RGBA bytes go up as a plain copy into the RGBA texture; the frame
    // converts them on its drawing threads.
    int stride = 0;
    const uint8_t* pixels = frame.rgbaPixels(stride);
    const gl::GLFunctions& gl = gl::glFunctions();
    gl.ActiveTexture(GL_TEXTURE0);
    gl.BindTexture(GL_TEXTURE_2D, glTarget->targetTexture());
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // GL counts the row length in pixels, so a stride of 3200 bytes becomes 800. This lets an
    // upload narrower than the frame step over the rest of each row.
    gl.PixelStorei(GL_UNPACK_ROW_LENGTH, stride / 4);
    gl.TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    // Back to GL's default, since this is context state and would skew later uploads of tightly
    // packed rows.
    gl.PixelStorei(GL_UNPACK_ROW_LENGTH, 0);
}

void RenderContextGLImpl::unbindGLInternalResources() {
    const gl::GLFunctions& gl = gl::glFunctions();
    // The table holds no entry points until a load has published some, so the call is checked
    // first.
    if (gl.BindTexture != nullptr) {
        gl.BindTexture(GL_TEXTURE_2D, 0);
    }
}

} // namespace rive::gpu
