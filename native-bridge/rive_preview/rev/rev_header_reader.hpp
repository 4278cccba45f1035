#pragma once

#include "rive_preview/core/diagnostics.hpp"
#include "rive_preview/rev/rev_document.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace quorlin::rive_preview {

// What the header of a file says it is.
struct RevHeader {
    FileKind fileKind = FileKind::unknown;
    std::uint64_t major = 0;
    std::uint64_t minor = 0;
    std::uint64_t fileId = 0;
    std::uint64_t markerLength = 0;  // rev-like header only
    std::string marker;              // rev-like header only
    std::uint64_t bodyOffset = 0;
    std::string formatProfile;
    std::string headerBytes;  // lowercase hex of the first 32 bytes at most
    std::vector<std::string> warnings;
};

// Decides a file's kind from its header (runtime file, revision file with an
// art stream, or neither) and describes the header.
class RevHeaderReader {
public:
    // Never fails; the header reader's own errors land in the diagnostics.
    RevHeader readHeader(const std::vector<std::uint8_t>& bytes, Diagnostics& diagnostics) const;
    RevSection buildSection(const RevHeader& header) const;
};

} // namespace quorlin::rive_preview
