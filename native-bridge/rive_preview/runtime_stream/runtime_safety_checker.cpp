/*
 * Checks a record list and goes on after a problem, so one call reports the faults of all records.
 * Only an empty list ends the check at once.
 */
#include "rive_preview/runtime_stream/runtime_safety_checker.hpp"

#include <cstdint>
#include <set>

namespace quorlin::rive_preview {

bool RuntimeSafetyChecker::check(const std::vector<RuntimeRecord>& records, Diagnostics& diagnostics) const {
    if (records.empty()) {
        diagnostics.error("runtime_safety_checker.empty_records",
                          "no runtime records were parsed; render safety cannot be verified");
        return false;
    }
    bool ok = true;
    std::set<std::uint64_t> seenIds;
    for (const RuntimeRecord& record : records) {
        if (record.rawBytes.empty()) {
            diagnostics.error("runtime_safety_checker.empty_record_bytes", "runtime record has no raw bytes");
            ok = false;
        } else if (record.byteLength != 0 && record.byteLength != record.rawBytes.size()) {
            // A byteLength of 0 counts as not stated and is not compared.
            diagnostics.error("runtime_safety_checker.byte_length_mismatch",
                              "runtime record byteLength does not match raw byte size");
            ok = false;
        }
        // Id 0 is exempt because artboards and records that are not numbered components share it.
        if (record.runtimeId != 0 && !seenIds.insert(record.runtimeId).second) {
            diagnostics.error("runtime_safety_checker.duplicate_runtime_id",
                              "duplicate runtime id detected in parsed records");
            ok = false;
        }
    }
    // Errors already in the caller's diagnostics also make the result false, even when every
    // record passes.
    return ok && diagnostics.ok();
}

} // namespace quorlin::rive_preview
