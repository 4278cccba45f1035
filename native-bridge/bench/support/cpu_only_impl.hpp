#pragma once

#include "rive/gpu/render_context.hpp"
#include "rive/renderer/cpu_frame.hpp"

namespace kelvara::bench {

// Decodes images on the CPU and keeps frames in memory.
class CpuOnlyImpl : public rive::gpu::RenderContextImpl {
public:
    rive::rcp<rive::RenderImage> decodeImage(rive::Span<const uint8_t> bytes) override {
        return rive::decodeCpuImage(bytes);
    }
};

} // namespace kelvara::bench
