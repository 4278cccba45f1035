/*
 * Supplies the ProxyOwnership wording and leaves the decision to the shared plan-level check, so a
 * true result says nothing about the records themselves.
 */
#include "rive_preview/pipeline/proxy_ownership_checker.hpp"

#include "rive_preview/pipeline/plan_level_capability_check.hpp"

namespace quorlin::rive_preview {

bool ProxyOwnershipChecker::check(const PreviewPlan& plan, Diagnostics& diagnostics) const {
    // Filled by position: the capability name, then code and message pairs in the member order of
    // PlanLevelCheckTexts. Swapping two strings would still compile.
    static const PlanLevelCheckTexts texts{
        "ProxyOwnership",
        "proxy_ownership_checker.write_not_allowed",
        "preview plan does not allow writing proxy ownership",
        "proxy_ownership_checker.missing_capability",
        "preview plan does not contain ProxyOwnership capability",
        "proxy_ownership_checker.unsupported_capability",
        "ProxyOwnership capability is not writable",
        "proxy_ownership_checker.plan_level_complete",
        "ProxyOwnership capability is writable at plan level; ownership record checks require parsed runtime "
        "records",
    };
    return checkPlanLevelCapability(plan, texts, diagnostics);
}

} // namespace quorlin::rive_preview
