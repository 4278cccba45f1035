/*
 * Runs three gates in order, write switch, capability present, capability writable; the first that
 * fails adds its one error and ends the check.
 */
#include "rive_preview/pipeline/plan_level_capability_check.hpp"

namespace quorlin::rive_preview {

bool checkPlanLevelCapability(const PreviewPlan& plan, const PlanLevelCheckTexts& texts, Diagnostics& diagnostics) {
    if (!plan.allowWrite) {
        diagnostics.error(texts.writeNotAllowedCode, texts.writeNotAllowedMessage);
        return false;
    }
    const CapabilityResult* capability = plan.findCapability(texts.capability);
    if (capability == nullptr) {
        diagnostics.error(texts.missingCode, texts.missingMessage);
        return false;
    }
    if (!capability->canWrite()) {
        diagnostics.error(texts.unsupportedCode, texts.unsupportedMessage);
        return false;
    }
    // The result below covers the whole list, so an error added before this call also makes it
    // false.
    diagnostics.info(texts.completeCode, texts.completeMessage);
    return diagnostics.ok();
}

} // namespace quorlin::rive_preview
