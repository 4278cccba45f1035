/*
 * Hands each drawing call, arguments unchanged, to the frame renderer that the GPU context makes.
 * The constructor asks for that renderer once, and later calls go to the same one. Without it,
 * every call returns without doing anything, so callers need not check first.
 */
#include "rive/renderer/rive_renderer.hpp"

#include "rive/renderer/cpu_frame.hpp"

namespace rive {

// A null context is allowed and leaves m_inner empty, which is why each method tests m_inner
// before forwarding.
RiveRenderer::RiveRenderer(gpu::RenderContext* context) {
    if (context != nullptr) {
        m_inner = context->makeFrameRenderer();
    }
}

RiveRenderer::~RiveRenderer() = default;

void RiveRenderer::save() {
    if (m_inner) m_inner->save();
}
void RiveRenderer::restore() {
    if (m_inner) m_inner->restore();
}
void RiveRenderer::transform(const Mat2D& matrix) {
    if (m_inner) m_inner->transform(matrix);
}
void RiveRenderer::clipPath(RenderPath* path) {
    if (m_inner) m_inner->clipPath(path);
}
void RiveRenderer::drawPath(RenderPath* path, RenderPaint* paint) {
    if (m_inner) m_inner->drawPath(path, paint);
}
void RiveRenderer::drawImage(const RenderImage* image, ImageSampler sampler, BlendMode blendMode, float opacity) {
    if (m_inner) m_inner->drawImage(image, sampler, blendMode, opacity);
}
void RiveRenderer::drawImageMesh(const RenderImage* image, ImageSampler sampler, const Vec2D* positions,
                                 const Vec2D* uvs, size_t vertexCount, const uint16_t* indices, size_t indexCount,
                                 BlendMode blendMode, float opacity) {
    if (m_inner) {
        m_inner->drawImageMesh(image, sampler, positions, uvs, vertexCount, indices, indexCount, blendMode, opacity);
    }
}
void RiveRenderer::modulateOpacity(float opacity) {
    if (m_inner) m_inner->modulateOpacity(opacity);
}

} // namespace rive
