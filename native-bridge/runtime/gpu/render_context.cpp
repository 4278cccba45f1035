#include "rive/gpu/render_context.hpp"

#include <utility>

namespace rive::gpu {

RenderContext::RenderContext(std::unique_ptr<RenderContextImpl> impl) : m_impl(std::move(impl)) {}

RenderContext::~RenderContext() = default;

rcp<RenderImage> RenderContext::decodeImage(Span<const uint8_t> encodedBytes) {
    return m_impl->decodeImage(encodedBytes);
}

} // namespace rive::gpu
