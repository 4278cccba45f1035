#pragma once

#include "rive/animation/linear_animation_instance.hpp"
#include "rive/animation/state_machine_instance.hpp"
#include "rive/artboard.hpp"
#include "rive/artboard_instance.hpp"
#include "rive/assets/image_decoder.hpp"
#include "rive/gpu/render_context.hpp"
#include "rive/renderer.hpp"
#include "rive/renderer/cpu_frame.hpp"
#include "rive/renderer/rive_renderer.hpp"

#include <cstdint>
#include <memory>
#include <vector>

namespace kelvara::test {

// A render context whose backend keeps each flushed frame as top-down RGBA.
class CapturingImpl : public rive::gpu::RenderContextImpl {
public:
    rive::rcp<rive::RenderImage> decodeImage(rive::Span<const uint8_t> bytes) override {
        return rive::decodeCpuImage(bytes);
    }
    void present(rive::CpuFrame& frame, rive::gpu::RenderTarget*) override { frame.readRgbaTopDown(pixels); }
    std::vector<uint8_t> pixels;
};

inline std::unique_ptr<rive::gpu::RenderContext> makeCapturingContext() {
    return std::make_unique<rive::gpu::RenderContext>(std::make_unique<CapturingImpl>());
}

// The reference player's first step: the first animation applied at time 0,
// else the first state machine advanced by 0, else only the artboard.
inline void poseAtStart(rive::ArtboardInstance& artboard) {
    if (auto animation = artboard.animationAt(0)) {
        animation->advance(0.0f);
        animation->apply(1.0f);
        artboard.advance(0.0f);
    } else if (auto machine = artboard.stateMachineAt(0)) {
        machine->advanceAndApply(0.0f);
    } else {
        artboard.advance(0.0f);
    }
}

// Draws the artboard as the frame render does (clear #1E1E1E, contain and
// centre in a size x size frame) and returns premultiplied RGBA, top row first.
inline std::vector<uint8_t> renderArtboard(rive::gpu::RenderContext& context, rive::Artboard& artboard,
                                           int width, int height) {
    rive::gpu::RenderContext::FrameDescriptor frame;
    frame.renderTargetWidth = width;
    frame.renderTargetHeight = height;
    frame.clearColor = 0xFF1E1E1E;
    context.beginFrame(frame);
    {
        rive::RiveRenderer renderer(&context);
        renderer.save();
        renderer.transform(rive::computeAlignment(rive::Fit::contain, rive::Alignment::center,
                                                  rive::AABB(0, 0, static_cast<float>(width), static_cast<float>(height)),
                                                  artboard.bounds()));
        artboard.draw(&renderer);
        renderer.restore();
    }
    context.flush({});
    return static_cast<CapturingImpl*>(context.impl())->pixels;
}

} // namespace kelvara::test
