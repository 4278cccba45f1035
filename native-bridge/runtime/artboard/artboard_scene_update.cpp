/*
 * Brings the scene up to date after its components change. update copies component dirt into
 * per-object marks, then runs layout, transforms, skins, shapes, clips, meshes and texts in that
 * order, each stage reading what earlier ones wrote. Marks, world matrices, opacities and
 * collapsed flags are shared between the stages and indexed by object id. Shapes need finished
 * transforms and skin tables, and clips copy finished shape outlines, so the order matters. The
 * results are paths, paints and vertex positions ready for drawing.
 */
#include "artboard/artboard_scene.hpp"

#include "bones/skin_deform.hpp"
#include "paint/path_effects.hpp"
#include "rive/artboard.hpp"
#include "rive/generated/bones/cubic_weight_base.hpp"
#include "rive/generated/bones/root_bone_base.hpp"
#include "rive/generated/bones/skin_base.hpp"
#include "rive/generated/constraints/constraint_base.hpp"
#include "rive/generated/shapes/clipping_shape_base.hpp"
#include "rive/generated/shapes/mesh_vertex_base.hpp"
#include "rive/generated/shapes/paint/fill_base.hpp"
#include "rive/generated/shapes/paint/gradient_stop_base.hpp"
#include "rive/generated/shapes/paint/radial_gradient_base.hpp"
#include "rive/generated/shapes/paint/solid_color_base.hpp"
#include "rive/generated/shapes/paint/stroke_base.hpp"
#include "rive/generated/shapes/path_vertex_base.hpp"
#include "rive/generated/shapes/points_path_base.hpp"
#include "rive/generated/shapes/shape_base.hpp"
#include "rive/generated/solo_base.hpp"
#include "rive/nested_artboard.hpp"
#include "shapes/path_outline.hpp"

#include <algorithm>
#include <cmath>

namespace rive {

namespace {
// A paint with this blend mode value takes the mode of the object that owns it.
constexpr uint32_t kInheritBlendMode = 127;

// Alpha of an unpremultiplied ARGB colour multiplied by opacity, rounded.
ColorInt withOpacity(ColorInt color, float opacity) {
    float a = static_cast<float>((color >> 24) & 0xFF) / 255.0f * opacity;
    // Clamping keeps an opacity above 1 from overflowing the 8 alpha bits. For example, alpha 128
    // at opacity 0.5 becomes 64, with the colour bits unchanged because they are not
    // premultiplied.
    a = std::min(1.0f, std::max(0.0f, a));
    auto alpha = static_cast<uint32_t>(std::lround(255.0f * a));
    return (color & 0x00FFFFFFu) | (alpha << 24);
}

} // namespace

// Returns false when nothing needed refreshing. newPass separates the start of a pass from a
// repeated run inside it: only then are held-back objects released and new ones chosen.
bool ArtboardScene::update(bool newPass) {
    if (newPass) {
        forgetAdmits(); // a pass may show or hide what no dirt records
    }
    const bool all = m_forceAll;
    // Objects held back earlier have missed updates, so releasing them makes the pass dirty even
    // when no component changed.
    const bool release = newPass && m_anyHeldBack;
    bool dirty = all || m_layoutMoved || release;
    bool orderDirty = false;
    // Hit tests run this pass before each test, thousands of times in one
    // pointer event: with no dirt noted on the artboard it costs nothing.
    const bool walk = m_artboard.takeComponentDirt() || all;
    const bool marking = dirty || walk;
    if (marking) {
        // In a forced pass each object starts out marked as changed, so the staleness checks below
        // all succeed.
        m_changed.assign(m_objects.size(), all ? 1 : 0);
    }
    if (release) {
        releaseHeldBack();
    }
    for (size_t i = 0; walk && i < m_componentIds.size(); ++i) {
        const uint32_t id = m_componentIds[i];
        auto* component = static_cast<Component*>(m_objects[id]);
        if (component->dirt() != ComponentDirt::None) {
            dirty = true;
            // Kept with the dirt kinds, so text can tell a move from an edit.
            m_changed[id] = static_cast<uint8_t>(kDirtChanged | (component->dirt() & 0x7Fu));
            orderDirty = orderDirty || (component->dirt() & ComponentDirt::DrawOrder) != 0;
            // Cleared only after the kinds have been copied to the mark and the draw order bit has
            // been noted, so the next pass sees new changes only.
            component->clearDirt();
        }
    }
    if (syncComponentLists()) {
        // Without marking, the array still holds the marks of an earlier pass, and the stages
        // below would take them for current changes.
        if (!marking) {
            m_changed.assign(m_objects.size(), 0);
        }
        dirty = true;
    }
    if (!dirty) {
        return false;
    }
    m_forceAll = false;
    // Cached hit outlines describe the geometry from before this pass.
    m_hitOutlines.clear();
    forgetAdmits();
    markStaleTexts(); // before transforms mark moved objects as changed too
    if (orderDirty) {
        buildDrawOrder();
    }
    updateLayout();
    measureScrolls();
    // Thumb sizes come from the measured scrolls but are themselves part of the layout. When one
    // changes, layout and measuring run one more time, not until they settle.
    if (sizeScrollThumbs()) {
        updateLayout();
        measureScrolls();
    }
    // Chosen before transforms, because updateTransforms and the shape and text stages skip
    // whatever is held back.
    if (newPass) {
        holdBackPastLastRound();
    }
    // World transforms are cheap: recompute them all and note which moved.
    updateTransforms();
    placeListItems();
    updateSkins();
    // Indexed like m_shapes, so that a clip can tell from its source indices whether an outline it
    // copied was rebuilt.
    std::vector<bool> rebuilt(m_shapes.size(), false);
    for (size_t i = 0; i < m_shapes.size(); ++i) {
        ShapeData& shape = m_shapes[i];
        if (m_heldBack[shape.id] != 0) {
            continue;
        }
        // The marks now include objects moved by updateTransforms. A moved shape has to be rebuilt
        // as well, since its world path has the transform worked into the points.
        bool stale = m_changed[shape.id] != 0;
        for (size_t k = 0; !stale && k < shape.inputs.size(); ++k) {
            stale = m_changed[shape.inputs[k]] != 0;
        }
        if (stale) {
            updateShape(shape);
            rebuilt[i] = true;
        }
    }
    for (ClipData& clip : m_clips) {
        bool stale = all || m_changed[idOf(clip.clip)] != 0;
        for (size_t k = 0; !stale && k < clip.sources.size(); ++k) {
            stale = rebuilt[clip.sources[k]];
        }
        if (stale) {
            updateClip(clip);
        }
    }
    updateMeshes();
    updateLayoutClips();
    updateTexts();
    const float artboardOpacity = m_opacity[0];
    // No outlines are passed, so updatePaint sets colours and gradients and returns before
    // applying effects.
    for (PaintData& paint : m_background) {
        updatePaint(paint, artboardOpacity, Mat2D(), blendModeOf(m_artboard.blendModeValue()), nullptr, nullptr,
                    nullptr);
    }
    return true;
}

// A position given by the layout replaces the component's own x, y, rotation and scale altogether.
Mat2D ArtboardScene::localMatrix(uint32_t id) const {
    Mat2D placed;
    if (layoutLocal(id, placed)) {
        return placed;
    }
    const auto* component = static_cast<const TransformComponent*>(m_objects[id]);
    float x = 0.0f, y = 0.0f;
    // Tested before Bone because a RootBone is a Bone too, and would otherwise lose its own x and
    // y.
    if (component->is<RootBone>()) {
        x = component->as<RootBone>()->x();
        y = component->as<RootBone>()->y();
    } else if (component->is<Bone>()) {
        const Component* parent = component->parent();
        // A bone starts at the tip of its parent bone: below a bone of length 40 it sits at x 40,
        // y 0 in the parent's space.
        x = parent != nullptr && parent->is<Bone>() ? parent->as<Bone>()->length() : 0.0f;
    } else if (component->is<Node>()) {
        x = component->as<Node>()->x();
        y = component->as<Node>()->y();
    }
    return Mat2D::compose(x, y, component->rotation(), component->scaleX(), component->scaleY());
}

// m_transformOrder must list parents before their children, because each object reads its parent's
// world matrix, opacity and collapsed flag from this same run.
void ArtboardScene::updateTransforms() {
    for (uint32_t id : m_transformOrder) {
        auto* component = static_cast<TransformComponent*>(m_objects[id]);
        if (m_heldBack[id] != 0) {
            continue; // its subtree is held back with it
        }
        // The artboard is the root with an identity world matrix. Its host's opacity is multiplied
        // in here and so reaches the descendants through their parents.
        if (id == 0) {
            m_world[0] = Mat2D();
            m_opacity[0] = component->opacity() * m_artboard.hostOpacity();
            m_collapsed[0] = false;
            continue;
        }
        const uint32_t parentId = m_parentId[id];
        const bool parentIsTransform = parentId != static_cast<uint32_t>(-1);
        Component* parent = component->parent();
        bool collapsed = parentIsTransform && m_collapsed[parentId];
        // Under a Solo only the active child is shown; the others collapse, and their descendants
        // inherit that through the parent's flag.
        if (!collapsed && parent != nullptr && parent->is<Solo>()) {
            collapsed = parent->as<Solo>()->activeComponentId() != id;
        }
        collapsed = collapsed || (m_layout != nullptr && m_layout->hidden(id));
        // Marked when hiding as well as when showing, so that dependent shapes and texts are
        // refreshed either way.
        if (m_collapsed[id] != collapsed) {
            m_collapsed[id] = collapsed;
            m_changed[id] = 1;
        }
        if (collapsed) {
            continue; // collapsed branches keep their last pose
        }
        // Kept so that the check at the end compares final results, after constraints, rather than
        // steps in between.
        const Mat2D before = m_world[id];
        const float opacityBefore = m_opacity[id];
        const Mat2D local = localMatrix(id);
        m_world[id] = parentIsTransform ? m_world[parentId] * local : local;
        m_opacity[id] = component->opacity() * (parentIsTransform ? m_opacity[parentId] : 1.0f);
        // Constraints run in stored order, each working on the world matrix left by the one
        // before. Children come later in the order and so build on the constrained result.
        for (const Constraint* constraint : m_constraints[id]) {
            if (constraint->strength() != 0.0f) {
                applyConstraint(*constraint, id, *this);
                // IK rewrites bones above this one, already passed.
                ikChain(*constraint, id, *this, m_chainScratch);
                // These bones had their own before-and-after check earlier in the loop, so a
                // change made now has to be marked by hand.
                for (uint32_t boneId : m_chainScratch) {
                    m_changed[boneId] = 1;
                }
            }
        }
        // An opacity change alone also counts, because paints have it multiplied into their
        // colours.
        if (m_world[id] != before || m_opacity[id] != opacityBefore) {
            m_changed[id] = 1;
        }
    }
}

// Tendon k fills table entry k + 1 and entry 0 is left alone, so the table needs one entry more
// than there are tendons. Every entry is refreshed without checking for changes, and needs the
// final bone matrices.
void ArtboardScene::updateSkins() {
    for (SkinData& skin : m_skins) {
        for (size_t k = 0; k < skin.tendons.size(); ++k) {
            skin.table[k + 1] = m_world[skin.tendons[k].boneId] * skin.tendons[k].inverseBind;
        }
    }
}

void ArtboardScene::updateShape(ShapeData& shape) {
    const Mat2D& shapeWorld = m_world[shape.id];
    Mat2D inverse;
    // A world matrix that cannot be inverted, for instance with a scale of 0, gives no way back to
    // local space. The shape's paints are then switched to the world path.
    shape.worldOnly = !shapeWorld.invert(&inverse);
    // Refilled from the last shape's old outlines: no allocation once they
    // have grown to the shapes' sizes.
    RawPath& local = m_outlineScratch[0];
    RawPath& localCw = m_outlineScratch[1];
    RawPath& world = m_outlineScratch[2];
    local.rewind();
    localCw.rewind();
    world.rewind();
    shape.hasGeometry = false;
    if (shape.layoutBox) {
        layoutOutline(shape, local);
        world.addPath(local, shapeWorld);
        localCw.addPath(local, Mat2D());
        shape.hasGeometry = !m_collapsed[shape.id];
    }
    for (PathData& path : shape.paths) {
        path.outline.rewind();
        // Bones move the vertices of a skinned path straight into world space, which is why its
        // transform is set to identity below.
        if (path.skin >= 0) {
            const SkinData& skin = m_skins[path.skin];
            std::vector<OutlineVertex> vertices;
            for (Component* child : path.path->children()) {
                if (!child->is<PathVertex>()) {
                    continue;
                }
                OutlineVertex v = outlineVertexOf(*child);
                const Weight* weight = weightOf(*child);
                if (weight != nullptr) {
                    // The bind matrix is applied first, to bring the vertex into the space the
                    // bone matrices expect, and then the weighted blend of bones.
                    v.position = blendedMatrix(skin.table, weight->values(), weight->indices()) * (skin.bind * v.position);
                    if (weight->is<CubicWeight>()) {
                        const auto* cw = weight->as<CubicWeight>();
                        v.in = blendedMatrix(skin.table, cw->inValues(), cw->inIndices()) * (skin.bind * v.in);
                        v.out = blendedMatrix(skin.table, cw->outValues(), cw->outIndices()) * (skin.bind * v.out);
                    } else {
                        // Without separate weights for the handles, both are placed on the vertex.
                        v.in = v.out = v.position;
                    }
                } else {
                    // A vertex without a weight does not follow the bones; it gets the bind matrix
                    // alone.
                    v.position = skin.bind * v.position;
                    v.in = skin.bind * v.in;
                    v.out = skin.bind * v.out;
                }
                vertices.push_back(v);
            }
            bool closed = path.path->is<PointsCommonPath>() && path.path->as<PointsCommonPath>()->isClosed();
            buildOutline(vertices, closed, path.outline);
            path.transform = Mat2D();
        } else {
            // A path that is not a PointsCommonPath has no closed setting to ask, so it counts as
            // closed.
            bool closed = !path.path->is<PointsCommonPath>() || path.path->as<PointsCommonPath>()->isClosed();
            Vec2D layoutSized;
            const bool sized = legacyLayoutSize(shape, layoutSized);
            buildOutline(pathVertices(*path.path, sized ? &layoutSized : nullptr), closed, path.outline);
            path.transform = m_world[path.id];
            nSlicePath(shape, path);
        }
        // The path's own outline has already been rebuilt at this point; it is only left out of
        // the shape's combined outlines.
        if ((path.path->pathFlags() & 1u) != 0 || m_collapsed[path.id]) {
            continue;
        }
        shape.hasGeometry = true;
        // Read from right to left: path space to world, then world to the shape's local space.
        const Mat2D toLocal = inverse * path.transform;
        world.addPath(path.outline, path.transform);
        local.addPath(path.outline, toLocal);
        bool notClockwise = false;
        if (path.path->is<PointsPath>()) {
            float sign = (path.path->pathFlags() & 2u) != 0 ? -1.0f : 1.0f;
            // A negative determinant means the path is mirrored, which reverses its winding. With
            // flag bit 2 clear, a determinant of -1 gives true; with it set, the two signs cancel
            // and give false.
            notClockwise = sign * toLocal.determinant() < 0.0f;
        }
        // The flag passed is true when exactly one of notClockwise and isHole holds, so a mirrored
        // hole is added as it stands.
        localCw.addPath(path.outline, toLocal, notClockwise != path.path->isHole());
    }
    // After the swaps the scratch references no longer hold this shape's outlines, so the paints
    // below read them from the render paths.
    shape.localPath->swapRawPath(local);
    shape.localClockwisePath->swapRawPath(localCw);
    shape.worldPath->swapRawPath(world);
    const float opacity = m_opacity[shape.id];
    const BlendMode inherited = blendModeOf(shape.shape->blendModeValue());
    for (PaintData& paint : shape.paints) {
        // A stroke that ignores the transform is drawn from world points, so that the shape's
        // scale does not change its thickness.
        paint.usesWorldPath = shape.worldOnly || (paint.isStroke && !paint.paint->as<Stroke>()->transformAffectsStroke());
        updatePaint(paint, opacity, shapeWorld, inherited, &shape.localPath->rawPath(),
                    &shape.localClockwisePath->rawPath(), &shape.worldPath->rawPath());
    }
}

// Loads a paint's current settings into its render paint and rebuilds its effect path. The
// outlines are read only when the paint has effects, and then just the one chosen below, so a
// caller may pass null for the rest.
void ArtboardScene::updatePaint(PaintData& data, float opacity, const Mat2D& shapeWorld, BlendMode inherited,
                                const RawPath* localPath, const RawPath* localClockwise, const RawPath* worldPath) {
    RenderPaint& paint = *data.renderPaint;
    ShapePaint* shapePaint = data.paint;
    paint.style(data.isStroke ? RenderPaintStyle::stroke : RenderPaintStyle::fill);
    paint.blendMode(shapePaint->blendModeValue() == kInheritBlendMode ? inherited
                                                                      : blendModeOf(shapePaint->blendModeValue()));
    if (data.isStroke) {
        const auto* stroke = shapePaint->as<Stroke>();
        paint.thickness(stroke->thickness());
        // Values above 2 have no matching enumerator and fall back to a butt cap, or to a miter
        // join on the next line.
        paint.cap(stroke->cap() <= 2 ? static_cast<StrokeCap>(stroke->cap()) : StrokeCap::butt);
        paint.join(stroke->join() <= 2 ? static_cast<StrokeJoin>(stroke->join()) : StrokeJoin::miter);
    }
    // Cleared first so that a paint switched from a gradient to a solid colour does not keep its
    // old shader.
    paint.shader(nullptr);
    if (data.mutator != nullptr && data.mutator->is<SolidColor>()) {
        paint.color(withOpacity(data.mutator->as<SolidColor>()->colorValue(), opacity));
    } else if (data.mutator != nullptr && data.mutator->is<LinearGradient>()) {
        const auto* gradient = data.mutator->as<LinearGradient>();
        std::vector<const GradientStop*> stops;
        for (const Component* child : gradient->children()) {
            if (child->is<GradientStop>()) {
                stops.push_back(child->as<GradientStop>());
            }
        }
        // A stable sort keeps stops at equal positions in child order, which decides the colour on
        // each side of a hard edge.
        std::stable_sort(stops.begin(), stops.end(), [](const GradientStop* a, const GradientStop* b) {
            return a->position() < b->position();
        });
        std::vector<ColorInt> colors;
        std::vector<float> positions;
        for (const GradientStop* stop : stops) {
            colors.push_back(withOpacity(stop->colorValue(), gradient->opacity() * opacity));
            // Clamped after sorting, so the order holds: -0.2, 0.3 and 1.4 become 0, 0.3 and 1.
            positions.push_back(std::min(1.0f, std::max(0.0f, stop->position())));
        }
        Vec2D start(gradient->startX(), gradient->startY());
        Vec2D end(gradient->endX(), gradient->endY());
        // Gradient points are stored in the shape's space and have to follow the outline when it
        // is drawn in world space.
        if (data.usesWorldPath) {
            start = shapeWorld * start;
            end = shapeWorld * end;
        }
        auto kind = gradient->is<RadialGradient>() ? RenderShader::Kind::radial : RenderShader::Kind::linear;
        paint.shader(rcp<RenderShader>(
            new RenderShader(kind, start, end, colors.data(), positions.data(), colors.size())));
    }
    // Reset first, because a null effect path tells the drawing code to use the plain outline.
    data.effectPath = nullptr;
    if (!data.effects.empty()) {
        const RawPath* input = worldPath;
        if (!data.usesWorldPath) {
            // Only a fill with rule 2 starts from the outline with corrected winding; strokes and
            // other fills take the plain local one.
            bool clockwise = !data.isStroke && shapePaint->as<Fill>()->fillRule() == 2;
            input = clockwise ? localClockwise : localPath;
        }
        if (input == nullptr) {
            return;
        }
        // Works on a copy, since the input belongs to the shape or text and is shared by its
        // paints. Each effect then receives the result of the one before.
        RawPath result = *input;
        for (Component* effect : data.effects) {
            result = applyPathEffect(*effect, result, !data.isStroke);
        }
        data.effectPath = rcp<RenderPath>(new RenderPath(std::move(result), FillRule::nonZero));
    }
}

void ArtboardScene::updateClip(ClipData& clip) {
    RawPath path;
    // Stays true only when no source has geometry; the first one that does clears it.
    clip.empty = true;
    for (size_t index : clip.sources) {
        const ShapeData& shape = m_shapes[index];
        if (!shape.hasGeometry) {
            continue;
        }
        clip.empty = false;
        bool anyFill = false;
        bool allFillsHaveEffects = true;
        for (const PaintData& paint : shape.paints) {
            if (paint.isStroke) {
                continue;
            }
            anyFill = true;
            if (paint.effectPath != nullptr) {
                path.addPath(paint.effectPath->rawPath(), m_world[shape.id]);
            } else {
                allFillsHaveEffects = false;
            }
        }
        // The plain outline is added at most once per shape, and left out only if every fill has
        // an effect path. A shape with strokes alone therefore still clips with its plain outline.
        if (!anyFill || !allFillsHaveEffects) {
            path.addPath(shape.worldPath->rawPath(), Mat2D());
        }
    }
    clip.path->setRawPath(std::move(path));
    clip.path->fillRule(clip.clip->fillRule() == 1 ? FillRule::evenOdd : FillRule::nonZero);
}

// Follows the same rule as updateMeshes for a single vertex. A skinned result depends on the bone
// table, so it is current only after updateSkins.
Vec2D ArtboardScene::vertexPosition(const Vertex& vertex) const {
    Vec2D p(vertex.x(), vertex.y());
    const ContainerComponent* owner = vertex.parent();
    const int skinIndex = owner != nullptr ? skinOf(*owner) : -1;
    if (skinIndex < 0) {
        return p;
    }
    const SkinData& skin = m_skins[skinIndex];
    const Weight* weight = weightOf(vertex);
    return weight != nullptr ? blendedMatrix(skin.table, weight->values(), weight->indices()) * (skin.bind * p)
                             : skin.bind * p;
}

void ArtboardScene::updateMeshes() {
    for (MeshData& mesh : m_meshes) {
        const SkinData* skin = mesh.skin >= 0 ? &m_skins[mesh.skin] : nullptr;
        // positions must already hold one entry per vertex id, in the same order, as it is written
        // by index and not resized here.
        for (size_t i = 0; i < mesh.vertexIds.size(); ++i) {
            auto* vertex = m_objects[mesh.vertexIds[i]]->as<MeshVertex>();
            Vec2D p(vertex->x(), vertex->y());
            if (skin != nullptr) {
                const Weight* weight = weightOf(*vertex);
                p = weight != nullptr ? blendedMatrix(skin->table, weight->values(), weight->indices()) * (skin->bind * p)
                                      : skin->bind * p;
            }
            mesh.positions[i] = p;
        }
    }
}

} // namespace rive
