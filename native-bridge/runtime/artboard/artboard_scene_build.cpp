/*
 * Turns a linked artboard's object list into the tables that later updates and draws run on, with
 * object ids as the common key. Ids and per-object arrays come first, then the order in which
 * world transforms are computed, then skins, shapes, images, clips and texts, and last the drawing
 * order, which refers to the others by index. Later builders look up what earlier ones stored, so
 * the calls depend on their sequence. Tree walks use explicit stacks and remembered answers, so
 * deep hierarchies neither exhaust the call stack nor cost repeated climbs. The remaining methods
 * answer constraint and outline queries from those tables.
 */
#include "artboard/artboard_scene.hpp"

#include "rive/artboard.hpp"
#include "rive/artboard_instance.hpp"
#include "rive/assets/image_asset.hpp"
#include "rive/core/binary_reader.hpp"
#include "rive/file.hpp"
#include "rive/generated/bones/skin_base.hpp"
#include "rive/generated/constraints/targeted_constraint_base.hpp"
#include "rive/generated/bones/tendon_base.hpp"
#include "rive/generated/draw_rules_base.hpp"
#include "rive/generated/draw_target_base.hpp"
#include "rive/generated/foreground_layout_drawable_base.hpp"
#include "rive/generated/layout/n_slicer_base.hpp"
#include "rive/generated/shapes/clipping_shape_base.hpp"
#include "rive/generated/shapes/image_base.hpp"
#include "rive/generated/shapes/mesh_base.hpp"
#include "rive/generated/shapes/mesh_vertex_base.hpp"
#include "rive/generated/shapes/paint/dash_path_base.hpp"
#include "rive/generated/shapes/paint/feather_base.hpp"
#include "rive/generated/shapes/paint/fill_base.hpp"
#include "rive/generated/shapes/paint/radial_gradient_base.hpp"
#include "rive/generated/shapes/paint/solid_color_base.hpp"
#include "rive/generated/shapes/paint/stroke_base.hpp"
#include "rive/generated/shapes/paint/trim_path_base.hpp"
#include "rive/generated/shapes/path_base.hpp"
#include "rive/generated/shapes/points_path_base.hpp"
#include "rive/generated/shapes/shape_base.hpp"
#include "rive/nested_artboard.hpp"
#include "rive/artboard_component_list.hpp"
#include "rive/text/text.hpp"
#include "shapes/path_outline.hpp"

#include <algorithm>
#include <map>
#include <unordered_map>

namespace rive {

namespace {
// Looks at direct children only. A layout whose paints sit deeper, under one of its child shapes,
// has none of its own and so gets no box to draw in buildShapes.
bool hasPaint(const ContainerComponent& container) {
    for (const Component* child : container.children()) {
        if (child->is<ShapePaint>()) {
            return true;
        }
    }
    return false;
}

// Per object id, the id of the nearest shape strictly above it (-1 as
// unsigned for none): each object is decided once, from its parent's answer,
// so paths deep in a hierarchy do not each walk all of it.
std::vector<uint32_t> nearestShapes(const std::vector<Core*>& objects,
                                    const std::unordered_map<const Core*, uint32_t>& ids) {
    // Two markers are needed: kNone is a final answer (no shape above), kUnknown means the object
    // has not been decided yet. Both lie beyond any valid id, so a plain size comparison rejects
    // either.
    constexpr uint32_t kNone = static_cast<uint32_t>(-1);
    constexpr uint32_t kUnknown = static_cast<uint32_t>(-2);
    std::vector<uint32_t> nearest(objects.size(), kUnknown);
    std::vector<uint32_t> chain;
    auto idOf = [&](const Core* object) {
        auto found = ids.find(object);
        return found == ids.end() ? kNone : found->second;
    };
    for (uint32_t id = 0; id < objects.size(); ++id) {
        if (objects[id] == nullptr || !objects[id]->is<Component>() || nearest[id] != kUnknown) {
            continue;
        }
        chain.clear();
        uint32_t above = kNone;
        for (const Component* c = objects[id]->as<Component>(); c != nullptr; c = c->parent()) {
            const uint32_t at = idOf(c);
            // An ancestor that is already decided ends the climb. If it is a shape it is itself
            // the nearest one, otherwise its own answer carries over. With shape 1, group 2 below
            // it and path 3 below that, deciding 3 stops at 2 and takes nearest[2], which is 1.
            if (at < nearest.size() && nearest[at] != kUnknown) {
                above = c->is<Shape>() ? at : nearest[at];
                break;
            }
            chain.push_back(at);
        }
        // Top down: each answer is the parent's shape or the parent itself.
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            if (*it < nearest.size()) {
                // The answer is stored before the shape test, because a shape is not its own
                // nearest shape: a shape nested in shape 1 gets 1, and only the objects below it
                // get the nested one.
                nearest[*it] = above;
                if (objects[*it]->is<Shape>()) {
                    above = *it;
                }
            } else {
                above = kNone; // an object outside the artboard breaks the chain
            }
        }
    }
    return nearest;
}

// Reads unsigned LEB128 varints until the bytes end or one is cut short.
std::vector<uint16_t> readTriangleIndices(const std::vector<uint8_t>& bytes) {
    std::vector<uint16_t> out;
    BinaryReader reader(bytes.data(), bytes.size());
    // A varint that is cut short ends the list without adding an entry, so what was read before it
    // is kept. Empty input gives an empty list.
    while (!reader.reachedEnd()) {
        const uint64_t value = reader.readVarUint64();
        if (reader.didOverflow()) {
            break;
        }
        out.push_back(static_cast<uint16_t>(value));
    }
    return out;
}
} // namespace

// The artboard is held by reference and its objects by plain pointers, so it must outlive the
// scene.
ArtboardScene::ArtboardScene(Artboard& artboard) : m_artboard(artboard) { build(); }

// Runs once on a fresh scene: several of the builders append to their lists without clearing them,
// so a second call would duplicate the component ids, transform order, skins, shapes and images.
void ArtboardScene::build() {
    m_objects = m_artboard.objects();
    const size_t n = m_objects.size();
    for (size_t i = 0; i < n; ++i) {
        if (m_objects[i] != nullptr) {
            // An object's id is its index in the artboard's list. Null slots keep their index but
            // get no entry here, so ids stay equal to those the file refers to.
            m_ids.emplace(m_objects[i], static_cast<uint32_t>(i));
        }
    }
    m_world.assign(n, Mat2D());
    m_opacity.assign(n, 1.0f);
    m_isTransform.assign(n, false);
    m_collapsed.assign(n, false);
    m_shapeOfObject.assign(n, -1);
    for (size_t i = 0; i < n; ++i) {
        // Has to be filled before buildTransformOrder, as transformId and the parent links there
        // read it.
        m_isTransform[i] = m_objects[i] != nullptr && m_objects[i]->is<TransformComponent>();
        if (m_objects[i] != nullptr && m_objects[i]->is<Component>()) {
            m_componentIds.push_back(static_cast<uint32_t>(i));
        }
    }
    // The sequence matters: skinOf searches m_skins, so skins precede shapes and images; shape
    // inputs need each path's skin index; clips store indices into m_shapes; and the draw order
    // looks up shapes, images, clips, texts and the keys of m_layoutClipPaths.
    buildLayout();
    buildTransformOrder();
    buildSkins();
    buildShapes();
    collectShapeInputs();
    buildImages();
    buildClips();
    buildTexts();
    buildDrawOrder();
    buildBackground();
    buildUpdateOrder();
}

std::map<uint32_t, std::vector<uint32_t>> ArtboardScene::pathsByShape() const {
    std::map<uint32_t, std::vector<uint32_t>> paths;
    const std::vector<uint32_t> nearest = nearestShapes(m_objects, m_ids);
    for (uint32_t id = 1; id < m_objects.size(); ++id) {
        // The size test drops paths with no shape above them, since the none marker is larger than
        // any id. Ids are visited in rising order, which keeps each list in file order.
        if (m_objects[id] != nullptr && m_objects[id]->is<Path>() && nearest[id] < m_objects.size()) {
            paths[nearest[id]].push_back(id);
        }
    }
    return paths;
}

// Collects for each transform component the ids whose world must be ready before its own, then
// lists all of them so that these come first. Also fills m_parentId and m_constraints, which
// parentWorld and the constraint step rely on.
void ArtboardScene::buildTransformOrder() {
    const size_t n = m_objects.size();
    m_parentId.assign(n, static_cast<uint32_t>(-1));
    m_constraints.assign(n, {});
    std::vector<std::vector<uint32_t>> after(n); // ids that must be updated first
    for (uint32_t id = 1; id < n; ++id) {
        if (!m_isTransform[id]) {
            continue;
        }
        auto* component = static_cast<Component*>(m_objects[id]);
        // A missing parent becomes n and an unknown one -1; both fail the next test, so m_parentId
        // stays -1 and parentWorld gives the identity.
        uint32_t parentId = component->parent() != nullptr ? idOf(component->parent()) : n;
        if (parentId < n && m_isTransform[parentId]) {
            m_parentId[id] = parentId;
            after[id].push_back(parentId);
        }
    }
    std::map<uint32_t, std::vector<uint32_t>> shapePaths;
    bool shapePathsKnown = false;
    for (uint32_t id = 1; id < n; ++id) {
        Core* object = m_objects[id];
        if (object == nullptr || !object->is<Constraint>()) {
            continue;
        }
        auto* constraint = object->as<Constraint>();
        uint32_t owner = transformId(constraint->parent());
        if (owner == static_cast<uint32_t>(-1)) {
            continue;
        }
        // Constraints of one object are kept in file order, as ids are visited in rising order. A
        // constraint whose parent is no transform component is left out altogether.
        m_constraints[owner].push_back(constraint);
        if (constraint->is<TargetedConstraint>()) {
            Core* target = m_artboard.resolve(constraint->as<TargetedConstraint>()->targetId());
            uint32_t targetId = target != nullptr && target->is<Component>() ? transformId(target->as<Component>())
                                                                             : static_cast<uint32_t>(-1);
            if (targetId != static_cast<uint32_t>(-1)) {
                after[owner].push_back(targetId);
                // A shape target is measured through its paths.
                if (target->is<Shape>()) {
                    if (!shapePathsKnown) {
                        // Gathered at the first constraint that targets a shape and reused for
                        // later ones, so artboards without such a constraint skip the scan over
                        // all objects.
                        shapePaths = pathsByShape();
                        shapePathsKnown = true;
                    }
                    auto paths = shapePaths.find(targetId);
                    if (paths != shapePaths.end()) {
                        // worldOutline maps each of the shape's paths by that path's own world
                        // transform. If only the shape came first, the constraint could measure
                        // paths still at their previous place.
                        after[owner].insert(after[owner].end(), paths->second.begin(), paths->second.end());
                    }
                }
            }
        }
        // Children of an IK chain that are not in it follow the solved tip.
        std::vector<uint32_t> chain;
        ikChain(*constraint, owner, *this, chain);
        for (uint32_t boneId : chain) {
            for (Component* child : static_cast<ContainerComponent*>(m_objects[boneId])->children()) {
                uint32_t childId = transformId(child);
                if (childId != static_cast<uint32_t>(-1) &&
                    std::find(chain.begin(), chain.end(), childId) == chain.end() && childId != owner) {
                    // With chain bones 4 and 5, owner 6 below 5 and a component 9 below 4: 5 is
                    // skipped as part of the chain, 6 as the owner, which must not wait for
                    // itself, and 9 is made to wait for 6. Without this, 9 could be placed from
                    // bone 4 before the constraint on 6 has moved it.
                    after[childId].push_back(owner);
                }
            }
        }
    }
    // Depth-first, without recursion: hierarchies can be as deep as the file
    // is long. A cycle (constraints pointing at each other) is cut where it
    // is met.
    std::vector<uint8_t> visited(n, 0);
    // Each entry is an id and how many of its prerequisites have been looked at so far.
    std::vector<std::pair<uint32_t, size_t>> stack;
    for (uint32_t root = 0; root < n; ++root) {
        if (!m_isTransform[root] || visited[root]) {
            continue;
        }
        visited[root] = 1;
        stack.emplace_back(root, 0);
        while (!stack.empty()) {
            // Both names refer into the stack. Pushing or popping invalidates them, which is why
            // next is advanced before the push and the loop continues right after it.
            auto& [id, next] = stack.back();
            if (next < after[id].size()) {
                uint32_t before = after[id][next++];
                // Ids are marked when pushed, not when finished. A prerequisite that is still on
                // the stack closes a cycle and is passed over, so the loop ends and each id is
                // listed once; in a cycle one member then comes before something it waits for.
                if (!visited[before]) {
                    visited[before] = 1;
                    stack.emplace_back(before, 0);
                }
                continue;
            }
            // Reached when all prerequisites are dealt with. With transforms 0, 1, 3 and 7, where
            // 1 waits for 0 and 3 waits for 1 and 7, the order becomes 0, 1, 7, 3.
            m_transformOrder.push_back(id);
            stack.pop_back();
        }
    }
}

// Gives the parent's world as it stands now, so during a pass it is current only once the parent
// has been settled; m_transformOrder puts parents first for that reason.
Mat2D ArtboardScene::parentWorld(uint32_t id) const {
    uint32_t parent = m_parentId[id];
    return parent != static_cast<uint32_t>(-1) ? m_world[parent] : Mat2D();
}

// Adds to out without clearing it, which lets a shape collect all its paths in one outline through
// the calls below. The id must name an existing, non-null object, as it is not checked here.
bool ArtboardScene::worldOutline(uint32_t id, RawPath& out) const {
    Core* object = m_objects[id];
    // Object 0, the artboard itself, is left out of the layout case and reports no outline.
    if (id != 0 && object->is<LayoutComponent>()) {
        return layoutWorldBox(id, out);
    }
    if (object->is<Path>()) {
        RawPath outline;
        // Paths that are not point paths have no closed flag to ask and count as closed. The
        // outline is made from the current vertices here, not taken from PathData.
        bool closed = !object->is<PointsCommonPath>() || object->as<PointsCommonPath>()->isClosed();
        buildOutline(pathVertices(*object->as<Path>()), closed, outline);
        out.addPath(outline, m_world[id]);
        return true;
    }
    if (!object->is<Shape>()) {
        return false;
    }
    // The shape's own paths were gathered when the scene was built; scanning
    // every object here made hit tests over many shapes quadratic.
    const int shape = id < m_shapeOfObject.size() ? m_shapeOfObject[id] : -1;
    if (shape >= 0) {
        for (const PathData& path : m_shapes[static_cast<size_t>(shape)].paths) {
            worldOutline(path.id, out);
        }
    }
    // A shape without paths still answers true and adds nothing, so callers must be ready for an
    // empty outline.
    return true;
}

// Accepts any id, including the -1 that idOf gives for unknown objects; out of range, null and
// non-component entries all yield null.
Component* ArtboardScene::component(uint32_t id) const {
    return id < m_objects.size() && m_objects[id] != nullptr && m_objects[id]->is<Component>()
               ? m_objects[id]->as<Component>()
               : nullptr;
}

uint32_t ArtboardScene::transformId(const Component* c) const {
    if (c == nullptr) {
        return static_cast<uint32_t>(-1);
    }
    uint32_t id = idOf(c);
    return id < m_isTransform.size() && m_isTransform[id] ? id : static_cast<uint32_t>(-1);
}

// Gathers the skins of point paths and meshes with their bind matrix and, per tendon, the bone's
// id and inverted bind. Skins under any other parent are ignored, and skinOf then finds none for
// that parent.
void ArtboardScene::buildSkins() {
    for (Core* object : m_objects) {
        if (object == nullptr || !object->is<Skin>()) {
            continue;
        }
        auto* skin = object->as<Skin>();
        Component* owner = skin->parent();
        if (owner == nullptr || !(owner->is<PointsPath>() || owner->is<Mesh>())) {
            continue;
        }
        SkinData data;
        data.skin = skin;
        data.bind = Mat2D(skin->xx(), skin->xy(), skin->yx(), skin->yy(), skin->tx(), skin->ty());
        for (Component* child : skin->children()) {
            if (!child->is<rive::Tendon>()) {
                continue;
            }
            auto* tendon = child->as<rive::Tendon>();
            Core* bone = m_artboard.resolve(tendon->boneId());
            // A bone that cannot be resolved to a transform component becomes id 0, the artboard.
            // The tendon is kept rather than dropped, because dropping it would shift the places
            // of the tendons after it.
            uint32_t boneId = bone != nullptr && bone->is<TransformComponent>() ? tendon->boneId() : 0;
            Mat2D bind(tendon->xx(), tendon->xy(), tendon->yx(), tendon->yy(), tendon->tx(), tendon->ty());
            data.tendons.push_back({boneId, bind.invertOrIdentity()});
        }
        // One entry more than there are tendons, as entry 0 is the identity: three tendons give a
        // table of four.
        data.table.assign(data.tendons.size() + 1, Mat2D());
        m_skins.push_back(std::move(data));
    }
}

// Compares parents by address and returns the first match. It sees only what buildSkins has
// already stored.
int ArtboardScene::skinOf(const Component& owner) const {
    for (size_t i = 0; i < m_skins.size(); ++i) {
        if (m_skins[i].skin->parent() == &owner) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void ArtboardScene::buildShapes() {
    for (uint32_t id = 1; id < m_objects.size(); ++id) {
        Core* object = m_objects[id];
        // A layout component is drawn like a shape only if it has a paint among its children,
        // while a foreground drawable counts whenever its parent is a layout. Layouts without
        // paints keep -1 in m_shapeOfObject.
        const bool layoutBox = object != nullptr && id != 0 &&
                               ((object->is<LayoutComponent>() && hasPaint(*object->as<LayoutComponent>())) ||
                                (object->is<ForegroundLayoutDrawable>() && object->as<Component>()->parent() != nullptr &&
                                 object->as<Component>()->parent()->is<LayoutComponent>()));
        if (object == nullptr || !(object->is<Shape>() || layoutBox)) {
            continue;
        }
        // The size before the push is the index the new entry will get, so the two must stay in
        // step: nothing may be added to m_shapes between here and the push_back at the end.
        m_shapeOfObject[id] = static_cast<int>(m_shapes.size());
        ShapeData shape;
        shape.shape = object->as<Drawable>();
        shape.layoutBox = layoutBox;
        shape.id = id;
        for (Component* child : shape.shape->children()) {
            if (!child->is<ShapePaint>()) {
                continue;
            }
            PaintData paint = readPaint(child->as<ShapePaint>());
            // A stroke that its shape's transform must not stretch is outlined from the world
            // path, which keeps its width the same under any scale. The cast to Stroke is reached
            // only when isStroke holds.
            paint.usesWorldPath = paint.isStroke && !child->as<Stroke>()->transformAffectsStroke();
            paint.innerFeather = !paint.isStroke && paint.feather != nullptr && paint.feather->inner();
            if (paint.innerFeather) {
                paint.innerFeatherPath = make_rcp<RenderPath>();
            }
            shape.paints.push_back(std::move(paint));
        }
        shape.localPath = rcp<RenderPath>(new RenderPath());
        shape.localClockwisePath = rcp<RenderPath>(new RenderPath());
        shape.worldPath = rcp<RenderPath>(new RenderPath());
        m_shapes.push_back(std::move(shape));
    }
    // A second loop, because a path is attached through m_shapeOfObject, which is complete only
    // after the first. Layout boxes receive no paths here, as pathsByShape lists shapes only.
    for (const auto& [shapeId, paths] : pathsByShape()) {
        if (m_shapeOfObject[shapeId] < 0) {
            continue;
        }
        for (uint32_t id : paths) {
            PathData path;
            path.path = m_objects[id]->as<Path>();
            path.id = id;
            path.skin = skinOf(*path.path);
            m_shapes[static_cast<size_t>(m_shapeOfObject[shapeId])].paths.push_back(std::move(path));
        }
    }
}

// Fills for each shape the ids whose change makes it stale. The list may hold an id twice: shape 3
// with path 4 gets 3 and 4 from its subtree and 4 again from its path list, so readers must allow
// for duplicates.
void ArtboardScene::collectShapeInputs() {
    for (ShapeData& shape : m_shapes) {
        std::vector<Component*> pending{shape.shape};
        if (shape.layoutBox) {
            // A layout's box depends on the layout and its paints, not on
            // the content it lays out.
            pending.clear();
            shape.inputs.push_back(shape.id);
            for (Component* child : shape.shape->as<ContainerComponent>()->children()) {
                if (child->is<ShapePaint>()) {
                    pending.push_back(child);
                }
            }
        }
        while (!pending.empty()) {
            Component* c = pending.back();
            pending.pop_back();
            shape.inputs.push_back(idOf(c));
            if (c->is<ContainerComponent>()) {
                for (Component* child : c->as<ContainerComponent>()->children()) {
                    pending.push_back(child);
                }
            }
        }
    }
    for (ShapeData& shape : m_shapes) {
        findNSlicedNode(shape);
        for (const PathData& path : shape.paths) {
            shape.inputs.push_back(path.id); // paths below a nested shape count too
            if (path.skin >= 0) {
                // Bones usually stand outside the shape's subtree, so the walk above does not find
                // them. Without these ids a skinned shape would not be rebuilt when only a bone
                // moves.
                for (const TendonRef& tendon : m_skins[path.skin].tendons) {
                    shape.inputs.push_back(tendon.boneId);
                }
            }
        }
    }
}

const ImageAsset* ArtboardScene::imageAsset(const ImageData& image) const {
    const File* file = m_artboard.file();
    // An instance without a file of its own uses the file of the artboard it was made from.
    if (file == nullptr && m_artboard.isInstance()) {
        const Artboard* source = static_cast<const ArtboardInstance&>(m_artboard).source();
        file = source != nullptr ? source->file() : nullptr;
    }
    if (file == nullptr) {
        return image.asset;
    }
    // The id is read at each call, so a swapped asset takes effect without rebuilding m_images. An
    // id out of range, or one naming an asset of another kind, gives null instead of the asset
    // found at build time.
    const uint32_t assetId = image.image->assetId();
    const FileAsset* asset = assetId < file->assets().size() ? file->assets()[assetId] : nullptr;
    return asset != nullptr && asset->is<ImageAsset>() ? asset->as<ImageAsset>() : nullptr;
}

void ArtboardScene::buildImages() {
    const File* file = m_artboard.file();
    if (file == nullptr && m_artboard.isInstance()) {
        const Artboard* source = static_cast<const ArtboardInstance&>(m_artboard).source();
        file = source != nullptr ? source->file() : nullptr;
    }
    for (uint32_t id = 1; id < m_objects.size(); ++id) {
        Core* object = m_objects[id];
        if (object == nullptr || !object->is<Image>()) {
            continue;
        }
        ImageData image;
        image.image = object->as<Image>();
        image.id = id;
        // When no image asset is found the entry is still added, with a null asset, so that
        // buildDrawOrder can look up its index.
        if (file != nullptr && image.image->assetId() < file->assets().size()) {
            FileAsset* asset = file->assets()[image.image->assetId()];
            if (asset != nullptr && asset->is<ImageAsset>()) {
                image.asset = asset->as<ImageAsset>();
            }
        }
        for (Component* child : image.image->children()) {
            // The first N-slicer among the children is kept and later ones are ignored. The first
            // mesh is likewise the only one read, as the loop below stops after it.
            if (child->is<NSlicer>() && image.nSlicer == static_cast<uint32_t>(-1)) {
                image.nSlicer = idOf(child);
            }
        }
        for (Component* child : image.image->children()) {
            if (!child->is<Mesh>()) {
                continue;
            }
            MeshData mesh;
            mesh.skin = skinOf(*child);
            for (Component* vertex : child->as<Mesh>()->children()) {
                if (vertex->is<MeshVertex>()) {
                    // vertexIds, uvs and positions run in parallel: the same index means the same
                    // vertex in all three. Children that are not mesh vertices are skipped in
                    // each, and positions is sized to match below.
                    mesh.vertexIds.push_back(idOf(vertex));
                    mesh.uvs.emplace_back(vertex->as<MeshVertex>()->u(), vertex->as<MeshVertex>()->v());
                }
            }
            mesh.indices = readTriangleIndices(child->as<Mesh>()->triangleIndexBytes());
            mesh.positions.resize(mesh.vertexIds.size());
            image.mesh = static_cast<int>(m_meshes.size());
            m_meshes.push_back(std::move(mesh));
            break;
        }
        m_images.push_back(image);
    }
}

ArtboardScene::Preorder ArtboardScene::preorder() const {
    Preorder order;
    constexpr uint32_t kNone = static_cast<uint32_t>(-1);
    order.position.assign(m_objects.size(), kNone);
    order.size.assign(m_objects.size(), 0);
    uint32_t next = 0;
    // Depth first without recursion; each object is placed once even if a
    // child list names it twice.
    std::vector<std::pair<uint32_t, size_t>> stack;
    auto enter = [&](uint32_t id) {
        order.position[id] = next++;
        stack.emplace_back(id, 0);
    };
    for (uint32_t root = 0; root < m_objects.size(); ++root) {
        const Core* object = m_objects[root];
        // Walks start at object 0 and at components without a parent. A component whose parent
        // never lists it among its children is not reached and keeps -1.
        if (object == nullptr || !object->is<Component>() || order.position[root] != kNone ||
            (root != 0 && object->as<Component>()->parent() != nullptr)) {
            continue;
        }
        enter(root);
        while (!stack.empty()) {
            auto& [id, child] = stack.back();
            const Core* at = m_objects[id];
            if (at->is<ContainerComponent>() && child < at->as<ContainerComponent>()->children().size()) {
                // The child index is advanced before enter is called, since enter may move the
                // stack's storage and leave id and child dangling.
                const uint32_t childId = idOf(at->as<ContainerComponent>()->children()[child++]);
                if (childId < m_objects.size() && order.position[childId] == kNone) {
                    enter(childId);
                }
                continue;
            }
            // All descendants have been numbered by now. If 0 has children 5 and 2, and 5 has
            // child 7, the positions are 0, 1 for 5, 2 for 7 and 3 for 2; when 5 is finished next
            // is 3, so its size is 3 - 1 = 2.
            order.size[id] = next - order.position[id];
            stack.pop_back();
        }
    }
    return order;
}

void ArtboardScene::buildClips() {
    Preorder order;
    std::vector<std::pair<uint32_t, size_t>> shapesInOrder; // preorder position, index into m_shapes
    for (Core* object : m_objects) {
        if (object == nullptr || !object->is<ClippingShape>()) {
            continue;
        }
        ClipData clip;
        clip.clip = object->as<ClippingShape>();
        Core* source = m_artboard.resolve(clip.clip->sourceId());
        // A source that is missing or not a node leaves the clip without sources. The clip is
        // still stored, and its empty flag keeps its initial true.
        const uint32_t sourceId = source != nullptr && source->is<Node>() ? idOf(source) : static_cast<uint32_t>(-1);
        if (sourceId < m_objects.size()) {
            // The preorder and the sorted shape list are made for the first clip that has a usable
            // source and shared by the rest, so artboards without clips do not pay for them.
            if (order.empty()) {
                order = preorder();
                for (size_t i = 0; i < m_shapes.size(); ++i) {
                    const uint32_t at = order.position[m_shapes[i].id];
                    if (at != static_cast<uint32_t>(-1)) {
                        shapesInOrder.emplace_back(at, i);
                    }
                }
                std::sort(shapesInOrder.begin(), shapesInOrder.end());
            }
            // The shapes in the source's subtree: one run of the preorder.
            const uint32_t first = order.position[sourceId];
            if (first != static_cast<uint32_t>(-1)) {
                const uint32_t end = first + order.size[sourceId];
                // Index 0 in the search pair sorts no later than any entry at that position, so a
                // source that is itself a shape is included. A source at position 1 with size 2
                // takes the shapes at positions 1 and 2. Painted layout boxes count too, as they
                // are in m_shapes.
                auto from = std::lower_bound(shapesInOrder.begin(), shapesInOrder.end(), std::make_pair(first, size_t(0)));
                for (auto it = from; it != shapesInOrder.end() && it->first < end; ++it) {
                    clip.sources.push_back(it->second);
                }
                // Back from tree order to the order of m_shapes, which is file order.
                std::sort(clip.sources.begin(), clip.sources.end());
            }
        }
        clip.path = rcp<RenderPath>(new RenderPath());
        m_clips.push_back(std::move(clip));
    }
}

// Works in three steps: sort drawables into the main list and draw target groups, splice the
// groups in, then walk the list backwards to make the items. The list runs front to back until
// that last step. It clears what it fills, so it can run again when the draw order changes.
void ArtboardScene::buildDrawOrder() {
    // Drawables in file order, each either in the main list or in the group
    // of the draw target its nearest rules object activates.
    std::vector<uint32_t> main;
    std::map<uint32_t, std::vector<uint32_t>> groups; // draw target id -> drawables
    std::vector<uint32_t> targets;                    // active targets in file order
    // The rules of the nearest container (the component itself first) that
    // holds any, its last; each object's answer is kept, so nested drawables
    // do not each walk all their ancestors again.
    std::vector<uint8_t> rulesKnown(m_objects.size(), 0);
    std::vector<DrawRules*> rulesFound(m_objects.size(), nullptr);
    std::vector<Component*> rulesUnknown;
    auto rulesOf = [&](Component* component) -> DrawRules* {
        rulesUnknown.clear();
        DrawRules* found = nullptr;
        for (Component* c = component; c != nullptr; c = c->parent()) {
            const uint32_t id = idOf(c);
            if (id < rulesKnown.size() && rulesKnown[id] != 0) {
                found = rulesFound[id];
                break;
            }
            rulesUnknown.push_back(c);
        }
        // From the outermost undecided ancestor down, so that rules found nearer to the component
        // replace those from above, and an object without rules passes on what it inherited.
        for (auto it = rulesUnknown.rbegin(); it != rulesUnknown.rend(); ++it) {
            if ((*it)->is<ContainerComponent>()) {
                for (Component* child : (*it)->as<ContainerComponent>()->children()) {
                    if (child->is<DrawRules>()) {
                        found = child->as<DrawRules>();
                    }
                }
            }
            const uint32_t id = idOf(*it);
            if (id < rulesKnown.size()) {
                rulesKnown[id] = 1;
                rulesFound[id] = found;
            }
        }
        return found;
    };
    for (uint32_t id = 1; id < m_objects.size(); ++id) {
        Core* object = m_objects[id];
        if (object == nullptr || !object->is<Drawable>()) {
            continue;
        }
        DrawRules* rules = rulesOf(object->as<Component>());
        uint32_t targetId = rules != nullptr ? rules->drawTargetId() : static_cast<uint32_t>(-1);
        Core* target = m_artboard.resolve(targetId);
        // A target takes effect only if the drawable it names exists and is a drawable. Otherwise
        // there would be nothing to splice next to, so the object stays in the main list.
        if (target != nullptr && target->is<DrawTarget>() && m_artboard.resolve(target->as<DrawTarget>()->drawableId()) != nullptr &&
            m_artboard.resolve(target->as<DrawTarget>()->drawableId())->is<Drawable>()) {
            if (groups.find(targetId) == groups.end()) {
                targets.push_back(targetId);
            }
            groups[targetId].push_back(id);
        } else {
            main.push_back(id);
        }
    }
    // Splice groups next to their drawables; later targets first, so earlier
    // ones end up adjacent to the drawable.
    std::vector<uint32_t> list = main;
    // Targets were noted as their drawables turned up; sorting by id puts them in file order,
    // which the backward loop below relies on.
    std::sort(targets.begin(), targets.end());
    std::vector<bool> placed(targets.size(), false);
    // A group may have to wait until the group holding its drawable is in the list. Each pass that
    // continues places at least one group, so as many passes as there are targets are enough.
    for (size_t pass = 0; pass < targets.size(); ++pass) {
        bool progress = false;
        for (size_t t = targets.size(); t-- > 0;) {
            if (placed[t]) {
                continue;
            }
            auto* target = m_objects[targets[t]]->as<DrawTarget>();
            uint32_t drawableId = target->drawableId();
            auto at = std::find(list.begin(), list.end(), drawableId);
            if (at == list.end()) {
                continue; // its drawable sits in a group not spliced yet
            }
            const std::vector<uint32_t>& group = groups[targets[t]];
            if (target->placementValue() == 1) {
                // Placement 1 inserts after the drawable, which in this front-to-back list means
                // behind it; other values insert before it, in front. With targets 5 and 6 both
                // placed after drawable 3 in a list of 3 and 8, group 6 goes in first and group 5
                // then lands between 3 and group 6.
                ++at;
            }
            list.insert(at, group.begin(), group.end());
            placed[t] = true;
            progress = true;
        }
        if (!progress) {
            break; // a cycle: the remaining groups are dropped
        }
    }
    placeLayoutsUnderChildren(list);
    // The clips a drawable is drawn through: the clipping shapes under it
    // and its ancestors, and the boxes of the clipping layouts above it.
    // Each object's chain stands on its parent's, worked out once per object
    // (a walk up from every drawable is quadratic on nested clips).
    m_clipNodes.clear();
    std::unordered_map<const Component*, std::vector<uint32_t>> shapeClips;
    for (size_t c = 0; c < m_clips.size(); ++c) {
        shapeClips[m_clips[c].clip->parent()].push_back(static_cast<uint32_t>(c));
    }
    // Not -1, because -1 is a real answer here: no clips at all.
    constexpr int kUnknown = -2;
    // Two answers per object, since a clipping layout's box cuts what is under the layout but not
    // the layout's own drawing.
    std::vector<int> ownChain(m_objects.size(), kUnknown);   // its clipping shapes on its parent's chain
    std::vector<int> belowChain(m_objects.size(), kUnknown); // and its layout box: for what is under it
    std::vector<const Component*> unknownAbove;
    auto clipChainOf = [&](const Component* drawable) {
        unknownAbove.clear();
        int base = -1;
        for (const Component* c = drawable; c != nullptr; c = c->parent()) {
            const uint32_t id = idOf(c);
            if (id < belowChain.size() && belowChain[id] != kUnknown) {
                base = belowChain[id];
                break;
            }
            unknownAbove.push_back(c);
        }
        for (auto it = unknownAbove.rbegin(); it != unknownAbove.rend(); ++it) {
            const uint32_t id = idOf(*it);
            auto own = shapeClips.find(*it);
            if (own != shapeClips.end()) {
                for (uint32_t clip : own->second) {
                    // The outer node is always pushed before the inner one, so parent is a lower
                    // index. Take group 2 holding clip 0, clipping layout 4 in it and shape 6 in
                    // that: node 0 is the clip, node 1 the box with parent 0, and 6 gets chain 1.
                    // A sibling of 6 finds belowChain[4] and adds no nodes for its ancestors.
                    m_clipNodes.push_back({false, clip, base});
                    base = static_cast<int>(m_clipNodes.size() - 1);
                }
            }
            const int shapesOnly = base;
            if (id != 0 && id < m_objects.size() && m_layoutClipPaths.count(id) != 0) {
                m_clipNodes.push_back({true, id, base});
                base = static_cast<int>(m_clipNodes.size() - 1);
            }
            if (id < belowChain.size()) {
                ownChain[id] = shapesOnly;
                belowChain[id] = base;
            }
            if (*it == drawable) {
                return shapesOnly;
            }
        }
        // Reached when the drawable was already decided as an ancestor of an earlier one. The loop
        // above then stopped at once with its belowChain, so the answer has to come from ownChain.
        const uint32_t id = idOf(drawable);
        return id < ownChain.size() ? ownChain[id] : base;
    };
    m_drawOrder.clear();
    // Backwards, because earlier entries lie in front and the items are needed back to front.
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        DrawItem item;
        item.id = *it;
        item.drawable = m_objects[*it]->as<Drawable>();
        // Tested first, as it covers painted layout boxes as well as shapes. Drawables that match
        // no branch still get an item, with kind other and index 0.
        if (m_shapeOfObject[*it] >= 0) {
            item.kind = DrawKind::shape;
            item.index = static_cast<size_t>(m_shapeOfObject[*it]);
        } else if (item.drawable->is<Image>()) {
            item.kind = DrawKind::image;
            for (size_t i = 0; i < m_images.size(); ++i) {
                if (m_images[i].id == *it) {
                    item.index = i;
                }
            }
        } else if (item.drawable->is<NestedArtboard>()) {
            item.kind = DrawKind::nested;
        } else if (item.drawable->is<ArtboardComponentList>()) {
            item.kind = DrawKind::list;
        } else if (item.drawable->is<Text>() || isTextInputText(item.drawable)) {
            item.kind = DrawKind::text;
            item.index = textIndexOf(*it);
        }
        item.clipChain = clipChainOf(item.drawable);
        m_drawOrder.push_back(std::move(item));
    }
}

// Leaves usesWorldPath and innerFeather at false; buildShapes sets them afterwards for shape
// paints.
ArtboardScene::PaintData ArtboardScene::readPaint(ShapePaint* shapePaint) {
    PaintData paint;
    paint.paint = shapePaint;
    paint.isStroke = shapePaint->is<Stroke>();
    for (Component* child : shapePaint->children()) {
        // The first colour source is used and further ones are ignored. Trims and dashes keep the
        // order of the children, so a trim before a dash stays before it.
        if ((child->is<SolidColor>() || child->is<LinearGradient>()) && paint.mutator == nullptr) {
            paint.mutator = child;
        } else if (child->is<TrimPath>() || child->is<DashPath>()) {
            paint.effects.push_back(child);
        } else if (child->is<Feather>()) {
            paint.feather = child->as<Feather>();
        }
    }
    paint.renderPaint = rcp<RenderPaint>(new RenderPaint());
    return paint;
}

BlendMode ArtboardScene::blendModeOf(uint32_t value) {
    // Values 3 and 14 to 28 pass through unchanged; 0, 13 or 29 become source-over, so no value
    // outside the known set reaches the renderer.
    return value == 3 || (value >= 14 && value <= 28) ? static_cast<BlendMode>(value) : BlendMode::srcOver;
}

// The artboard's own paints are handled apart from the shapes, because buildShapes starts at id 1
// and so never makes an entry for object 0.
void ArtboardScene::buildBackground() {
    for (Component* child : m_artboard.children()) {
        if (!child->is<ShapePaint>()) {
            continue;
        }
        PaintData paint = readPaint(child->as<ShapePaint>());
        paint.feather = nullptr; // the background draws no feather
        m_background.push_back(std::move(paint));
    }
    m_backgroundPath = rcp<RenderPath>(new RenderPath());
}

} // namespace rive
