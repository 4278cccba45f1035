#pragma once

#include "rive_preview/core/diagnostics.hpp"
#include "rive_preview/rev/rev_document.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace quorlin::rive_preview {

// One embedded image or vector graphic found by its signature. `size` is the
// length the resource declares and may reach past the end of the input:
// whoever copies the bytes bounds the range by the input size.
struct RevResourceBlock {
    std::uint64_t offset = 0;
    std::string kind;  // "png", "riff-webp", "riff" or "svg"
    std::uint64_t size = 0;
    bool complete = false;
    std::string detail;  // the RIFF form bytes; empty for "png" and "svg"
};

// Finds PNG, RIFF and SVG resources in raw bytes without parsing the file
// around them.
class RevResourceReader {
public:
    // Blocks in ascending offset order; blocks may overlap or nest. Never
    // fails and appends nothing to the diagnostics.
    std::vector<RevResourceBlock> scanResources(const std::vector<std::uint8_t>& bytes,
                                                Diagnostics& diagnostics) const;

    RevSection buildSection(const std::vector<RevResourceBlock>& blocks) const;
};

} // namespace quorlin::rive_preview
