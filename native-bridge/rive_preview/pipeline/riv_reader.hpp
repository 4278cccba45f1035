#pragma once

#include "rive_preview/core/diagnostics.hpp"
#include "rive_preview/model/evidence_model.hpp"

#include <string>

namespace quorlin::rive_preview {

// Evidence from .riv files; not built yet, so it only says so.
class RivReader {
public:
    // Warns "riv_reader.not_implemented" and returns a model of kind riv
    // holding only the path; the file is not opened.
    EvidenceModel readEvidence(const std::string& path, Diagnostics& diagnostics) const;
};

} // namespace quorlin::rive_preview
