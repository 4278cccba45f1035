#pragma once

#include "rive_preview/core/diagnostics.hpp"
#include "rive_preview/runtime_stream/runtime_record.hpp"

#include <vector>

namespace quorlin::rive_preview {

// Basic payload check of a parsed record stream: no property may have an
// empty raw payload.
class RivReferenceChecker {
public:
    bool check(const std::vector<RuntimeRecord>& records, Diagnostics& diagnostics) const;
};

} // namespace quorlin::rive_preview
