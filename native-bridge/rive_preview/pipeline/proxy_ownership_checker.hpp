#pragma once

#include "rive_preview/core/diagnostics.hpp"
#include "rive_preview/model/preview_plan.hpp"

namespace quorlin::rive_preview {

// Plan-level check of the proxy ownership write phase: closure checks over
// records are not available yet, so only the capability is checked.
class ProxyOwnershipChecker {
public:
    bool check(const PreviewPlan& plan, Diagnostics& diagnostics) const;
};

} // namespace quorlin::rive_preview
