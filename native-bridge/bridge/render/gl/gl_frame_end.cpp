// The GL end of the frame road: frames of the GL renderer are drawn into the
// context's offscreen texture and read back into the caller's frame sink;
// those of the CPU renderer go from its frame into the sink.
#include "render/frame_road.hpp"

#include "render/gl/gl_proc_lookup.hpp"
#include "rive/gl/gl_functions.hpp"
#include "rive/gpu/render_context_gl_impl.hpp"
#include "rive/renderer.hpp"
#include "rive/renderer/cpu_frame.hpp"
#include "rive/renderer/rive_renderer.hpp"

#include <cstdint>

namespace kelvara::bridge {

namespace {

constexpr std::uint32_t kClearColor = 0xFF1E1E1E;

// (Re)makes the context's texture and target for a new frame size.
void rebuildTarget(RiveContext* context, int width, int height) {
    const rive::gl::GLFunctions& gl = rive::gl::glFunctions();
    if (context->texture != 0) {
        gl.DeleteTextures(1, &context->texture);
        context->texture = 0;
    }
    gl.GenTextures(1, &context->texture);
    gl.ActiveTexture(GL_TEXTURE0);
    gl.BindTexture(GL_TEXTURE_2D, context->texture);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl.TexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, width, height);
    context->renderTarget = rive::rcp<rive::gpu::TextureRenderTargetGL>(new rive::gpu::TextureRenderTargetGL(width, height));
    context->renderTarget->setTargetTexture(context->texture);
    context->width = width;
    context->height = height;
}

// The largest texture side of the current GL context; 0 when no context is
// current (the dispatch then leaves the value untouched).
GLint maxTextureSize() {
    static const auto getIntegerv = reinterpret_cast<PFNGLGETINTEGERVPROC>(gl_get_proc("glGetIntegerv"));
    if (getIntegerv == nullptr)
        return 0;
    GLint size = 0;
    getIntegerv(GL_MAX_TEXTURE_SIZE, &size);
    return size;
}

} // namespace

bool frameEndAccepts(RiveContext*, int width, int height) {
    // A frame the GL context cannot hold (or no context at all) would only
    // allocate gigabytes to read back nothing.
    const GLint maxSide = maxTextureSize();
    return width <= maxSide && height <= maxSide;
}

namespace {

// Begins a frame cleared to the background and draws the handle's artboard
// into it, fitted; the caller flushes it to where the pixels go.
void drawArtboard(rive::gpu::RenderContext& renderContext, RiveFileHandle* handle, int width, int height) {
    rive::gpu::RenderContext::FrameDescriptor frame;
    frame.renderTargetWidth = width;
    frame.renderTargetHeight = height;
    frame.loadAction = rive::gpu::LoadAction::clear;
    frame.clearColor = kClearColor;
    renderContext.beginFrame(frame);
    rive::RiveRenderer renderer(&renderContext);
    drawFitted(renderer, *handle->artboard, width, height);
}

// A frame of the CPU renderer: drawn on this thread and converted from the
// frame's own pixels straight into the sink, the one copy it makes; no GL
// call.
bool drawCpuFrame(rive::gpu::RenderContext& renderContext, RiveFileHandle* handle, int width, int height,
                  FrameSink& sink) {
    drawArtboard(renderContext, handle, width, height);
    rive::gpu::RenderContext::FlushResources flush;
    bool reserved = false;
    flush.whileDrawing = [&] { reserved = sink.reserve(width, height); };
    renderContext.flush(flush);
    rive::CpuFrame* drawn = renderContext.finishedFrame();
    if (!reserved || drawn == nullptr)
        return false;
    return sink.fill([&](void* out) { drawn->readRgba(static_cast<std::uint8_t*>(out)); });
}

} // namespace

bool drawFrameEnd(RiveContext* context, RiveFileHandle* handle, int width, int height, FrameSink& sink) {
    rive::gpu::RenderContext& renderContext = *context->renderContext;
    auto* glImpl = renderContext.static_impl_cast<rive::gpu::RenderContextGLImpl>();
    if (!glImpl->drawsWithGL())
        return drawCpuFrame(renderContext, handle, width, height, sink);
    glImpl->invalidateGLState();
    const rive::gl::GLFunctions& gl = rive::gl::glFunctions();
    // Errors of the host's earlier GL work must not reach the frame.
    while (gl.GetError() != GL_NO_ERROR) {
    }

    if (context->renderTarget == nullptr || width != context->width || height != context->height)
        rebuildTarget(context, width, height);

    drawArtboard(renderContext, handle, width, height);

    const std::uint64_t frameNumber = ++context->frameNumber;
    rive::gpu::RenderContext::FlushResources flush;
    flush.renderTarget = context->renderTarget.get();
    flush.currentFrameNumber = frameNumber;
    flush.safeFrameNumber = frameNumber >= 3 ? frameNumber - 2 : 0;
    // The sink's memory is made while the frame is drawn: zeroing megabytes
    // of fresh pages is a good part of a large frame's time on this thread.
    bool reserved = false;
    flush.whileDrawing = [&] { reserved = sink.reserve(width, height); };
    renderContext.flush(flush);
    glImpl->unbindGLInternalResources();

    // The texture holds the frame top row first, as the sink wants, so the
    // pixels are read straight into it.
    const bool filled = reserved && sink.fill([&](void* out) {
        context->renderTarget->bindTextureFramebuffer(GL_READ_FRAMEBUFFER);
        gl.ReadBuffer(GL_COLOR_ATTACHMENT0);
        gl.PixelStorei(GL_PACK_ALIGNMENT, 4);
        gl.PixelStorei(GL_PACK_ROW_LENGTH, 0);
        gl.ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out);
    });
    if (!filled)
        return false;
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl.Flush();
    return true;
}

} // namespace kelvara::bridge
