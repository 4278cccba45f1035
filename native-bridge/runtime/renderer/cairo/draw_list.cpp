#include "renderer/cairo/draw_list.hpp"

namespace rive {

namespace {
// Paths and paints may change after the call (a path rebuilt for the next
// shape), so the list keeps its own copies.
rcp<RenderPath> snapshot(const RenderPath& path) {
    return make_rcp<RenderPath>(path.rawPath(), path.fillRule());
}

rcp<RenderPaint> snapshot(const RenderPaint& paint) {
    auto copy = make_rcp<RenderPaint>();
    copy->style(paint.style());
    copy->color(paint.color());
    copy->thickness(paint.thickness());
    copy->join(paint.join());
    copy->cap(paint.cap());
    copy->blendMode(paint.blendMode());
    copy->shader(ref_rcp(paint.shader()));
    copy->feather(paint.feather());
    return copy;
}
} // namespace

void DrawList::save() { m_commands.push_back({Kind::save}); }

void DrawList::restore() { m_commands.push_back({Kind::restore}); }

void DrawList::transform(const Mat2D& matrix) {
    m_commands.push_back({Kind::transform, static_cast<uint32_t>(m_transforms.size())});
    m_transforms.push_back(matrix);
}

void DrawList::modulateOpacity(float opacity) {
    m_commands.push_back({Kind::opacity, static_cast<uint32_t>(m_opacities.size())});
    m_opacities.push_back(opacity);
}

void DrawList::clipPath(RenderPath* path) {
    m_commands.push_back({Kind::clip, static_cast<uint32_t>(m_clips.size())});
    m_clips.push_back(path != nullptr ? snapshot(*path) : nullptr);
}

void DrawList::drawPath(RenderPath* path, RenderPaint* paint) {
    if (path == nullptr || paint == nullptr) {
        return;
    }
    m_commands.push_back({Kind::path, static_cast<uint32_t>(m_paths.size())});
    m_paths.push_back({snapshot(*path), snapshot(*paint)});
}

void DrawList::drawImage(const RenderImage* image, ImageSampler sampler, BlendMode blendMode, float opacity) {
    if (image == nullptr) {
        return;
    }
    m_commands.push_back({Kind::image, static_cast<uint32_t>(m_images.size())});
    m_images.push_back({image, sampler, blendMode, opacity, {}, {}, {}});
}

void DrawList::drawImageMesh(const RenderImage* image, ImageSampler sampler, const Vec2D* positions,
                             const Vec2D* uvs, size_t vertexCount, const uint16_t* indices, size_t indexCount,
                             BlendMode blendMode, float opacity) {
    if (image == nullptr || positions == nullptr || uvs == nullptr || indices == nullptr) {
        return;
    }
    m_commands.push_back({Kind::mesh, static_cast<uint32_t>(m_images.size())});
    m_images.push_back({image, sampler, blendMode, opacity, std::vector<Vec2D>(positions, positions + vertexCount),
                        std::vector<Vec2D>(uvs, uvs + vertexCount),
                        std::vector<uint16_t>(indices, indices + indexCount)});
}

void DrawList::replay(Renderer& target) const {
    for (const Command& command : m_commands) {
        switch (command.kind) {
            case Kind::save: target.save(); break;
            case Kind::restore: target.restore(); break;
            case Kind::transform: target.transform(m_transforms[command.index]); break;
            case Kind::opacity: target.modulateOpacity(m_opacities[command.index]); break;
            case Kind::clip: target.clipPath(m_clips[command.index].get()); break;
            case Kind::path: {
                const PathDraw& draw = m_paths[command.index];
                target.drawPath(draw.path.get(), draw.paint.get());
                break;
            }
            case Kind::image: {
                const ImageDraw& draw = m_images[command.index];
                target.drawImage(draw.image, draw.sampler, draw.blendMode, draw.opacity);
                break;
            }
            case Kind::mesh: {
                const ImageDraw& draw = m_images[command.index];
                target.drawImageMesh(draw.image, draw.sampler, draw.positions.data(), draw.uvs.data(),
                                     draw.positions.size(), draw.indices.data(), draw.indices.size(), draw.blendMode,
                                     draw.opacity);
                break;
            }
        }
    }
}

void DrawList::clear() {
    m_commands.clear();
    m_transforms.clear();
    m_opacities.clear();
    m_clips.clear();
    m_paths.clear();
    m_images.clear();
}

} // namespace rive
