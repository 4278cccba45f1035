#pragma once

#include "renderer/cairo/cairo_handles.hpp"
#include "renderer/cairo/clip_mask.hpp"
#include "renderer/cairo/coverage_cache.hpp"
#include "rive/renderer.hpp"

#include <memory>
#include <vector>

namespace rive {

// Canvas-style miter limit: joins sharper than this become bevels.
constexpr double kStrokeMiterLimit = 10.0;

// The Renderer interface over a Cairo context. All drawing is anti-aliased.
// With a coverage cache, paths drawn the same way as in the last frame are
// painted through the coverage kept from then.
class CairoRenderer : public Renderer {
public:
    explicit CairoRenderer(cairo_t* cr, CoverageCache* coverage = nullptr);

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

    // Tells the coverage cache that the draw was made in this frame, as
    // drawPath would, without drawing it: its pixels were kept.
    void keepCoverage(const RenderPath* path, const RenderPaint* paint);

private:
    // The key drawPath looks the path's coverage up by under the current
    // state; false when it looks none up.
    bool coverageKey(const RenderPath& path, const RenderPaint& paint, CoverageKey& key) const;
    void setPath(const RenderPath& path);
    void paintPath(const RenderPath& path, const RenderPaint& paint, cairo_operator_t op);
    // Paints Cairo's source through the path's kept coverage; false when
    // there is none and the path must be drawn.
    bool paintCachedCoverage(const RenderPath& path, const RenderPaint& paint);
    void paintImage(const RenderImage& image, ImageSampler sampler, cairo_operator_t op, float opacity);
    void paintImageMesh(const RenderImage& image, ImageSampler sampler, const Vec2D* positions, const Vec2D* uvs,
                        size_t vertexCount, const uint16_t* indices, size_t indexCount, cairo_operator_t op,
                        float opacity);
    // Runs paint with the blend mode's operator, or, under a clip mask, into
    // a group painted through the mask afterwards.
    template <typename Paint> void throughClip(BlendMode mode, Paint&& paint);

    struct State {
        float opacity = 1.0f;
        // A non-invertible transform: Cairo refuses it, and nothing drawn
        // under it would cover any area, so drawing is skipped instead.
        bool degenerate = false;
        // Clips of very many points, on top of Cairo's own clip.
        std::shared_ptr<const ClipMask> mask;
        // Cairo's clip as paths, for coverage kept with its clip; unknown
        // (and no coverage kept) under an unusable or very large clip.
        ClipList clips;
        bool clipsKnown = true;
    };
    float opacity() const { return m_state.back().opacity; }
    bool degenerate() const { return m_state.back().degenerate; }

    cairo_t* m_cr;
    CoverageCache* m_coverage;
    // Cairo's clip when the renderer was made (the band of rows it draws).
    double m_baseClip[4] = {};
    std::vector<State> m_state{State{}};
    ClipMasks m_masks;
};

} // namespace rive
