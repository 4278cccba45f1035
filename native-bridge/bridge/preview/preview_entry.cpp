#include "preview/preview_entry.hpp"

#include "jni/jni_support.hpp"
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
        return JsonWriter::previewResultToJson(build());
    } catch (const std::exception& error) {
        return failedResultJson(error.what());
    } catch (...) {
        return failedResultJson("unknown native exception");
    }
}

jstring buildRevPreviewJson(JNIEnv* env, jstring sourcePath, jstring templatePath, jstring outputPath,
                            jstring resourceSourcePath) {
    const std::string text = previewResultJson([&] {
        PreviewRequest request;
        request.sourcePath = toStdString(env, sourcePath);
        request.templatePath = toStdString(env, templatePath);
        request.outputPath = toStdString(env, outputPath);
        request.resourceSourcePath = toStdString(env, resourceSourcePath);
        return PreviewPipeline().buildPreview(request);
    });
    return newJavaString(env, text);
}

} // namespace kelvara::bridge
