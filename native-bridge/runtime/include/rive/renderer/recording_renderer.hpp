#pragma once

#include "rive/renderer.hpp"

#include <string>
#include <vector>

namespace rive {

// A renderer that draws nothing and logs each call as one line of text, so
// drawing logic can be checked without pixels. Paths are logged by their
// command count and fill rule, paints by style and colour.
class RecordingRenderer : public Renderer {
public:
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

    const std::vector<std::string>& log() const { return m_log; }
    void clear() { m_log.clear(); }

private:
    std::vector<std::string> m_log;
};

} // namespace rive
