/*
 * Answers questions about a plan by scanning its lists for an exact, case-sensitive name; an
 * absent name yields null or false, never a diagnostic.
 */
#include "rive_preview/model/preview_plan.hpp"

#include <algorithm>

namespace quorlin::rive_preview {

const CapabilityResult* PreviewPlan::findCapability(const std::string& name) const {
    for (const CapabilityResult& capability : capabilities) {
        if (capability.name == name) {
            return &capability;
        }
    }
    return nullptr;
}

bool PreviewPlan::canWriteCapability(const std::string& name) const {
    const CapabilityResult* capability = findCapability(name);
    // A missing capability counts as not writable; the null test must stay first.
    return capability != nullptr && capability->canWrite();
}

bool PreviewPlan::hasWritePhase(const std::string& name) const {
    return std::find(writePhases.begin(), writePhases.end(), name) != writePhases.end();
}

} // namespace quorlin::rive_preview
