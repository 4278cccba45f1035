#pragma once

#include "rive_preview/core/diagnostics.hpp"
#include "rive_preview/core/input_file.hpp"

namespace quorlin::rive_preview {

// Mesh and skin writing is not enabled: counts the source's mesh, vertex,
// skin, tendon and weight records and reports them in one warning.
class MeshSkinWriter {
public:
    // Always false.
    bool writeMeshSkinClosure(const InputFile& source, Diagnostics& diagnostics) const;
};

} // namespace quorlin::rive_preview
