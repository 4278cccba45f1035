#pragma once

#include "rive_preview/core/diagnostics.hpp"

#include <string>

namespace quorlin::rive_preview {

// Outcome of the preview road; its field order is the key order of its JSON.
struct PreviewResult {
    bool ok = false;
    std::string outputPath;
    std::string rawfilePath;
    std::string reportPath;
    std::string classificationCode;
    std::string classificationStatus;
    std::string classificationReason;
    std::string outputSha256;
    std::string rawfileSha256;
    Diagnostics diagnostics;

    void fail(std::string code, std::string message);
    // ok becomes true only when the diagnostics hold no error.
    void succeed(std::string outputPath);
    // Never turns ok from false to true.
    void mergeDiagnostics(const Diagnostics& other);
};

} // namespace quorlin::rive_preview
