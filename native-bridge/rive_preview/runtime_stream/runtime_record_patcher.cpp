#include "rive_preview/runtime_stream/runtime_record_patcher.hpp"

namespace quorlin::rive_preview {

bool RuntimeRecordPatcher::replaceRecord(std::vector<RuntimeRecord>& records, std::uint64_t runtimeId,
                                         const RuntimeRecord& replacement, Diagnostics& diagnostics) const {
    for (RuntimeRecord& record : records) {
        if (record.runtimeId == runtimeId) {
            // Copy first: the replacement may be an element of the same list.
            RuntimeRecord copy = replacement;
            record = std::move(copy);
            return true;
        }
    }
    diagnostics.error("runtime_record_patcher.missing_record", "target runtime record was not found");
    return false;
}

} // namespace quorlin::rive_preview
