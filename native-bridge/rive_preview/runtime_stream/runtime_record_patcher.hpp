#pragma once

#include "rive_preview/core/diagnostics.hpp"
#include "rive_preview/runtime_stream/runtime_record.hpp"

#include <cstdint>
#include <vector>

namespace quorlin::rive_preview {

class RuntimeRecordPatcher {
public:
    // Overwrites the first record with that runtime id (every field, the id
    // included). Records outside artboards all have id 0, so 0 matches the
    // first of them.
    bool replaceRecord(std::vector<RuntimeRecord>& records, std::uint64_t runtimeId,
                       const RuntimeRecord& replacement, Diagnostics& diagnostics) const;
};

} // namespace quorlin::rive_preview
