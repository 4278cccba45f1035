#pragma once

#include <string>

namespace quorlin::rive_preview {

// Input of the preview road: the four paths of one request.
struct PreviewRequest {
    std::string sourcePath;         // revision file to preview
    std::string templatePath;       // runtime file the output starts from
    std::string outputPath;         // runtime file to write
    std::string resourceSourcePath; // file of the image resources; empty means the source
};

} // namespace quorlin::rive_preview
