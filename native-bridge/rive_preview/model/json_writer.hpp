#pragma once

#include "rive_preview/core/diagnostics.hpp"
#include "rive_preview/model/preview_plan.hpp"
#include "rive_preview/model/preview_result.hpp"

#include <string>

namespace quorlin::rive_preview {

// Compact JSON (no whitespace, no trailing newline) of the preview model.
class JsonWriter {
public:
    static std::string diagnosticsToJson(const Diagnostics& diagnostics);
    static std::string previewResultToJson(const PreviewResult& result);
    static std::string previewPlanToJson(const PreviewPlan& plan);
};

} // namespace quorlin::rive_preview
