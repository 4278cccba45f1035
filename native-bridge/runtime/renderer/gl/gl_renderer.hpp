/*
 * Declares a renderer that keeps the drawing state and hands finished geometry to a GLFrame. The
 * frame is held by reference, so it must outlive the renderer. The stack starts with one default
 * state, so drawing works without a prior save().
 */
#pragma once

#include "renderer/gl/gl_frame.hpp"
#include "rive/renderer.hpp"

#include <vector>

namespace rive::gl {

// The Renderer interface drawing with OpenGL into a begun GLFrame.
class GLRenderer : public Renderer {
public:
    explicit GLRenderer(GLFrame& frame) : m_frame(frame) {}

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
    // Everything save() copies and restore() brings back.
    struct State {
        Mat2D transform;
        float opacity = 1.0f;
        ClipStack clip;
        // A non-invertible transform: nothing drawn under it covers any area.
        bool degenerate = false;
    };
    // The reference points into a vector that save() may reallocate, so do not keep it across a
    // save() or restore().
    State& state() { return m_state.back(); }
    void drawImageTriangles(const RenderImage* image, ImageSampler sampler, const std::vector<Vec2D>& devicePoints,
                            const Vec2D* uvs, std::vector<uint16_t> indices, BlendMode blendMode, float opacity);

    GLFrame& m_frame;
    std::vector<State> m_state{State{}};
    // Scratch space refilled by each path or whole-image draw, to reuse its memory.
    Triangles m_triangles;
};

} // namespace rive::gl
