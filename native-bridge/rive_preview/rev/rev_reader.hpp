#pragma once

#include "rive_preview/core/diagnostics.hpp"
#include "rive_preview/core/input_file.hpp"
#include "rive_preview/model/evidence_model.hpp"
#include "rive_preview/rev/rev_document.hpp"

#include <string>

namespace quorlin::rive_preview {

// Reads a revision file by pattern search: runs the header, resource, string,
// focus-region and semantic readers over the file's bytes in a fixed order.
class RevReader {
public:
    // A file that cannot be read gives a document without sections and the
    // file reader's error in the diagnostics.
    RevDocument readDocument(const std::string& path, Diagnostics& diagnostics) const;
    RevDocument readDocument(const InputFile& input, Diagnostics& diagnostics) const;

    // The document condensed into the preview's evidence: animation-like
    // names and embedded resources.
    EvidenceModel readEvidence(const std::string& path, Diagnostics& diagnostics) const;
    EvidenceModel readEvidence(const InputFile& input, Diagnostics& diagnostics) const;
};

} // namespace quorlin::rive_preview
