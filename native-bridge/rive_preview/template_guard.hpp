#pragma once

#include "rive_preview/diagnostics.hpp"

#include <string>

namespace quorlin::rive_preview {

// First step of the preview road: the output path must be given and writing
// it must not replace one of the road's inputs.
class TemplateGuard {
public:
    // False after one error. Paths are compared after making them absolute
    // and folding "." and ".." steps lexically; empty inputs never match.
    bool checkOutputPath(const std::string& sourcePath, const std::string& templatePath,
                         const std::string& outputPath, const std::string& resourceSourcePath,
                         Diagnostics& diagnostics) const;
};

} // namespace quorlin::rive_preview
