#pragma once

#include "rive/gpu/render_context.hpp"
#include "rive/renderer.hpp"

#include <memory>

namespace rive {

// Draws into the frame a render context has begun (between beginFrame and
// flush). Without a begun frame every call does nothing.
class RiveRenderer : public Renderer {
public:
    explicit RiveRenderer(gpu::RenderContext* context);
    ~RiveRenderer() override;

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
    std::unique_ptr<Renderer> m_inner;
};

} // namespace rive
