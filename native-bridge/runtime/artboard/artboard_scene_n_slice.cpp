// N-slicing: shapes under an N-sliced node stretch their paths with the
// node's size, and images cut by an N-slicer are drawn patch by patch at the
// size their scale gives, while the fixed patches keep theirs.
#include "artboard/artboard_scene.hpp"

#include "layout/n_slice_deform.hpp"
#include "layout/n_slice_image_mesh.hpp"
#include "rive/container_component.hpp"
#include "rive/generated/drawable_base.hpp"
#include "rive/generated/layout/axis_base.hpp"
#include "rive/generated/layout/n_sliced_node_base.hpp"
#include "rive/generated/layout/n_slicer_base.hpp"
#include "rive/generated/shapes/image_base.hpp"

#include <cmath>

namespace rive {

namespace {
constexpr int kMaxAncestorWalk = 256;
} // namespace

void ArtboardScene::findNSlicedNode(ShapeData& shape) {
    if (shape.layoutBox) {
        return;
    }
    int walked = 0;
    for (const Component* c = shape.shape->parent(); c != nullptr && walked < kMaxAncestorWalk;
         c = c->parent(), ++walked) {
        if (!c->is<NSlicedNode>()) {
            continue;
        }
        shape.nSlicedNode = idOf(c);
        // Its size and its axes reshape the paths.
        shape.inputs.push_back(shape.nSlicedNode);
        for (const Component* child : c->as<NSlicedNode>()->children()) {
            if (child->is<Axis>()) {
                shape.inputs.push_back(idOf(child));
            }
        }
        return;
    }
}

void ArtboardScene::nSlicePath(const ShapeData& shape, PathData& path) const {
    if (shape.nSlicedNode >= m_objects.size()) {
        return;
    }
    const Mat2D& nodeWorld = m_world[shape.nSlicedNode];
    Mat2D toWorldInverse;
    if (!nodeWorld.invert(&toWorldInverse)) {
        return;
    }
    const NSliceDeform deform = nSliceDeformOf(*m_objects[shape.nSlicedNode]->as<NSlicedNode>());
    path.outline = deformPath(path.outline, toWorldInverse * path.transform, deform);
    path.transform = nodeWorld;
}

bool ArtboardScene::drawSlicedImage(Renderer& renderer, const ImageData& image, const RenderImage& picture,
                                    ImageSampler sampler, BlendMode blend, float opacity) const {
    if (image.nSlicer >= m_objects.size() || image.mesh >= 0) {
        return false;
    }
    // The image's own scale (a layout's fit included) sets the size the
    // patches share; the rest of its transform moves them as a whole.
    const Mat2D local = localMatrix(image.id);
    const float sx = std::hypot(local[0], local[1]);
    const float sy = sx > 0.0f ? (local[0] * local[3] - local[1] * local[2]) / sx : 0.0f;
    if (!(sx > 0.0f) || sy == 0.0f || !std::isfinite(sx) || !std::isfinite(sy)) {
        return true; // no area to draw
    }
    const auto w = static_cast<float>(picture.width());
    const auto h = static_cast<float>(picture.height());
    const Vec2D size(w * sx, h * std::fabs(sy));
    const NSliceImageMesh mesh =
        nSliceImageMesh(Vec2D(w, h), nSliceImageCutsOf(*m_objects[image.nSlicer]->as<NSlicer>(), w, h), size);
    if (mesh.indices.empty()) {
        return true;
    }
    renderer.transform(m_world[image.id] * Mat2D::fromScale(1.0f / sx, 1.0f / std::fabs(sy)));
    renderer.translate(-size.x * image.image->originX(), -size.y * image.image->originY());
    renderer.drawImageMesh(&picture, sampler, mesh.positions.data(), mesh.uvs.data(), mesh.positions.size(),
                           mesh.indices.data(), mesh.indices.size(), blend, opacity);
    return true;
}

} // namespace rive
