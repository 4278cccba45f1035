#pragma once

#include "rive_preview/core/diagnostics.hpp"

#include <string>

namespace quorlin::rive_preview {

// First step of the preview road: the output path must be given and writing
// it must not replace one of the road's inputs.
class TemplateGuard {
public:
    // False after one error. Paths match when their absolute, lexically
    // normalised spellings are equal, or when both name one existing file
    // (so links and folder aliases cannot reach an input); the output's
    // temporary name "<output>.tmp" is held to the same rule. Empty inputs
    // never match.
    bool checkOutputPath(const std::string& sourcePath, const std::string& templatePath,
                         const std::string& outputPath, const std::string& resourceSourcePath,
                         Diagnostics& diagnostics) const;
};

} // namespace quorlin::rive_preview
