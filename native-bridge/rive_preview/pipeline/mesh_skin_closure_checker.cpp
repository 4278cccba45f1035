/*
 * Supplies the MeshSkin name and message texts to the shared plan-level check, which makes the
 * decision; no records are read here.
 */
#include "rive_preview/pipeline/mesh_skin_closure_checker.hpp"

#include "rive_preview/pipeline/plan_level_capability_check.hpp"

namespace quorlin::rive_preview {

bool MeshSkinClosureChecker::check(const PreviewPlan& plan, Diagnostics& diagnostics) const {
    // Filled by position: the capability name, then code and message pairs. An entry's place
    // decides when it is reported, so the order must follow the struct's fields.
    static const PlanLevelCheckTexts texts{
        "MeshSkin",
        "mesh_skin_closure_checker.write_not_allowed",
        "preview plan does not allow writing mesh/skin closure",
        "mesh_skin_closure_checker.missing_capability",
        "preview plan does not contain MeshSkin capability",
        "mesh_skin_closure_checker.unsupported_capability",
        "MeshSkin capability is not writable",
        "mesh_skin_closure_checker.plan_level_complete",
        "MeshSkin capability is writable at plan level; object closure checks require parsed runtime records",
    };
    return checkPlanLevelCapability(plan, texts, diagnostics);
}

} // namespace quorlin::rive_preview
