#pragma once

#include "rive_preview/core/diagnostics.hpp"

#include <string>

namespace quorlin::rive_preview {

// Phase "copy-template": the safe empty runtime seed becomes the output.
class RivTemplateCopier {
public:
    bool copyTemplate(const std::string& templatePath, const std::string& outputPath,
                      Diagnostics& diagnostics) const;
};

} // namespace quorlin::rive_preview
