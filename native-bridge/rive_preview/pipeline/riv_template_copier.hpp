#pragma once

#include "rive_preview/core/diagnostics.hpp"
#include "rive_preview/core/input_file.hpp"

#include <cstdint>
#include <vector>

namespace quorlin::rive_preview {

// Phase "copy-template": the safe empty runtime seed becomes the output.
class RivTemplateCopier {
public:
    // False, with the template's read error, when it could not be read.
    bool copyTemplate(const InputFile& templateFile, std::vector<std::uint8_t>& output,
                      Diagnostics& diagnostics) const;
};

} // namespace quorlin::rive_preview
