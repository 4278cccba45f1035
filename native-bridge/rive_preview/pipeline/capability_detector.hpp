#pragma once

#include "rive_preview/model/capability.hpp"
#include "rive_preview/core/diagnostics.hpp"
#include "rive_preview/model/evidence_model.hpp"

#include <vector>

namespace quorlin::rive_preview {

// The conservative capability table of a source: only embedded images and a
// rev-like runtime stream are ever offered for writing.
class CapabilityDetector {
public:
    // Appends the info "capability_detector.complete"; cannot fail.
    std::vector<CapabilityResult> detect(const EvidenceModel& evidence, Diagnostics& diagnostics) const;
};

} // namespace quorlin::rive_preview
