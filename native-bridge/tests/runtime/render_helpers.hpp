#pragma once

#include "support/artboard_frame.hpp"

#include "rive/animation/linear_animation_instance.hpp"
#include "rive/animation/state_machine_instance.hpp"
#include "rive/artboard.hpp"
#include "rive/artboard_instance.hpp"
#include "rive/assets/image_decoder.hpp"
#include "rive/gpu/render_context.hpp"
#include "rive/renderer/cpu_frame.hpp"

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
// centre in a width x height frame) and returns premultiplied RGBA, top row first.
inline std::vector<uint8_t> renderArtboard(rive::gpu::RenderContext& context, rive::Artboard& artboard,
                                           int width, int height) {
    drawArtboardFrame(context, artboard, width, height);
    return static_cast<CapturingImpl*>(context.impl())->pixels;
}

} // namespace kelvara::test
