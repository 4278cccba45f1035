/*
 * Counts the source's mesh, vertex, skin, tendon and weight records and reports the totals in one
 * warning, without producing output. Records come from the same source reader that KeyframeWriter
 * uses, and the result is false whatever the counts are.
 */
#include "rive_preview/pipeline/mesh_skin_writer.hpp"

#include "rive_preview/pipeline/source_record_probe.hpp"

#include "rive/generated/bones/skin_base.hpp"
#include "rive/generated/bones/tendon_base.hpp"
#include "rive/generated/bones/weight_base.hpp"
#include "rive/generated/shapes/contour_mesh_vertex_base.hpp"
#include "rive/generated/shapes/mesh_base.hpp"
#include "rive/generated/shapes/mesh_vertex_base.hpp"

#include <cstdint>
#include <string>

namespace quorlin::rive_preview {

bool MeshSkinWriter::writeMeshSkinClosure(const InputFile& source, Diagnostics& diagnostics) const {
    const std::vector<RuntimeRecord> records = readSourceRecords(source, diagnostics);
    std::uint64_t mesh = 0;
    std::uint64_t vertices = 0;
    std::uint64_t skin = 0;
    std::uint64_t tendon = 0;
    std::uint64_t weight = 0;
    for (const RuntimeRecord& record : records) {
        switch (record.typeKey) {
            case rive::MeshBase::typeKey:
                ++mesh;
                break;
            // Keys are compared exactly, with no regard to inheritance, so contour vertices need
            // their own label to be counted as vertices.
            case rive::MeshVertexBase::typeKey:
            case rive::ContourMeshVertexBase::typeKey:
                ++vertices;
                break;
            case rive::SkinBase::typeKey:
                ++skin;
                break;
            case rive::TendonBase::typeKey:
                ++tendon;
                break;
            case rive::WeightBase::typeKey:
                ++weight;
                break;
            // Other types are left out of the individual counts but remain in the record total, so
            // the counts need not add up to it.
            default:
                break;
        }
    }
    // Emitted even when no record was read, in which case each number is 0.
    diagnostics.warning("mesh_skin_writer.probe_only",
                        "mesh/skin/tendon/weight source probe: records=" + std::to_string(records.size()) +
                            " mesh=" + std::to_string(mesh) + " vertices=" + std::to_string(vertices) +
                            " skin=" + std::to_string(skin) + " tendon=" + std::to_string(tendon) +
                            " weight=" + std::to_string(weight) +
                            "; writing is not enabled until ownership and layer order checks are migrated");
    return false;
}

} // namespace quorlin::rive_preview
