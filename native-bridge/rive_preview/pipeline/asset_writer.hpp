#pragma once

#include "rive_preview/core/diagnostics.hpp"
#include "rive_preview/model/preview_plan.hpp"

namespace quorlin::rive_preview {

// Phase "write-assets": appends a backboard record, then an image asset and
// its contents for every embedded picture of the resource source. Refuses
// to append to an output that already holds some, but fewer, resources.
class AssetWriter {
public:
    bool writeAssets(const PreviewPlan& plan, Diagnostics& diagnostics) const;
};

} // namespace quorlin::rive_preview
