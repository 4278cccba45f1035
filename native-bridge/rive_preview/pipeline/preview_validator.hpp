#pragma once

#include "rive_preview/core/diagnostics.hpp"
#include "rive_preview/model/preview_plan.hpp"

namespace quorlin::rive_preview {

struct ValidationReport {
    bool ok = false; // true when diagnostics hold no error
    Diagnostics diagnostics;
};

// Last check of a finished plan before anything is written; reads no file.
// Every check runs, so one report can carry several errors.
class PreviewValidator {
public:
    ValidationReport validateBeforeRender(const PreviewPlan& plan) const;
};

} // namespace quorlin::rive_preview
