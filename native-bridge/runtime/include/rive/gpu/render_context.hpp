#pragma once

#include "rive/factory.hpp"

#include <memory>

namespace rive::gpu {

// Backend of a render context: owns whatever the backend needs to bring a
// finished frame to its render target, and the images it decodes.
class RenderContextImpl {
public:
    virtual ~RenderContextImpl() = default;

    virtual rcp<RenderImage> decodeImage(Span<const uint8_t> encodedBytes) = 0;
};

// One render context over a backend. Frames are drawn on the CPU (Cairo) and
// handed to the backend, which brings them to the render target (for GL, the
// target's texture). The context is also the factory that files rendered
// with it are imported with, so their images belong to it.
class RenderContext : public Factory {
public:
    explicit RenderContext(std::unique_ptr<RenderContextImpl> impl);
    ~RenderContext() override;

    RenderContext(const RenderContext&) = delete;
    RenderContext& operator=(const RenderContext&) = delete;

    rcp<RenderImage> decodeImage(Span<const uint8_t> encodedBytes) override;

    RenderContextImpl* impl() const { return m_impl.get(); }

    template <typename T> T* static_impl_cast() const { return static_cast<T*>(m_impl.get()); }

private:
    std::unique_ptr<RenderContextImpl> m_impl;
};

} // namespace rive::gpu
