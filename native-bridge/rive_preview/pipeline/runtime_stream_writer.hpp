#pragma once

#include "rive_preview/core/diagnostics.hpp"
#include "rive_preview/core/input_file.hpp"

#include <cstdint>
#include <vector>

namespace quorlin::rive_preview {

// Phase "write-runtime-stream": puts a Rive runtime header with a property
// table of contents in front of the unchanged body of a rev-like ART source,
// and keeps it only when the runtime imports the result.
class RuntimeStreamWriter {
public:
    // True when `output` was replaced by the wrapped stream; else it is unchanged.
    bool writeRuntimeStream(const InputFile& source, std::vector<std::uint8_t>& output,
                            Diagnostics& diagnostics) const;
};

} // namespace quorlin::rive_preview
