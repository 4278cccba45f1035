#pragma once

#include "rive_preview/core/diagnostics.hpp"
#include "rive_preview/model/preview_plan.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace quorlin::rive_preview {

// What the picture-embedding writers start from: the file the pictures come
// from (the resource source, else the source) and the output written so far.
struct PictureWriterInputs {
    std::string resourcePath;
    std::vector<std::uint8_t> resource;
    std::vector<std::uint8_t> output;
};

// Reads both files; false (with the read error in `diagnostics`) when either fails.
bool readPictureWriterInputs(const PreviewPlan& plan, PictureWriterInputs& inputs, Diagnostics& diagnostics);

} // namespace quorlin::rive_preview
