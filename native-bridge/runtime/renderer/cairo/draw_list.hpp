#pragma once

#include "rive/renderer.hpp"

#include <array>
#include <cstdint>
#include <functional>
#include <unordered_map>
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
    size_t size() const { return m_commands.size(); }
    // Clip paths copied (one per distinct clip geometry).
    size_t clipCopies() const { return m_clips.size(); }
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
    // clips changed, covered before and cover after. Geometry is told by its
    // outline (a path rebuilt the same is the same), paints, gradients and
    // meshes by value, images by identity. renewed tells, by command, the
    // draws whose coverage key (geometry id, matrix, clips) is new in after;
    // renewedBefore is that of before: a path whose key is new in one of
    // before and after only counts as changed too (it then starts or stops
    // being painted through kept coverage). False
    // when the two lists do not make the same calls in the same order, and
    // nothing can be told apart.
    static bool changes(const DrawList& before, const DrawList& after, const std::vector<bool>& renewedBefore,
                        std::vector<Box>& changed, std::vector<bool>& renewed);
    // Like replayRows, but every call that sets the matrix, opacity or clip
    // is made (so that the target's state is the one a whole replay gives),
    // and a path draw left out goes to skipped instead.
    void replayRegion(Renderer& target, float top, float bottom,
                      const std::function<void(RenderPath*, RenderPaint*)>& skipped) const;
    // The rows, top to bottom or more, that hold the whole of every draw
    // (inside its clips' boxes) reaching them: Cairo rasterises a shape cut
    // by a region's edge a level apart from the whole shape.
    Box regionRows(float top, float bottom) const;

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
    struct KeptClip {
        uint32_t index; // into m_clips
        Box box;
    };
    std::unordered_map<uint64_t, KeptClip> m_clipOfGeometry;
    std::vector<PathDraw> m_paths;
    std::vector<ImageDraw> m_images;
};

} // namespace rive
