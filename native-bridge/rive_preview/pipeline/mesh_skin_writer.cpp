#include "rive_preview/pipeline/mesh_skin_writer.hpp"

#include "rive_preview/pipeline/source_record_probe.hpp"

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
            case 109:
                ++mesh;
                break;
            case 108:
            case 111:
                ++vertices;
                break;
            case 43:
                ++skin;
                break;
            case 44:
                ++tendon;
                break;
            case 45:
                ++weight;
                break;
            default:
                break;
        }
    }
    diagnostics.warning("mesh_skin_writer.probe_only",
                        "mesh/skin/tendon/weight source probe: records=" + std::to_string(records.size()) +
                            " mesh=" + std::to_string(mesh) + " vertices=" + std::to_string(vertices) +
                            " skin=" + std::to_string(skin) + " tendon=" + std::to_string(tendon) +
                            " weight=" + std::to_string(weight) +
                            "; writing is not enabled until ownership and layer order checks are migrated");
    return false;
}

} // namespace quorlin::rive_preview
