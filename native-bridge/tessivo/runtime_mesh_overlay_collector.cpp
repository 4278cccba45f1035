#include "runtime_mesh_overlay_collector.hpp"

#include "rive_preview/model/json_numbers.hpp"
#include "rive_preview/model/json_writer.hpp"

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

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <sstream>
#include <unordered_map>
#include <vector>

namespace quorlin::tessivo {

namespace {

constexpr uint16_t kMeshKey = 109;
constexpr uint16_t kMeshVertexKey = 108;
constexpr uint16_t kImageKey = 100;
constexpr uint16_t kSkinKey = 43;
constexpr uint16_t kWeightKey = 45;
constexpr uint16_t kTendonKey = 44;
constexpr uint16_t kBoneKey = 40;
constexpr uint16_t kWorldTransformKey = 91;

const char* const kSchema = "quorlin.mesh-overlay.v1";

// One JSON string literal, escaped as every report of the library escapes.
void jsonString(std::ostringstream& out, const std::string& text) {
    out << '"' << rive_preview::escapeJson(text) << '"';
}

const char* evidence(bool verified) { return verified ? "verified" : "unavailable"; }

void writeFloat(std::ostringstream& out, float value) { out << static_cast<double>(value); }

void writePoint(std::ostringstream& out, rive::Vec2D p) {
    out << "{\"x\":";
    writeFloat(out, p.x);
    out << ",\"y\":";
    writeFloat(out, p.y);
    out << '}';
}

void writeBounds(std::ostringstream& out, const rive::AABB& box) {
    out << "{\"left\":";
    writeFloat(out, box.minX);
    out << ",\"top\":";
    writeFloat(out, box.minY);
    out << ",\"right\":";
    writeFloat(out, box.maxX);
    out << ",\"bottom\":";
    writeFloat(out, box.maxY);
    out << '}';
}

struct WeightInfluence {
    int slot = 0;
    int value = 0;
    int tendonId = -1;
    int64_t boneId = -1;
    std::string boneName;
};

struct VertexWeight {
    const rive::MeshVertex* vertex = nullptr;
    const rive::Weight* weight = nullptr;
    std::vector<WeightInfluence> influences;
};

struct ImagePlane {
    const rive::Image* image = nullptr;
    std::array<rive::Vec2D, 4> corners;
    rive::AABB bounds;
};

// Object-id arithmetic and the artboard-to-view placement of one call.
class OverlayFrame {
public:
    explicit OverlayFrame(rive::ArtboardInstance& artboard, int viewWidth, int viewHeight) : m_artboard(artboard) {
        // An object's id is its position in the object list; looked up once.
        const std::vector<rive::Core*>& objects = artboard.objects();
        for (size_t i = 0; i < objects.size(); ++i) {
            if (objects[i] != nullptr) {
                m_ids.emplace(objects[i], static_cast<uint32_t>(i));
            }
        }
        rive::AABB content = artboard.bounds();
        // Written as negations so that a NaN edge also counts as empty.
        if (!(content.maxX > content.minX) || !(content.maxY > content.minY)) {
            content = rive::AABB(0.0f, 0.0f, std::max(artboard.width(), 1.0f), std::max(artboard.height(), 1.0f));
        }
        m_width = viewWidth > 0 ? static_cast<float>(viewWidth) : std::max(content.width(), 1.0f);
        m_height = viewHeight > 0 ? static_cast<float>(viewHeight) : std::max(content.height(), 1.0f);
        m_transform = rive::computeAlignment(rive::Fit::contain, rive::Alignment::center,
                                             rive::AABB(0.0f, 0.0f, m_width, m_height), content, 1.0f);
        // The runtime has no separate layout size: a frame-origin artboard
        // is drawn shifted by its own size times its origin.
        if (artboard.frameOrigin()) {
            m_originOffset = rive::Vec2D(artboard.width() * artboard.originX(), artboard.height() * artboard.originY());
        }
    }

    float width() const { return m_width; }
    float height() const { return m_height; }
    rive::Vec2D show(rive::Vec2D world) const { return m_transform * (world + m_originOffset); }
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
    float m_width = 1.0f;
    float m_height = 1.0f;
    rive::Mat2D m_transform;
    rive::Vec2D m_originOffset;
};

const rive::Skin* skinOf(const rive::Mesh& mesh) {
    for (const rive::Component* child : mesh.children()) {
        if (child->isTypeOf(kSkinKey)) {
            return static_cast<const rive::Skin*>(child);
        }
    }
    return nullptr;
}

const rive::Bone* boneOf(const rive::ArtboardInstance& artboard, const rive::Tendon& tendon) {
    const rive::Core* bone = artboard.resolve(tendon.boneId());
    return bone != nullptr && bone->isTypeOf(kBoneKey) ? static_cast<const rive::Bone*>(bone) : nullptr;
}

// The image's rectangle in its own space around its origin; empty when its
// asset is missing or has no size.
rive::AABB imageLocalBounds(const rive::ArtboardInstance& artboard, const rive::Image& image) {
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
    const float w = picture != nullptr ? static_cast<float>(picture->width()) : imageAsset->width();
    const float h = picture != nullptr ? static_cast<float>(picture->height()) : imageAsset->height();
    return rive::AABB(-w * image.originX(), -h * image.originY(), (1.0f - image.originX()) * w,
                      (1.0f - image.originY()) * h);
}

class OverlayCollector {
public:
    OverlayCollector(rive::ArtboardInstance& artboard, int viewWidth, int viewHeight)
        : m_artboard(artboard), m_frame(artboard, viewWidth, viewHeight) {}

    std::string build(int artboardIndex) {
        scan();
        sortById(m_meshes);
        sortById(m_images);
        sortById(m_skins);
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
    template <typename T> void sortById(std::vector<T>& list) const {
        std::sort(list.begin(), list.end(), [this](T a, T b) { return m_frame.id(a) < m_frame.id(b); });
    }

    const std::vector<const rive::Tendon*>& tendonsOf(const rive::Skin* skin) const {
        static const std::vector<const rive::Tendon*> kNone;
        auto found = m_skinTendons.find(skin);
        return found == m_skinTendons.end() ? kNone : found->second;
    }

    void scan() {
        for (const rive::Core* object : m_artboard.objects()) {
            if (object == nullptr) {
                continue;
            }
            if (object->isTypeOf(kMeshKey)) {
                const auto* mesh = static_cast<const rive::Mesh*>(object);
                m_meshes.push_back(mesh);
                m_meshVertices[mesh];
                if (mesh->parent() != nullptr && mesh->parent()->isTypeOf(kImageKey)) {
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
                    m_weightOfVertex[static_cast<const rive::MeshVertex*>(weight->parent())] = weight;
                }
            } else if (object->isTypeOf(kTendonKey)) {
                const auto* tendon = static_cast<const rive::Tendon*>(object);
                if (tendon->parent() != nullptr && tendon->parent()->isTypeOf(kSkinKey)) {
                    m_skinTendons[static_cast<const rive::Skin*>(tendon->parent())].push_back(tendon);
                }
            }
        }
    }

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
                if (tendons != m_skinTendons.end()) {
                    entry.influences = influencesOf(*found->second, tendons->second);
                }
                weights.push_back(std::move(entry));
            }
            m_vertexCount += vertices.size();
            m_weightCount += weights.size();
        }
    }

    std::vector<WeightInfluence> influencesOf(const rive::Weight& weight,
                                              const std::vector<const rive::Tendon*>& tendons) const {
        std::vector<WeightInfluence> influences;
        for (int i = 0; i < 4; ++i) {
            WeightInfluence influence;
            influence.value = static_cast<int>((weight.values() >> (8 * i)) & 0xFFu);
            if (influence.value == 0) {
                continue;
            }
            influence.slot = static_cast<int>((weight.indices() >> (8 * i)) & 0xFFu);
            // Bone index 0 binds to no bone; index k names the k-th tendon,
            // which sits at list position k - 1.
            const auto position = static_cast<size_t>(influence.slot) - 1;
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

    void collectImagePlanes() {
        for (const rive::Image* image : m_images) {
            if (m_meshedImageIds.count(static_cast<int32_t>(m_frame.id(image))) != 0) {
                continue;
            }
            const rive::AABB b = imageLocalBounds(m_artboard, *image);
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

    std::string write(int artboardIndex) {
        const bool anyMesh = !m_meshes.empty();
        const bool anyPlane = !m_planes.empty();
        const bool anyWeight = m_weightCount > 0;
        const bool anyTendon = m_tendonCount > 0;
        const char* planeEvidence = anyPlane ? "inferred" : "unavailable";
        std::ostringstream out;
        // The schema types these members as numbers: NaN and infinities are written as 0.
        rive_preview::spellNonFiniteNumbers(out, rive_preview::NonFiniteNumber::zero);
        out << "{\"schemaVersion\":\"" << kSchema << "\",\"sourceKind\":\"rive-runtime-current-frame\",\"status\":\""
            << (anyMesh || anyPlane ? "partial" : "unavailable") << "\",\"artboardIndex\":" << artboardIndex
            << ",\"artboardName\":";
        jsonString(out, m_artboard.name());
        out << ",\"width\":";
        writeFloat(out, m_frame.width());
        out << ",\"height\":";
        writeFloat(out, m_frame.height());
        out << ",\"meshCount\":" << m_meshes.size() << ",\"imagePlaneCount\":" << m_planes.size()
            << ",\"vertexCount\":" << m_vertexCount << ",\"triangleCount\":0,\"weightCount\":" << m_weightCount
            << ",\"tendonCount\":" << m_tendonCount << ",\"trianglesAvailable\":" << (anyPlane ? "true" : "false");
        out << ",\"fieldEvidence\":{\"artboard\":\"verified\",\"frameTransform\":\"verified\",\"mesh.id\":\""
            << evidence(anyMesh) << "\",\"mesh.parentId\":\"" << evidence(anyMesh) << "\",\"mesh.imageId\":\""
            << evidence(anyMesh) << "\",\"mesh.vertices\":\"" << evidence(m_vertexCount > 0)
            << "\",\"mesh.triangles\":\"unavailable\",\"mesh.bounds\":\"inferred\",\"weight.vertex\":\""
            << evidence(anyWeight) << "\",\"weight.tendonSlot\":\"" << evidence(anyWeight) << "\",\"weight.bone\":\""
            << evidence(anyWeight && anyTendon) << "\",\"tendon.bone\":\"" << evidence(anyTendon)
            << "\",\"imagePlane.vertices\":\"" << planeEvidence << "\",\"imagePlane.triangles\":\"" << planeEvidence
            << "\",\"imagePlane.bounds\":\"" << planeEvidence << "\"}";
        out << ",\"tendons\":[";
        writeTendons(out);
        out << "],\"meshes\":[";
        for (size_t i = 0; i < m_meshes.size(); ++i) {
            out << (i > 0 ? "," : "");
            writeMesh(out, *m_meshes[i]);
        }
        out << "],\"imagePlanes\":[";
        for (size_t i = 0; i < m_planes.size(); ++i) {
            out << (i > 0 ? "," : "");
            writePlane(out, m_planes[i]);
        }
        out << "]}";
        return out.str();
    }

    void writeTendons(std::ostringstream& out) const {
        bool first = true;
        for (const rive::Skin* skin : m_skins) {
            const std::vector<const rive::Tendon*>& tendons = tendonsOf(skin);
            for (size_t slot = 0; slot < tendons.size(); ++slot) {
                const rive::Tendon& tendon = *tendons[slot];
                const rive::Bone* bone = boneOf(m_artboard, tendon);
                out << (first ? "" : ",") << "{\"id\":" << m_frame.id(&tendon) << ",\"skinId\":" << m_frame.id(skin)
                    << ",\"slot\":" << slot << ",\"boneId\":"
                    << (bone != nullptr ? static_cast<int64_t>(m_frame.id(bone)) : int64_t{-1}) << ",\"boneName\":";
                first = false;
                jsonString(out, bone != nullptr ? bone->name() : std::string());
                if (bone != nullptr) {
                    const rive::Mat2D world = m_frame.world(bone);
                    out << ",\"boneStart\":";
                    writePoint(out, m_frame.show(world.translation()));
                    out << ",\"boneEnd\":";
                    writePoint(out, m_frame.show(world * rive::Vec2D(bone->length(), 0.0f)));
                }
                const std::pair<const char*, float> bind[] = {{"xx", tendon.xx()}, {"xy", tendon.xy()},
                                                              {"yx", tendon.yx()}, {"yy", tendon.yy()},
                                                              {"tx", tendon.tx()}, {"ty", tendon.ty()}};
                out << ",\"bind\":{";
                for (size_t k = 0; k < 6; ++k) {
                    out << (k > 0 ? "," : "") << '"' << bind[k].first << "\":";
                    writeFloat(out, bind[k].second);
                }
                out << "}}";
            }
        }
    }

    void writeMesh(std::ostringstream& out, const rive::Mesh& mesh) {
        const std::vector<const rive::MeshVertex*>& vertices = m_meshVertices[&mesh];
        const std::vector<VertexWeight>& weights = m_meshWeights[&mesh];
        const rive::Skin* skin = skinOf(mesh);
        const rive::ContainerComponent* parent = mesh.parent();
        const int64_t parentId = parent != nullptr ? static_cast<int64_t>(m_frame.id(parent)) : -1;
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
            rive::Vec2D p(vertex->x(), vertex->y());
            m_artboard.vertexTranslation(vertex, p);
            if (parentSpace) {
                p = parentWorld * p;
            }
            shown.push_back(m_frame.show(p));
            if (shown.size() == 1) {
                bounds = rive::AABB(shown[0].x, shown[0].y, shown[0].x, shown[0].y);
            } else {
                bounds.minX = std::min(bounds.minX, shown.back().x);
                bounds.minY = std::min(bounds.minY, shown.back().y);
                bounds.maxX = std::max(bounds.maxX, shown.back().x);
                bounds.maxY = std::max(bounds.maxY, shown.back().y);
            }
        }

        out << "{\"id\":" << m_frame.id(&mesh) << ",\"parentId\":" << parentId << ",\"imageId\":" << imageId
            << ",\"skinId\":" << skinId << ",\"name\":\"\",\"imageName\":\"\",\"skinned\":"
            << (skin != nullptr ? "true" : "false") << ",\"vertexCount\":" << vertices.size()
            << ",\"triangleCount\":0,\"weightCount\":" << weights.size() << ",\"trianglesAvailable\":false"
            << ",\"evidence\":{\"id\":\"verified\",\"parentId\":\"verified\",\"imageId\":\"" << evidence(imageId >= 0)
            << "\",\"skinId\":\"" << evidence(skin != nullptr) << "\",\"vertices\":\"" << evidence(!vertices.empty())
            << "\",\"triangles\":\"unavailable\",\"weights\":\"" << evidence(!weights.empty())
            << "\",\"bounds\":\"inferred\"},\"bounds\":";
        writeBounds(out, bounds);
        out << ",\"vertices\":[";
        for (size_t i = 0; i < vertices.size(); ++i) {
            out << (i > 0 ? "," : "") << "{\"id\":" << m_frame.id(vertices[i]) << ",\"x\":";
            writeFloat(out, shown[i].x);
            out << ",\"y\":";
            writeFloat(out, shown[i].y);
            out << ",\"u\":";
            writeFloat(out, vertices[i]->u());
            out << ",\"v\":";
            writeFloat(out, vertices[i]->v());
            out << ",\"hasWeight\":" << (m_weightOfVertex.count(vertices[i]) != 0 ? "true" : "false") << '}';
        }
        out << "],\"triangles\":[],\"weights\":[";
        for (size_t i = 0; i < weights.size(); ++i) {
            const VertexWeight& entry = weights[i];
            out << (i > 0 ? "," : "") << "{\"id\":" << m_frame.id(entry.weight)
                << ",\"vertexId\":" << m_frame.id(entry.vertex) << ",\"indices\":" << entry.weight->indices()
                << ",\"values\":" << entry.weight->values() << ",\"influences\":[";
            for (size_t k = 0; k < entry.influences.size(); ++k) {
                const WeightInfluence& influence = entry.influences[k];
                out << (k > 0 ? "," : "") << "{\"slot\":" << influence.slot << ",\"value\":" << influence.value
                    << ",\"normalized\":";
                writeFloat(out, static_cast<float>(influence.value) / 255.0f);
                out << ",\"tendonId\":" << influence.tendonId << ",\"boneId\":" << influence.boneId
                    << ",\"boneName\":";
                jsonString(out, influence.boneName);
                out << '}';
            }
            out << "]}";
        }
        out << "]}";
    }

    void writePlane(std::ostringstream& out, const ImagePlane& plane) const {
        out << "{\"id\":" << m_frame.id(plane.image) << ",\"assetId\":" << plane.image->assetId()
            << ",\"vertexCount\":4,\"triangleCount\":2,\"evidence\":{\"id\":\"verified\",\"assetId\":\"verified\","
               "\"vertices\":\"inferred\",\"triangles\":\"inferred\",\"bounds\":\"inferred\"},\"bounds\":";
        writeBounds(out, plane.bounds);
        out << ",\"vertices\":[";
        for (size_t k = 0; k < 4; ++k) {
            out << (k > 0 ? "," : "") << "{\"id\":" << k << ",\"x\":";
            writeFloat(out, plane.corners[k].x);
            out << ",\"y\":";
            writeFloat(out, plane.corners[k].y);
            out << '}';
        }
        out << "],\"triangles\":[{\"a\":0,\"b\":1,\"c\":2},{\"a\":0,\"b\":2,\"c\":3}]}";
    }

    rive::ArtboardInstance& m_artboard;
    OverlayFrame m_frame;
    std::vector<const rive::Mesh*> m_meshes;
    std::vector<const rive::Image*> m_images;
    std::vector<const rive::Skin*> m_skins;
    std::map<const rive::Mesh*, std::vector<const rive::MeshVertex*>> m_meshVertices;
    std::map<const rive::MeshVertex*, const rive::Weight*> m_weightOfVertex;
    std::map<const rive::Skin*, std::vector<const rive::Tendon*>> m_skinTendons;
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
    if (artboard == nullptr) {
        return std::string("{\"schemaVersion\":\"") + kSchema + "\",\"status\":\"unavailable\"}";
    }
    artboard->updateComponents();
    return OverlayCollector(*artboard, viewWidth, viewHeight).build(artboardIndex);
}

} // namespace quorlin::tessivo
