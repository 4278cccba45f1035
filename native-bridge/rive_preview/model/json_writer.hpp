#pragma once

#include "rive_preview/core/diagnostics.hpp"
#include "rive_preview/model/preview_plan.hpp"
#include "rive_preview/model/preview_result.hpp"

#include <string>

namespace quorlin::rive_preview {

// A text as the inside of a JSON string: quote, backslash, tab, newline and
// carriage return as their short escapes, other control characters (U+0000
// given as the byte 00 or as C0 80 too) as \u00XX; well-formed UTF-8 and
// modified UTF-8 pass as modified UTF-8, and every other byte becomes U+FFFD.
std::string escapeJson(const std::string& text);

// Compact JSON (no whitespace, no trailing newline) of the preview model.
class JsonWriter {
public:
    static std::string diagnosticsToJson(const Diagnostics& diagnostics);
    static std::string previewResultToJson(const PreviewResult& result);
    static std::string previewPlanToJson(const PreviewPlan& plan);
};

} // namespace quorlin::rive_preview
