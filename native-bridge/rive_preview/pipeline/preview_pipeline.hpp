#pragma once

#include "rive_preview/model/preview_request.hpp"
#include "rive_preview/model/preview_result.hpp"

namespace quorlin::rive_preview {

// The whole preview road: output-path guard, evidence, plan, probe-only
// writers, validation and the phase-driven writer, then the reclassification
// of a failed runtime-stream plan. Raises nothing of its own; exceptions of
// the standard library (allocation, conversion) pass to the caller.
class PreviewPipeline {
public:
    PreviewResult buildPreview(const PreviewRequest& request) const;
};

} // namespace quorlin::rive_preview
