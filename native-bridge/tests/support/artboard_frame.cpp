/*
 * Draws one frame in a fixed order: the context begins it, a short-lived RiveRenderer records the
 * artboard, and the flush ends it and supplies the result.
 */
#include "support/artboard_frame.hpp"

#include "rive/renderer.hpp"
#include "rive/renderer/rive_renderer.hpp"

namespace kelvara::test {

bool drawArtboardFrame(rive::gpu::RenderContext& context, rive::Artboard& artboard, int width, int height) {
    rive::gpu::RenderContext::FrameDescriptor frame;
    frame.renderTargetWidth = width;
    frame.renderTargetHeight = height;
    frame.clearColor = 0xFF1E1E1E;
    context.beginFrame(frame);
    {
        rive::RiveRenderer renderer(&context);
        renderer.save();
        // Contain keeps the aspect ratio: a 200x100 artboard in a 100x100 frame is halved, leaving
        // 25 pixels above and below.
        renderer.transform(rive::computeAlignment(
            rive::Fit::contain, rive::Alignment::center,
            rive::AABB(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)), artboard.bounds()));
        artboard.draw(&renderer);
        renderer.restore();
    }
    return context.flush({});
}

} // namespace kelvara::test
