#pragma once

#include "rive_preview/model/preview_result.hpp"

#include <functional>
#include <string>

namespace kelvara::bridge {

// Builds a previewable .riv from a .rev file and returns the outcome as JSON;
// every failure, exceptions included, is a JSON result with ok false.
std::string buildRevPreviewJson(const std::string& sourcePath, const std::string& templatePath,
                                const std::string& outputPath, const std::string& resourceSourcePath);

// The JSON text of the result `build` returns; an exception it raises becomes
// a failed result with the one error "rev_preview.pipeline_exception".
std::string previewResultJson(const std::function<quorlin::rive_preview::PreviewResult()>& build);

} // namespace kelvara::bridge
