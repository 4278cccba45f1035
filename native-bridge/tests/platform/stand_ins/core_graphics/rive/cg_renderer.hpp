#pragma once

// Stand-in for the runtime's CoreGraphics renderer: flips the bitmap's y-up
// user space to the runtime's y-down one and draws with the project's Cairo
// renderer through the stand-in context.

#include "rive/renderer.hpp"

#include <CoreGraphics/CoreGraphics.h>

#include <memory>

namespace rive {

class CGRenderer : public Renderer {
public:
    CGRenderer(CGContextRef context, int width, int height);
    ~CGRenderer() override;
    CGRenderer(const CGRenderer&) = delete;
    CGRenderer& operator=(const CGRenderer&) = delete;

    void save() override;
    void restore() override;
    void transform(const Mat2D& matrix) override;
    void clipPath(RenderPath* path) override;
    void drawPath(RenderPath* path, RenderPaint* paint) override;
    void drawImage(const RenderImage* image, ImageSampler sampler, BlendMode blendMode, float opacity) override;
    void drawImageMesh(const RenderImage* image, ImageSampler sampler, const Vec2D* positions, const Vec2D* uvs,
                       size_t vertexCount, const uint16_t* indices, size_t indexCount, BlendMode blendMode,
                       float opacity) override;
    void modulateOpacity(float opacity) override;

private:
    CGContextRef m_context;
    std::unique_ptr<Renderer> m_inner;
};

} // namespace rive
