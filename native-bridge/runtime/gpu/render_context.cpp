#include "rive/gpu/render_context.hpp"

#include "rive/renderer/cpu_frame.hpp"

#include <utility>

namespace rive::gpu {

RenderContext::RenderContext(std::unique_ptr<RenderContextImpl> impl) : m_impl(std::move(impl)) {}

RenderContext::~RenderContext() = default;

rcp<RenderImage> RenderContext::decodeImage(Span<const uint8_t> encodedBytes) {
    return m_impl->decodeImage(encodedBytes);
}

void RenderContext::beginFrame(const FrameDescriptor& descriptor) {
    m_descriptor = descriptor;
    // The frame buffer is kept while the size stays the same.
    if (m_frame == nullptr || m_frame->width() != descriptor.renderTargetWidth ||
        m_frame->height() != descriptor.renderTargetHeight) {
        m_frame = CpuFrame::make(descriptor.renderTargetWidth, descriptor.renderTargetHeight);
    }
    m_frameActive = m_frame != nullptr;
    if (m_frameActive && descriptor.loadAction == LoadAction::clear) {
        m_frame->clear(descriptor.clearColor);
    }
}

bool RenderContext::flush(const FlushResources& resources) {
    if (!m_frameActive) {
        return false;
    }
    m_frameActive = false;
    // One status check per frame: a failed frame leaves the target as it was.
    if (m_frame->failed()) {
        return false;
    }
    m_impl->present(*m_frame, resources.renderTarget);
    return true;
}

} // namespace rive::gpu
