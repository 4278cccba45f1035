#pragma once

#include "rive/renderer.hpp"

#include <CoreGraphics/CoreGraphics.h>

#include <vector>

namespace rive {

// The Renderer interface over a CoreGraphics context of width x height
// pixels (a bitmap context on macOS). While the renderer lives the context
// draws in the runtime's space, y down from the top left; its graphics
// state is as before once the renderer is gone. Draws as the Cairo renderer
// does, so that frames agree: anti-aliased, miter joins limited at 10,
// images it did not decode (another factory's) are skipped.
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
    struct State {
        // The runtime's transform, from user space to the frame's pixels
        // (as a CGAffineTransform: a, b, c, d, tx, ty), in double precision
        // as CoreGraphics keeps it.
        double transform[6] = {1.0, 0.0, 0.0, 1.0, 0.0, 0.0};
        float opacity = 1.0f;
        // A transform that cannot be inverted (or is not finite): nothing
        // drawn under it would cover any area, so drawing is skipped.
        bool degenerate = false;
    };
    const State& state() const { return m_state.back(); }

    CGContextRef m_context;
    int m_width;
    int m_height;
    CGColorSpaceRef m_colorSpace;
    std::vector<State> m_state{State{}};
};

} // namespace rive
