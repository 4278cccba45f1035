#pragma once

#include "rive_preview/core/diagnostics.hpp"
#include "rive_preview/core/input_file.hpp"
#include "rive_preview/model/evidence_model.hpp"
#include "rive_preview/model/preview_plan.hpp"

#include <string>

namespace quorlin::rive_preview {

// Decides, before anything is written, what the preview will consist of:
// capabilities, ordered write phases, classification and the write switch.
class PreviewPlanner {
public:
    // Cannot fail: any error in the list at the end of planning (earlier ones
    // included) leaves a complete plan whose allowWrite is false. `resource`
    // is the resource source as read (the source when none is named); it is
    // looked at only when the evidence shows no embedded picture.
    PreviewPlan createPlan(const EvidenceModel& evidence, const std::string& templatePath,
                           const std::string& outputPath, const std::string& resourceSourcePath,
                           const InputFile& resource, Diagnostics& diagnostics) const;
};

} // namespace quorlin::rive_preview
