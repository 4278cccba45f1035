/*
 * Tallies the source's animation-related records by type key and puts the totals into a warning.
 * The false result is fixed and does not mean that reading failed, so callers must take details
 * from the diagnostics.
 */
#include "rive_preview/pipeline/keyframe_writer.hpp"

#include "rive_preview/pipeline/source_record_probe.hpp"

#include <cstdint>
#include <string>

namespace quorlin::rive_preview {

bool KeyframeWriter::writeKeyframes(const InputFile& source, Diagnostics& diagnostics) const {
    const std::vector<RuntimeRecord> records = readSourceRecords(source, diagnostics);
    std::uint64_t animations = 0;
    std::uint64_t keyedObjects = 0;
    std::uint64_t keyedProperties = 0;
    std::uint64_t keyFrames = 0;
    // Records with type keys 31, 25, 26, 30, 30 and 1 give records=6, animations=1,
    // keyedObjects=1, keyedProperties=1 and keyFrames=2; the last one appears only in the record
    // total.
    for (const RuntimeRecord& record : records) {
        switch (record.typeKey) {
            case 31:
                ++animations;
                break;
            case 25:
                ++keyedObjects;
                break;
            case 26:
                ++keyedProperties;
                break;
            // Six type keys share one counter, so the report does not tell them apart.
            case 24:
            case 28:
            case 29:
            case 30:
            case 34:
            case 37:
                ++keyFrames;
                break;
            default:
                break;
        }
    }
    diagnostics.warning("keyframe_writer.probe_only",
                        "keyframe source probe: records=" + std::to_string(records.size()) +
                            " animations=" + std::to_string(animations) + " keyedObjects=" +
                            std::to_string(keyedObjects) + " keyedProperties=" + std::to_string(keyedProperties) +
                            " keyFrames=" + std::to_string(keyFrames) +
                            "; writing is not enabled until animation ownership/isolation checks are migrated");
    return false;
}

} // namespace quorlin::rive_preview
