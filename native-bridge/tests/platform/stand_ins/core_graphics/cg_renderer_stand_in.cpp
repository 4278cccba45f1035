/*
 * Draws the runtime's CoreGraphics calls with Cairo: each CGRenderer wraps a CairoRenderer on the
 * cairo_t behind the bitmap context and forwards every drawing call to it. The constructor's saved
 * state and flip last until the destructor, so a renderer must not outlive its context. Images are
 * decoded on the CPU through the factory.
 */
#include "rive/cg_factory.hpp"
#include "rive/cg_renderer.hpp"

#include "core_graphics_stand_in_control.hpp"
#include "renderer/cairo/cairo_renderer.hpp"
#include "rive/renderer/cpu_frame.hpp"

namespace rive {

rcp<RenderImage> CGFactory::decodeImage(Span<const uint8_t> encodedBytes) {
    return decodeCpuImage(encodedBytes);
}

CGRenderer::CGRenderer(CGContextRef context, int, int height) : m_context(context) {
    cairo_t* cr = core_graphics_stand_in::cairoOf(context);
    cairo_save(cr);
    // From the bitmap's y-up user space to the runtime's y-down one.
    cairo_matrix_t flip;
    // Maps y to height - y: at height 100, the runtime's top row 0 lands at 100, the top in y-up
    // space.
    cairo_matrix_init(&flip, 1.0, 0.0, 0.0, -1.0, 0.0, static_cast<double>(height));
    cairo_transform(cr, &flip);
    m_inner = std::make_unique<CairoRenderer>(cr);
}

CGRenderer::~CGRenderer() {
    // The inner renderer goes first, while its cairo_t still has the state it was built on. The
    // restore then undoes the flip, which would otherwise pile up when the same bitmap is drawn
    // into again.
    m_inner.reset();
    cairo_restore(core_graphics_stand_in::cairoOf(m_context));
}

void CGRenderer::save() {
    m_inner->save();
}
void CGRenderer::restore() {
    m_inner->restore();
}
void CGRenderer::transform(const Mat2D& matrix) {
    m_inner->transform(matrix);
}
void CGRenderer::clipPath(RenderPath* path) {
    m_inner->clipPath(path);
}
void CGRenderer::drawPath(RenderPath* path, RenderPaint* paint) {
    m_inner->drawPath(path, paint);
}
void CGRenderer::drawImage(const RenderImage* image, ImageSampler sampler, BlendMode blendMode, float opacity) {
    m_inner->drawImage(image, sampler, blendMode, opacity);
}
void CGRenderer::drawImageMesh(const RenderImage* image, ImageSampler sampler, const Vec2D* positions,
                               const Vec2D* uvs, size_t vertexCount, const uint16_t* indices, size_t indexCount,
                               BlendMode blendMode, float opacity) {
    m_inner->drawImageMesh(image, sampler, positions, uvs, vertexCount, indices, indexCount, blendMode, opacity);
}
void CGRenderer::modulateOpacity(float opacity) {
    m_inner->modulateOpacity(opacity);
}

} // namespace rive
