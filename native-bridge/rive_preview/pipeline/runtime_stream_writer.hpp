#pragma once

#include "rive_preview/core/diagnostics.hpp"
#include "rive_preview/model/preview_plan.hpp"

namespace quorlin::rive_preview {

// Phase "write-runtime-stream": puts a Rive runtime header with a property
// table of contents in front of the unchanged body of a rev-like ART source,
// and writes it only when the runtime imports the result.
class RuntimeStreamWriter {
public:
    bool writeRuntimeStream(const PreviewPlan& plan, Diagnostics& diagnostics) const;
};

} // namespace quorlin::rive_preview
