/*
 * Builds capability results in three consistent forms and decides from status and fallback whether
 * a preview may be written.
 */
#include "rive_preview/model/capability.hpp"

namespace quorlin::rive_preview {

CapabilityResult CapabilityResult::supported(std::string name, EvidenceLevel level) {
    CapabilityResult result;
    result.name = std::move(name);
    result.status = CapabilityStatus::supported;
    result.evidenceLevel = level;
    result.fallback = FallbackMode::none;
    return result;
}

CapabilityResult CapabilityResult::partial(std::string name, EvidenceLevel level, FallbackMode fallback,
                                           std::string reason) {
    CapabilityResult result;
    result.name = std::move(name);
    result.status = CapabilityStatus::partial;
    result.evidenceLevel = level;
    result.fallback = fallback;
    result.reasons.push_back(std::move(reason));
    return result;
}

// Sets neither status, evidence level nor fallback: the member defaults already say unsupported,
// probeOnly and noPreview, so changing those defaults changes this result.
CapabilityResult CapabilityResult::unsupported(std::string name, std::string reason) {
    CapabilityResult result;
    result.name = std::move(name);
    result.reasons.push_back(std::move(reason));
    return result;
}

bool CapabilityResult::canWrite() const {
    switch (status) {
        case CapabilityStatus::supported:
            return true;
        case CapabilityStatus::partial:
            // A partial capability still permits writing as long as its fallback leaves some
            // preview to show.
            return fallback != FallbackMode::noPreview;
        default:
            return false;
    }
}

} // namespace quorlin::rive_preview
