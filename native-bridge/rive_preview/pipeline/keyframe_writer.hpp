#pragma once

#include "rive_preview/core/diagnostics.hpp"
#include "rive_preview/core/input_file.hpp"

namespace quorlin::rive_preview {

// Animation writing is not enabled: counts the source's animation records
// and reports them in one warning. Writes nothing.
class KeyframeWriter {
public:
    // Always false.
    bool writeKeyframes(const InputFile& source, Diagnostics& diagnostics) const;
};

} // namespace quorlin::rive_preview
