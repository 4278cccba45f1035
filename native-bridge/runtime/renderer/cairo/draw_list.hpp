#pragma once

#include "rive/renderer.hpp"

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace rive {

// A renderer that keeps every call, with copies of the geometry and paints,
// so that a frame can be drawn later, and several times: once for each band
// of rows when large frames are drawn on several threads, or again for the
// part of the next frame that changed. Images are kept by reference. Each
// draw and clip keeps a box in device pixels around all it can touch, so
// that a band skips what lies outside it.
class DrawList : public Renderer {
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

    // Makes the same calls on target, in order. Safe to run on several
    // targets at once from different threads.
    void replay(Renderer& target) const;
    // The same, but only the calls that can change pixels of rows top to
    // bottom (device pixels): draws whose box misses them, or misses the
    // boxes of the clips they are drawn in, are left out.
    void replayRows(Renderer& target, float top, float bottom) const;
    bool empty() const { return m_commands.empty(); }
    void clear();

    // Device pixels; unbounded (never skipped) where the geometry or the
    // matrix is not finite.
    struct Box {
        float left, top, right, bottom;
        static Box unbounded();
        bool meets(const Box& other) const;
        Box intersect(const Box& other) const;
    };

    // Where after draws differently from before: the boxes (inside the boxes
    // of their clips) that draws which changed, or whose matrix, opacity or
    // clips changed, covered before and cover after. False when the two
    // lists do not make the same calls in the same order, and nothing can be
    // told apart. Geometry is told by its id, paints, gradients and meshes by
    // value, images by identity.
    static bool changes(const DrawList& before, const DrawList& after, std::vector<Box>& changed);
    // Like replayRows, but every call that sets the matrix, opacity or clip
    // is made (so that the target's state is the one a whole replay gives),
    // and a path draw left out goes to skipped instead.
    void replayRegion(Renderer& target, float top, float bottom,
                      const std::function<void(RenderPath*, RenderPaint*)>& skipped) const;
    // The highest row at or above top from which the draws that reach rows
    // top to bottom start: a region from there down to bottom holds the
    // upper edge of every draw it replays, which Cairo rasterises from.
    float regionTop(float top, float bottom) const;

private:
    enum class Kind : uint8_t { save, restore, transform, clip, path, image, mesh, opacity };
    struct Command {
        Kind kind;
        uint32_t index = 0; // into the list of the kind's data
        Box box = Box::unbounded(); // draws and clips only
    };
    // The box of a local-space rectangle, grown by outset (local units),
    // under the current matrix.
    Box deviceBox(float left, float top, float right, float bottom, float outset) const;
    Box pointsBox(const Vec2D* points, size_t count, float outset) const;
    void replayDraw(Renderer& target, const Command& command) const;
    struct PathDraw {
        rcp<RenderPath> path;
        rcp<RenderPaint> paint;
    };
    struct ImageDraw {
        // Held, so that an image at the same address is never taken for it.
        rcp<const RenderImage> image;
        ImageSampler sampler;
        BlendMode blendMode;
        float opacity;
        std::vector<Vec2D> positions;
        std::vector<Vec2D> uvs;
        std::vector<uint16_t> indices;
    };

    std::vector<Command> m_commands;
    // The matrix in force while recording, by save level, in doubles as the
    // Cairo renderer composes it.
    using Affine = std::array<double, 6>;
    std::vector<Affine> m_matrices{Affine{1.0, 0.0, 0.0, 1.0, 0.0, 0.0}};
    std::vector<Mat2D> m_transforms;
    std::vector<float> m_opacities;
    std::vector<rcp<RenderPath>> m_clips;
    std::vector<PathDraw> m_paths;
    std::vector<ImageDraw> m_images;
};

} // namespace rive
