// Shapes under an N-sliced node: their paths stretch with the node's size
// while the node's fixed patches keep theirs.
#include "artboard/artboard_scene.hpp"

#include "layout/n_slice_deform.hpp"
#include "rive/container_component.hpp"
#include "rive/generated/drawable_base.hpp"
#include "rive/generated/layout/axis_base.hpp"
#include "rive/generated/layout/n_sliced_node_base.hpp"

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

} // namespace rive
