#pragma once

#include "rive_preview/core/diagnostics.hpp"
#include "rive_preview/core/input_file.hpp"
#include "rive_preview/model/preview_plan.hpp"

#include <cstdint>
#include <vector>

namespace quorlin::rive_preview {

// Phase "write-visuals": appends one Image record that shows the first
// embedded picture of the resource source, scaled to fit 360 x 260. The
// picture's bytes come later, from the asset writer, as image asset 0.
class StaticVisualWriter {
public:
    // Appends to `output` (the output so far) from the pictures of
    // `resource`; on failure `output` is unchanged.
    bool writeStaticVisuals(const PreviewPlan& plan, const InputFile& resource, std::vector<std::uint8_t>& output,
                              Diagnostics& diagnostics) const;
};

} // namespace quorlin::rive_preview
