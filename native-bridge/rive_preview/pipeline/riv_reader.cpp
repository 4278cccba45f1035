/*
 * Returns a model with only path and kind set, leaving its other fields at their defaults, and
 * records one warning.
 */
#include "rive_preview/pipeline/riv_reader.hpp"

namespace quorlin::rive_preview {

EvidenceModel RivReader::readEvidence(const std::string& path, Diagnostics& diagnostics) const {
    diagnostics.warning("riv_reader.not_implemented", "riv evidence reader is not implemented yet");
    EvidenceModel model;
    model.sourcePath = path;
    model.fileKind = FileKind::riv;
    return model;
}

} // namespace quorlin::rive_preview
