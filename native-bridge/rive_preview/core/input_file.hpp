#pragma once

#include "rive_preview/core/diagnostics.hpp"
#include "rive_preview/core/whole_file_read.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace quorlin::rive_preview {

// One input of a preview or an inspection, read once: its path, its bytes
// (or why they could not be read) and the identity of the file that was read.
struct InputFile {
    std::string path;
    WholeFile file;

    static InputFile read(const std::string& path);

    const std::vector<std::uint8_t>& bytes() const { return file.bytes; }
    // True when the file was read; otherwise reports its read error, as each
    // stage that needs the file does at its own step.
    bool require(Diagnostics& diagnostics) const;
};

} // namespace quorlin::rive_preview
