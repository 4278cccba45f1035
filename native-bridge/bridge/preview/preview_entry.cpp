/*
 * Turns a preview build into JSON text, whatever its outcome. The four paths are packed into a
 * request inside a callback, and previewResultJson runs that callback under a try block, so
 * standard and other exceptions both end as a failed result in the same JSON form.
 */
#include "preview/preview_entry.hpp"

#include "rive_preview/model/json_writer.hpp"
#include "rive_preview/pipeline/preview_pipeline.hpp"
#include "rive_preview/model/preview_request.hpp"

#include <exception>

namespace kelvara::bridge {

namespace {

using quorlin::rive_preview::JsonWriter;
using quorlin::rive_preview::PreviewPipeline;
using quorlin::rive_preview::PreviewRequest;
using quorlin::rive_preview::PreviewResult;

std::string failedResultJson(const std::string& message) {
    PreviewResult result;
    result.fail("rev_preview.pipeline_exception", message);
    return JsonWriter::previewResultToJson(result);
}

} // namespace

std::string previewResultJson(const std::function<PreviewResult()>& build) {
    try {
        // Writing the JSON is inside the try as well, so an exception from the writer is reported
        // like one from the build.
        return JsonWriter::previewResultToJson(build());
    } catch (const std::exception& error) {
        return failedResultJson(error.what());
    } catch (...) {
        return failedResultJson("unknown native exception");
    }
}

std::string buildRevPreviewJson(const std::string& sourcePath, const std::string& templatePath,
                                const std::string& outputPath, const std::string& resourceSourcePath) {
    // Capturing by reference is fine because the callback runs before this call returns.
    return previewResultJson([&] {
        PreviewRequest request;
        request.sourcePath = sourcePath;
        request.templatePath = templatePath;
        request.outputPath = outputPath;
        request.resourceSourcePath = resourceSourcePath;
        return PreviewPipeline().buildPreview(request);
    });
}

} // namespace kelvara::bridge
