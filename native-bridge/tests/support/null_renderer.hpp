/*
 * Supplies empty bodies for the renderer's drawing and state calls, so a test can pass a subclass
 * to drawing code and override just what it observes.
 */
#pragma once

#include "rive/renderer.hpp"

namespace kelvara::test {

// A renderer that draws nothing: tests override the calls they watch.
class NullRenderer : public rive::Renderer {
public:
    // No state stack is kept: a test that needs the current transform or opacity must track it in
    // its own overrides.
    void save() override {}
    void restore() override {}
    void transform(const rive::Mat2D&) override {}
    void clipPath(rive::RenderPath*) override {}
    void drawPath(rive::RenderPath*, rive::RenderPaint*) override {}
    void drawImage(const rive::RenderImage*, rive::ImageSampler, rive::BlendMode, float) override {}
    void drawImageMesh(const rive::RenderImage*, rive::ImageSampler, const rive::Vec2D*, const rive::Vec2D*, size_t,
                       const uint16_t*, size_t, rive::BlendMode, float) override {}
    void modulateOpacity(float) override {}
};

} // namespace kelvara::test
