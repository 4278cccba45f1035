/*
 * Ties ok to the collected diagnostics, so that an error recorded earlier outlasts a later call to
 * succeed.
 */
#include "rive_preview/model/preview_result.hpp"

namespace quorlin::rive_preview {

void PreviewResult::fail(std::string code, std::string message) {
    ok = false;
    diagnostics.error(std::move(code), std::move(message));
}

void PreviewResult::succeed(std::string path) {
    // The path is stored even when earlier errors keep ok false.
    outputPath = std::move(path);
    ok = diagnostics.ok();
}

void PreviewResult::mergeDiagnostics(const Diagnostics& other) {
    diagnostics.merge(other);
    ok = ok && diagnostics.ok();
}

} // namespace quorlin::rive_preview
