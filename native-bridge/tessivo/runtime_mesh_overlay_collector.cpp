/*
 * Writes a JSON snapshot of an artboard's meshes, image rectangles, skin tendons and vertex
 * weights, placed in view coordinates for drawing as an overlay. The entry function brings the
 * artboard up to date and runs a fresh collector. The collector scans the object list once, sorts
 * what it found, derives weights and image planes, and only then writes. An object is named
 * throughout by its position in the artboard's object list.
 */
#include "runtime_mesh_overlay_collector.hpp"

#include "rive_preview/core/json_stream.hpp"

#include "rive/artboard_instance.hpp"
#include "rive/assets/image_asset.hpp"
#include "rive/file.hpp"
#include "rive/generated/bones/bone_base.hpp"
#include "rive/generated/bones/skin_base.hpp"
#include "rive/generated/bones/tendon_base.hpp"
#include "rive/generated/bones/weight_base.hpp"
#include "rive/generated/shapes/image_base.hpp"
#include "rive/generated/shapes/mesh_base.hpp"
#include "rive/generated/shapes/mesh_vertex_base.hpp"
#include "rive/generated/world_transform_component_base.hpp"
#include "rive/math/aabb.hpp"
#include "rive/math/mat2d.hpp"
#include "rive/renderer.hpp"
#include "rive/view_placement.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <unordered_map>
#include <vector>

namespace quorlin::tessivo {

namespace {

// Type keys passed to isTypeOf. The static_casts below rest on these tests, so each key must
// belong to the class that is cast to.
constexpr uint16_t kMeshKey = 109;
constexpr uint16_t kMeshVertexKey = 108;
constexpr uint16_t kImageKey = 100;
constexpr uint16_t kSkinKey = 43;
constexpr uint16_t kWeightKey = 45;
constexpr uint16_t kTendonKey = 44;
constexpr uint16_t kBoneKey = 40;
constexpr uint16_t kWorldTransformKey = 91;

const char* const kSchema = "quorlin.mesh-overlay.v1";

using rive_preview::JsonStream;

// Two of the three evidence levels in the output; the third, "inferred", is written directly where
// a value is computed here and not read from the artboard.
const char* evidence(bool verified) { return verified ? "verified" : "unavailable"; }

void writeFloat(JsonStream& json, const char* key, float value) { json.member(key, static_cast<double>(value)); }

void writePoint(JsonStream& json, rive::Vec2D p) {
    json.beginObject();
    writeFloat(json, "x", p.x);
    writeFloat(json, "y", p.y);
    json.endObject();
}

void writeBounds(JsonStream& json, const rive::AABB& box) {
    json.beginObject();
    writeFloat(json, "left", box.minX);
    writeFloat(json, "top", box.minY);
    writeFloat(json, "right", box.maxX);
    writeFloat(json, "bottom", box.maxY);
    json.endObject();
}

// One of a vertex's up to four bone bindings. The ids stay -1 when the slot leads to no tendon or
// the tendon to no bone.
struct WeightInfluence {
    int slot = 0;
    int value = 0;
    int tendonId = -1;
    int64_t boneId = -1;
    std::string boneName;
};

// Pointers refer to objects owned by the artboard, so these records are valid only during the call
// that collects them.
struct VertexWeight {
    const rive::MeshVertex* vertex = nullptr;
    const rive::Weight* weight = nullptr;
    std::vector<WeightInfluence> influences;
};

// Corners are in view coordinates and run top-left, top-right, bottom-right, bottom-left in the
// image's own space; writePlane's triangles depend on this order.
struct ImagePlane {
    const rive::Image* image = nullptr;
    std::array<rive::Vec2D, 4> corners;
    rive::AABB bounds;
};

// Object-id arithmetic and the artboard-to-view placement of one call.
class OverlayFrame {
public:
    explicit OverlayFrame(rive::ArtboardInstance& artboard, int viewWidth, int viewHeight) :
        m_artboard(artboard), m_placement(artboard, viewWidth, viewHeight, rive::NonFiniteSide::kept) {
        // An object's id is its position in the object list; looked up once.
        const std::vector<rive::Core*>& objects = artboard.objects();
        // Null entries get no id, but they still count, so ids match positions in the full list.
        for (size_t i = 0; i < objects.size(); ++i) {
            if (objects[i] != nullptr) {
                m_ids.emplace(objects[i], static_cast<uint32_t>(i));
            }
        }
    }

    float width() const { return m_placement.width; }
    float height() const { return m_placement.height; }
    rive::Vec2D show(rive::Vec2D world) const { return m_placement.show(world); }
    // An object outside the list gets 4294967295, the unsigned form of -1.
    uint32_t id(const rive::Core* object) const {
        auto found = m_ids.find(object);
        return found == m_ids.end() ? static_cast<uint32_t>(-1) : found->second;
    }
    rive::Mat2D world(const rive::Core* component) const {
        rive::Mat2D out;
        m_artboard.worldTransform(component, out);
        return out;
    }

private:
    rive::ArtboardInstance& m_artboard;
    std::unordered_map<const rive::Core*, uint32_t> m_ids;
    rive::ViewPlacement m_placement;
};

// The first skin among the children is used; null means the mesh is not skinned.
const rive::Skin* skinOf(const rive::Mesh& mesh) {
    for (const rive::Component* child : mesh.children()) {
        if (child->isTypeOf(kSkinKey)) {
            return static_cast<const rive::Skin*>(child);
        }
    }
    return nullptr;
}

// A tendon names its bone by id, which may resolve to nothing or to another kind of object; both
// give null.
const rive::Bone* boneOf(const rive::ArtboardInstance& artboard, const rive::Tendon& tendon) {
    const rive::Core* bone = artboard.resolve(tendon.boneId());
    return bone != nullptr && bone->isTypeOf(kBoneKey) ? static_cast<const rive::Bone*>(bone) : nullptr;
}

// The image's rectangle in its own space around its origin; empty when its
// asset is missing or has no size.
rive::AABB imageLocalBounds(const rive::ArtboardInstance& artboard, const rive::Image& image) {
    // An artboard instance may have no file of its own, in which case that of its source is used.
    const rive::File* file = artboard.file();
    if (file == nullptr && artboard.source() != nullptr) {
        file = artboard.source()->file();
    }
    if (file == nullptr || image.assetId() >= file->assets().size()) {
        return {};
    }
    const rive::FileAsset* asset = file->assets()[image.assetId()];
    if (asset == nullptr || !asset->is<rive::ImageAsset>()) {
        return {};
    }
    const auto* imageAsset = asset->as<rive::ImageAsset>();
    const rive::RenderImage* picture = imageAsset->renderImage();
    // The decoded picture's size is preferred, and the size stored in the asset stands in while
    // there is no picture.
    const float w = picture != nullptr ? static_cast<float>(picture->width()) : imageAsset->width();
    const float h = picture != nullptr ? static_cast<float>(picture->height()) : imageAsset->height();
    // The origin is a fraction of the size: a width of 200 with originX 0.25 spans x from -50 to
    // 150.
    return rive::AABB(-w * image.originX(), -h * image.originY(), (1.0f - image.originX()) * w,
                      (1.0f - image.originY()) * h);
}

// Gathers everything for one snapshot. The lists and totals only grow, so an instance is good for
// a single build call.
class OverlayCollector {
public:
    OverlayCollector(rive::ArtboardInstance& artboard, int viewWidth, int viewHeight)
        : m_artboard(artboard), m_frame(artboard, viewWidth, viewHeight) {}

    // The steps depend on each other: weights need the vertex, weight and tendon maps from scan,
    // image planes need the set of meshed images, and write puts the totals ahead of the lists
    // they count.
    std::string build(int artboardIndex) {
        scan();
        sortById(m_meshes);
        sortById(m_images);
        sortById(m_skins);
        // The map itself is ordered by address, which does not reach the output, because write
        // walks the sorted m_meshes and only looks entries up here.
        for (auto& entry : m_meshVertices) {
            sortById(entry.second);
        }
        countWeights();
        collectImagePlanes();
        for (const rive::Skin* skin : m_skins) {
            m_tendonCount += tendonsOf(skin).size();
        }
        return write(artboardIndex);
    }

private:
    // Ids are list positions, so this gives object-list order, and the output does not depend on
    // where objects sit in memory.
    template <typename T> void sortById(std::vector<T>& list) const {
        std::sort(list.begin(), list.end(), [this](T a, T b) { return m_frame.id(a) < m_frame.id(b); });
    }

    const std::vector<const rive::Tendon*>& tendonsOf(const rive::Skin* skin) const {
        // A skin without tendons has no map entry; the shared empty list lets the method return a
        // reference either way.
        static const std::vector<const rive::Tendon*> kNone;
        auto found = m_skinTendons.find(skin);
        return found == m_skinTendons.end() ? kNone : found->second;
    }

    // One pass sorts objects into lists by type and ties children to their parents. A vertex,
    // weight or tendon whose parent is not of the expected type is left out.
    void scan() {
        for (const rive::Core* object : m_artboard.objects()) {
            if (object == nullptr) {
                continue;
            }
            if (object->isTypeOf(kMeshKey)) {
                const auto* mesh = static_cast<const rive::Mesh*>(object);
                m_meshes.push_back(mesh);
                // Creates the entry even if no vertex follows, so each mesh has a vertex list.
                m_meshVertices[mesh];
                if (mesh->parent() != nullptr && mesh->parent()->isTypeOf(kImageKey)) {
                    // An image that carries a mesh is drawn through it, so collectImagePlanes
                    // skips the ids noted here.
                    m_meshedImageIds.insert(static_cast<int32_t>(m_frame.id(mesh->parent())));
                }
            } else if (object->isTypeOf(kMeshVertexKey)) {
                const auto* vertex = static_cast<const rive::MeshVertex*>(object);
                if (vertex->parent() != nullptr && vertex->parent()->isTypeOf(kMeshKey)) {
                    m_meshVertices[static_cast<const rive::Mesh*>(vertex->parent())].push_back(vertex);
                }
            } else if (object->isTypeOf(kImageKey)) {
                m_images.push_back(static_cast<const rive::Image*>(object));
            } else if (object->isTypeOf(kSkinKey)) {
                m_skins.push_back(static_cast<const rive::Skin*>(object));
            } else if (object->isTypeOf(kWeightKey)) {
                const auto* weight = static_cast<const rive::Weight*>(object);
                if (weight->parent() != nullptr && weight->parent()->isTypeOf(kMeshVertexKey)) {
                    // One weight per vertex: if several weights share a parent, the last in the
                    // object list stays.
                    m_weightOfVertex[static_cast<const rive::MeshVertex*>(weight->parent())] = weight;
                }
            } else if (object->isTypeOf(kTendonKey)) {
                const auto* tendon = static_cast<const rive::Tendon*>(object);
                if (tendon->parent() != nullptr && tendon->parent()->isTypeOf(kSkinKey)) {
                    // Tendons stay in object-list order. Weights refer to them by position in this
                    // list, so sorting or filtering it would bind vertices to the wrong bones.
                    m_skinTendons[static_cast<const rive::Skin*>(tendon->parent())].push_back(tendon);
                }
            }
        }
    }

    // Pairs each mesh's vertices with their weights and adds up the totals. Vertices without a
    // weight are counted but get no entry, so weightCount can be lower than vertexCount.
    void countWeights() {
        for (const rive::Mesh* mesh : m_meshes) {
            const std::vector<const rive::MeshVertex*>& vertices = m_meshVertices[mesh];
            const rive::Skin* skin = skinOf(*mesh);
            auto tendons = skin != nullptr ? m_skinTendons.find(skin) : m_skinTendons.end();
            std::vector<VertexWeight>& weights = m_meshWeights[mesh];
            for (const rive::MeshVertex* vertex : vertices) {
                auto found = m_weightOfVertex.find(vertex);
                if (found == m_weightOfVertex.end()) {
                    continue;
                }
                VertexWeight entry;
                entry.vertex = vertex;
                entry.weight = found->second;
                // Without a skin or tendons the weight is still listed, with no influences,
                // because there is nothing its indices could refer to.
                if (tendons != m_skinTendons.end()) {
                    entry.influences = influencesOf(*found->second, tendons->second);
                }
                weights.push_back(std::move(entry));
            }
            m_vertexCount += vertices.size();
            m_weightCount += weights.size();
        }
    }

    // Weights pack four bytes of strength and four of bone index into two integers, lowest byte
    // first. With values 0x40BF and indices 0x0201, the first influence is slot 1 with 191, the
    // second is slot 2 with 64, and the two zero bytes are skipped.
    std::vector<WeightInfluence> influencesOf(const rive::Weight& weight,
                                              const std::vector<const rive::Tendon*>& tendons) const {
        std::vector<WeightInfluence> influences;
        for (int i = 0; i < 4; ++i) {
            WeightInfluence influence;
            influence.value = static_cast<int>((weight.values() >> (8 * i)) & 0xFFu);
            // A strength of 0 moves nothing, so its index byte is not even read.
            if (influence.value == 0) {
                continue;
            }
            influence.slot = static_cast<int>((weight.indices() >> (8 * i)) & 0xFFu);
            // Bone index 0 binds to no bone; index k names the k-th tendon,
            // which sits at list position k - 1.
            const auto position = static_cast<size_t>(influence.slot) - 1;
            // For slot 0 the subtraction wraps to the largest size_t, which the slot test rules
            // out. An index that finds no tendon still yields an influence, with both ids at -1.
            if (influence.slot > 0 && position < tendons.size() && tendons[position] != nullptr) {
                influence.tendonId = static_cast<int>(m_frame.id(tendons[position]));
                if (const rive::Bone* bone = boneOf(m_artboard, *tendons[position])) {
                    influence.boneId = static_cast<int64_t>(m_frame.id(bone));
                    influence.boneName = bone->name();
                }
            }
            influences.push_back(std::move(influence));
        }
        return influences;
    }

    // Turns each image without a mesh into a four-cornered plane. Corners go from image space to
    // artboard space through the world transform, then to the view through show.
    void collectImagePlanes() {
        for (const rive::Image* image : m_images) {
            if (m_meshedImageIds.count(static_cast<int32_t>(m_frame.id(image))) != 0) {
                continue;
            }
            const rive::AABB b = imageLocalBounds(m_artboard, *image);
            // Written as a negated test so that NaN sizes are skipped along with empty rectangles,
            // since comparisons with NaN are false.
            if (!(b.minX < b.maxX && b.minY < b.maxY)) {
                continue;
            }
            const rive::Mat2D world = m_frame.world(image);
            ImagePlane plane;
            plane.image = image;
            const rive::Vec2D local[4] = {{b.minX, b.minY}, {b.maxX, b.minY}, {b.maxX, b.maxY}, {b.minX, b.maxY}};
            for (size_t k = 0; k < 4; ++k) {
                plane.corners[k] = m_frame.show(world * local[k]);
            }
            // The box is built from the transformed corners, because a rotated image covers a
            // larger upright box than its local bounds suggest. Starting at a corner keeps the
            // view's origin out of it.
            plane.bounds = rive::AABB(plane.corners[0].x, plane.corners[0].y, plane.corners[0].x, plane.corners[0].y);
            for (const rive::Vec2D& c : plane.corners) {
                plane.bounds.minX = std::min(plane.bounds.minX, c.x);
                plane.bounds.minY = std::min(plane.bounds.minY, c.y);
                plane.bounds.maxX = std::max(plane.bounds.maxX, c.x);
                plane.bounds.maxY = std::max(plane.bounds.maxY, c.y);
            }
            m_planes.push_back(plane);
        }
    }

    // Writes the document in a fixed order: totals and evidence first, then tendons, meshes and
    // image planes. Every beginObject and beginArray has its end call further down the chain, so
    // members can only be moved within their own level.
    std::string write(int artboardIndex) {
        const bool anyMesh = !m_meshes.empty();
        const bool anyPlane = !m_planes.empty();
        const bool anyWeight = m_weightCount > 0;
        const bool anyTendon = m_tendonCount > 0;
        const char* planeEvidence = anyPlane ? "inferred" : "unavailable";
        // The schema types these members as numbers: NaN and infinities are written as 0.
        JsonStream json(rive_preview::NonFiniteNumber::zero);
        json.beginObject().member("schemaVersion", kSchema).member("sourceKind", "rive-runtime-current-frame");
        // "partial" is the best status, since meshes come without triangles.
        json.member("status", anyMesh || anyPlane ? "partial" : "unavailable").member("artboardIndex", artboardIndex);
        json.member("artboardName", m_artboard.name());
        writeFloat(json, "width", m_frame.width());
        writeFloat(json, "height", m_frame.height());
        json.member("meshCount", m_meshes.size()).member("imagePlaneCount", m_planes.size());
        json.member("vertexCount", m_vertexCount).member("triangleCount", 0).member("weightCount", m_weightCount);
        // Only image planes carry triangles, so the flag follows them and not the meshes.
        json.member("tendonCount", m_tendonCount).member("trianglesAvailable", anyPlane);
        json.key("fieldEvidence").beginObject().member("artboard", "verified").member("frameTransform", "verified");
        json.member("mesh.id", evidence(anyMesh)).member("mesh.parentId", evidence(anyMesh));
        json.member("mesh.imageId", evidence(anyMesh)).member("mesh.vertices", evidence(m_vertexCount > 0));
        json.member("mesh.triangles", "unavailable").member("mesh.bounds", "inferred");
        json.member("weight.vertex", evidence(anyWeight)).member("weight.tendonSlot", evidence(anyWeight));
        // Naming a weight's bone takes both a weight and a tendon to lead to it, so either one
        // missing makes this unavailable.
        json.member("weight.bone", evidence(anyWeight && anyTendon)).member("tendon.bone", evidence(anyTendon));
        json.member("imagePlane.vertices", planeEvidence).member("imagePlane.triangles", planeEvidence);
        json.member("imagePlane.bounds", planeEvidence).endObject();
        json.key("tendons").beginArray();
        writeTendons(json);
        json.endArray().key("meshes").beginArray();
        for (const rive::Mesh* mesh : m_meshes)
            writeMesh(json, *mesh);
        json.endArray().key("imagePlanes").beginArray();
        for (const ImagePlane& plane : m_planes)
            writePlane(json, plane);
        json.endArray().endObject();
        return json.take();
    }

    void writeTendons(JsonStream& json) const {
        for (const rive::Skin* skin : m_skins) {
            const std::vector<const rive::Tendon*>& tendons = tendonsOf(skin);
            // This slot counts from 0, while an influence's slot is the bone index, which counts
            // from 1: influence slot 3 refers to the tendon written here with slot 2.
            for (size_t slot = 0; slot < tendons.size(); ++slot) {
                const rive::Tendon& tendon = *tendons[slot];
                const rive::Bone* bone = boneOf(m_artboard, tendon);
                json.beginObject().member("id", m_frame.id(&tendon)).member("skinId", m_frame.id(skin));
                json.member("slot", slot);
                json.member("boneId", bone != nullptr ? static_cast<int64_t>(m_frame.id(bone)) : int64_t{-1});
                json.member("boneName", bone != nullptr ? bone->name() : std::string());
                // boneStart and boneEnd are left out when the bone is not found; boneId -1 tells a
                // reader to expect that.
                if (bone != nullptr) {
                    const rive::Mat2D world = m_frame.world(bone);
                    json.key("boneStart");
                    writePoint(json, m_frame.show(world.translation()));
                    json.key("boneEnd");
                    // A bone lies along its own x axis, so its tip is the point (length, 0) taken
                    // through its world transform.
                    writePoint(json, m_frame.show(world * rive::Vec2D(bone->length(), 0.0f)));
                }
                // The tendon's stored bind matrix, written as it is and not converted to view
                // coordinates.
                const std::pair<const char*, float> bind[] = {{"xx", tendon.xx()}, {"xy", tendon.xy()},
                                                              {"yx", tendon.yx()}, {"yy", tendon.yy()},
                                                              {"tx", tendon.tx()}, {"ty", tendon.ty()}};
                json.key("bind").beginObject();
                for (const auto& [key, value] : bind)
                    writeFloat(json, key, value);
                json.endObject().endObject();
            }
        }
    }

    // Works out the vertex positions and their bounds first, because bounds are written ahead of
    // the vertex list. Both loops run over the same vertices, so shown[i] belongs to vertices[i].
    void writeMesh(JsonStream& json, const rive::Mesh& mesh) {
        const std::vector<const rive::MeshVertex*>& vertices = m_meshVertices[&mesh];
        const std::vector<VertexWeight>& weights = m_meshWeights[&mesh];
        const rive::Skin* skin = skinOf(mesh);
        const rive::ContainerComponent* parent = mesh.parent();
        const int64_t parentId = parent != nullptr ? static_cast<int64_t>(m_frame.id(parent)) : -1;
        // Set only when the parent is an image; a mesh under another parent keeps its parentId and
        // reports imageId -1.
        const int64_t imageId = parent != nullptr && parent->isTypeOf(kImageKey) ? parentId : -1;
        const int64_t skinId = skin != nullptr ? static_cast<int64_t>(m_frame.id(skin)) : -1;

        // Unskinned vertices sit in their parent's space; skinned ones are
        // already deformed into artboard space.
        const bool parentSpace = skin == nullptr && parent != nullptr && parent->isTypeOf(kWorldTransformKey);
        const rive::Mat2D parentWorld = parentSpace ? m_frame.world(parent) : rive::Mat2D();
        std::vector<rive::Vec2D> shown;
        shown.reserve(vertices.size());
        rive::AABB bounds(0.0f, 0.0f, 0.0f, 0.0f);
        for (const rive::MeshVertex* vertex : vertices) {
            // Starts from the vertex's own coordinates, then asks the artboard for the current
            // position.
            rive::Vec2D p(vertex->x(), vertex->y());
            m_artboard.vertexTranslation(vertex, p);
            if (parentSpace) {
                p = parentWorld * p;
            }
            shown.push_back(m_frame.show(p));
            // The first vertex replaces the zero box, which would otherwise pull the bounds to the
            // origin: points (10, 10) and (20, 30) must give left 10, not 0. A mesh without
            // vertices keeps the zeros.
            if (shown.size() == 1) {
                bounds = rive::AABB(shown[0].x, shown[0].y, shown[0].x, shown[0].y);
            } else {
                bounds.minX = std::min(bounds.minX, shown.back().x);
                bounds.minY = std::min(bounds.minY, shown.back().y);
                bounds.maxX = std::max(bounds.maxX, shown.back().x);
                bounds.maxY = std::max(bounds.maxY, shown.back().y);
            }
        }

        json.beginObject().member("id", m_frame.id(&mesh)).member("parentId", parentId).member("imageId", imageId);
        json.member("skinId", skinId).member("name", "").member("imageName", "").member("skinned", skin != nullptr);
        json.member("vertexCount", vertices.size()).member("triangleCount", 0).member("weightCount", weights.size());
        json.member("trianglesAvailable", false).key("evidence").beginObject();
        json.member("id", "verified").member("parentId", "verified").member("imageId", evidence(imageId >= 0));
        json.member("skinId", evidence(skin != nullptr)).member("vertices", evidence(!vertices.empty()));
        json.member("triangles", "unavailable").member("weights", evidence(!weights.empty()));
        json.member("bounds", "inferred").endObject().key("bounds");
        writeBounds(json, bounds);
        json.key("vertices").beginArray();
        for (size_t i = 0; i < vertices.size(); ++i) {
            json.beginObject().member("id", m_frame.id(vertices[i]));
            writeFloat(json, "x", shown[i].x);
            writeFloat(json, "y", shown[i].y);
            writeFloat(json, "u", vertices[i]->u());
            writeFloat(json, "v", vertices[i]->v());
            // Looks in the same map that countWeights used, so the flag is true exactly for
            // vertices that appear in the weights list below.
            json.member("hasWeight", m_weightOfVertex.count(vertices[i]) != 0).endObject();
        }
        json.endArray().key("triangles").beginArray().endArray().key("weights").beginArray();
        for (const VertexWeight& entry : weights) {
            json.beginObject().member("id", m_frame.id(entry.weight)).member("vertexId", m_frame.id(entry.vertex));
            // The packed integers are written next to the unpacked influences, which leave out
            // zero strengths and so may number fewer than four.
            json.member("indices", entry.weight->indices()).member("values", entry.weight->values());
            json.key("influences").beginArray();
            for (const WeightInfluence& influence : entry.influences) {
                json.beginObject().member("slot", influence.slot).member("value", influence.value);
                // Maps the byte to 0..1: 191 becomes about 0.749 and 64 about 0.251.
                writeFloat(json, "normalized", static_cast<float>(influence.value) / 255.0f);
                json.member("tendonId", influence.tendonId).member("boneId", influence.boneId);
                json.member("boneName", influence.boneName).endObject();
            }
            json.endArray().endObject();
        }
        json.endArray().endObject();
    }

    // Vertex ids here are the corner numbers 0 to 3, not object ids as in meshes, and the
    // triangles refer to them.
    void writePlane(JsonStream& json, const ImagePlane& plane) const {
        json.beginObject().member("id", m_frame.id(plane.image)).member("assetId", plane.image->assetId());
        json.member("vertexCount", 4).member("triangleCount", 2).key("evidence").beginObject();
        json.member("id", "verified").member("assetId", "verified").member("vertices", "inferred");
        json.member("triangles", "inferred").member("bounds", "inferred").endObject().key("bounds");
        writeBounds(json, plane.bounds);
        json.key("vertices").beginArray();
        for (size_t k = 0; k < 4; ++k) {
            json.beginObject().member("id", k);
            writeFloat(json, "x", plane.corners[k].x);
            writeFloat(json, "y", plane.corners[k].y);
            json.endObject();
        }
        json.endArray().key("triangles").beginArray();
        // The two triangles share the diagonal from corner 0 to corner 2 and together cover the
        // rectangle.
        json.beginObject().member("a", 0).member("b", 1).member("c", 2).endObject();
        json.beginObject().member("a", 0).member("b", 2).member("c", 3).endObject();
        json.endArray().endObject();
    }

    rive::ArtboardInstance& m_artboard;
    // Ids and view placement are fixed when the collector is built, so objects must not be added
    // or removed before build has finished.
    OverlayFrame m_frame;
    std::vector<const rive::Mesh*> m_meshes;
    std::vector<const rive::Image*> m_images;
    std::vector<const rive::Skin*> m_skins;
    std::map<const rive::Mesh*, std::vector<const rive::MeshVertex*>> m_meshVertices;
    std::map<const rive::MeshVertex*, const rive::Weight*> m_weightOfVertex;
    std::map<const rive::Skin*, std::vector<const rive::Tendon*>> m_skinTendons;
    // Ids are stored as int32_t, and lookups have to use the same cast.
    std::set<int32_t> m_meshedImageIds;
    std::map<const rive::Mesh*, std::vector<VertexWeight>> m_meshWeights;
    std::vector<ImagePlane> m_planes;
    size_t m_vertexCount = 0;
    size_t m_weightCount = 0;
    size_t m_tendonCount = 0;
};

} // namespace

std::string buildRuntimeMeshOverlayJson(rive::ArtboardInstance* artboard, int artboardIndex, int viewWidth,
                                        int viewHeight) {
    // This short document has only the schema version and the status, so readers must check status
    // before they look for counts or lists.
    if (artboard == nullptr) {
        JsonStream json(rive_preview::NonFiniteNumber::zero);
        json.beginObject().member("schemaVersion", kSchema).member("status", "unavailable").endObject();
        return json.take();
    }
    // Runs before the collector is made, so that the transforms and vertex positions it reads
    // belong to the current state of the artboard.
    artboard->updateComponents();
    return OverlayCollector(*artboard, viewWidth, viewHeight).build(artboardIndex);
}

} // namespace quorlin::tessivo
