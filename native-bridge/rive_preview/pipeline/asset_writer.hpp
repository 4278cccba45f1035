#pragma once

#include "rive_preview/core/diagnostics.hpp"
#include "rive_preview/core/input_file.hpp"
#include "rive_preview/model/preview_plan.hpp"

#include <cstdint>
#include <vector>

namespace quorlin::rive_preview {

// Phase "write-assets": appends a backboard record, then an image asset and
// its contents for every embedded picture of the resource source. Refuses
// to append to an output that already holds some, but fewer, resources.
class AssetWriter {
public:
    // Appends to `output` (the output so far) from the pictures of
    // `resource`; on failure `output` is unchanged.
    bool writeAssets(const PreviewPlan& plan, const InputFile& resource, std::vector<std::uint8_t>& output,
                       Diagnostics& diagnostics) const;
};

} // namespace quorlin::rive_preview
