#pragma once

#include "rive_preview/model/preview_plan.hpp"
#include "rive_preview/pipeline/preview_inputs.hpp"
#include "rive_preview/model/preview_result.hpp"

namespace quorlin::rive_preview {

// Writes the output .riv by running the plan's write phases in a fixed
// order over one buffer: the runtime stream first; when it is absent or
// fails, the template copy followed by the static visual and the image
// assets. A failed later phase keeps the output of the phase before it. The
// finished buffer is written once, atomically, and hashed as it is.
class RivWriter {
public:
    // Sets ok, outputPath, outputSha256 and diagnostics only.
    PreviewResult write(const PreviewPlan& plan, const PreviewInputs& inputs) const;
    // Reads the plan's inputs first, each once.
    PreviewResult write(const PreviewPlan& plan) const;
};

} // namespace quorlin::rive_preview
