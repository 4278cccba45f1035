/*
 * Holds the verdict on one capability as plain data that stays open to change after the factories
 * fill it.
 */
#pragma once

#include "rive_preview/model/preview_types.hpp"

#include <string>
#include <vector>

namespace quorlin::rive_preview {

// One named capability of a preview plan and the fallback it needs.
struct CapabilityResult {
    std::string name;
    // The defaults are the most cautious verdict, so a result built without a factory refuses
    // writing.
    CapabilityStatus status = CapabilityStatus::unsupported;
    EvidenceLevel evidenceLevel = EvidenceLevel::probeOnly;
    FallbackMode fallback = FallbackMode::noPreview;
    std::vector<std::string> dependencies;
    std::vector<std::string> reasons;

    static CapabilityResult supported(std::string name, EvidenceLevel level);
    static CapabilityResult partial(std::string name, EvidenceLevel level, FallbackMode fallback, std::string reason);
    static CapabilityResult unsupported(std::string name, std::string reason);

    bool canWrite() const;
    // Looks at the fallback alone, so an unsupported result, whose default is noPreview, also
    // counts as requiring one.
    bool requiresFallback() const { return fallback != FallbackMode::none; }
    void addDependency(std::string dependency) { dependencies.push_back(std::move(dependency)); }
    void addReason(std::string reason) { reasons.push_back(std::move(reason)); }
};

} // namespace quorlin::rive_preview
