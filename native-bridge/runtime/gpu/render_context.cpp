/*
 * Runs a frame from beginFrame through makeFrameRenderer to flush along one of two paths: the
 * backend draws it itself, or a CpuFrame is drawn here and handed to the backend's present.
 * beginFrame picks the path from drawsFrames() and sets the matching active flag. The renderer and
 * flush follow that flag, and flush clears it, so a begun frame is flushed once.
 */
#include "rive/gpu/render_context.hpp"

#include "rive/renderer.hpp"
#include "rive/renderer/cpu_frame.hpp"

#include <utility>

namespace rive::gpu {

RenderContext::RenderContext(std::unique_ptr<RenderContextImpl> impl) : m_impl(std::move(impl)) {}

RenderContext::~RenderContext() = default;

rcp<RenderImage> RenderContext::decodeImage(Span<const uint8_t> encodedBytes) {
    return m_impl->decodeImage(encodedBytes);
}

std::unique_ptr<Renderer> RenderContextImpl::makeFrameRenderer() { return nullptr; }

void RenderContext::beginFrame(const FrameDescriptor& descriptor) {
    m_descriptor = descriptor;
    m_frameFinished = false;
    if (m_impl->drawsFrames()) {
        m_drawnFrameActive = m_impl->beginDrawnFrame(descriptor.renderTargetWidth, descriptor.renderTargetHeight,
                                                     descriptor.loadAction, descriptor.clearColor);
        // Returns before m_frame is touched, as a backend that draws its own frames needs no CPU
        // buffer.
        return;
    }
    // The frame buffer is kept while the size stays the same.
    if (m_frame == nullptr || m_frame->width() != descriptor.renderTargetWidth ||
        m_frame->height() != descriptor.renderTargetHeight) {
        // Drops the old buffer before making the new one, so this context does not hold two frames
        // at once.
        m_frame.reset();
        m_frame = CpuFrame::make(descriptor.renderTargetWidth, descriptor.renderTargetHeight,
                                 m_frameThreads == CpuFrameThreads::banded ? CpuFrame::Threads::automatic
                                                                           : CpuFrame::Threads::singleThread);
        if (m_frame != nullptr) {
            // The setting lives in the context because each rebuilt frame has to be given it
            // again.
            m_frame->alwaysRedraw(m_alwaysRedraw);
        }
    }
    // make can return null; makeFrameRenderer then gives null and flush returns false.
    m_frameActive = m_frame != nullptr;
    if (m_frameActive && descriptor.loadAction == LoadAction::clear) {
        m_frame->clear(descriptor.clearColor);
    }
}

void RenderContext::cpuFrameAlwaysRedraw(bool value) {
    m_alwaysRedraw = value;
    if (m_frame != nullptr) {
        m_frame->alwaysRedraw(value);
    }
}

std::unique_ptr<Renderer> RenderContext::makeFrameRenderer() {
    if (m_drawnFrameActive) {
        return m_impl->makeFrameRenderer();
    }
    return m_frameActive ? m_frame->makeRenderer() : nullptr;
}

bool RenderContext::flush(const FlushResources& resources) {
    // The caller's whileDrawing work runs even when there is no frame or the backend drew it. On
    // the CPU path finishDrawing receives it instead, so this lambda is not used there.
    const auto meanwhile = [&resources] {
        if (resources.whileDrawing) {
            resources.whileDrawing();
        }
    };
    if (m_drawnFrameActive) {
        m_drawnFrameActive = false;
        const bool flushed = m_impl->flushDrawnFrame(resources.renderTarget);
        meanwhile();
        return flushed;
    }
    if (!m_frameActive) {
        meanwhile();
        return false;
    }
    m_frameActive = false;
    m_frame->finishDrawing(resources.whileDrawing);
    // One status check per frame: a failed frame leaves the target as it was,
    // and the next frame starts on a new surface rather than a broken one.
    if (m_frame->failed()) {
        m_frame.reset();
        return false;
    }
    m_frameFinished = true;
    m_impl->present(*m_frame, resources.renderTarget);
    return true;
}

} // namespace rive::gpu
