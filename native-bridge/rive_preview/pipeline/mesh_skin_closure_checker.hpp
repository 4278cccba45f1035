#pragma once

#include "rive_preview/core/diagnostics.hpp"
#include "rive_preview/model/preview_plan.hpp"

namespace quorlin::rive_preview {

// Plan-level check of the mesh/skin closure write phase: closure checks over
// records are not available yet, so only the capability is checked.
class MeshSkinClosureChecker {
public:
    bool check(const PreviewPlan& plan, Diagnostics& diagnostics) const;
};

} // namespace quorlin::rive_preview
