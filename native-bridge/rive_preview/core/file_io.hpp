#pragma once

#include "rive_preview/core/diagnostics.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace quorlin::rive_preview {

// Whole-file input and output. Paths are byte strings used as given; every
// failure is an error entry in the caller's Diagnostics and a false result.
class FileIo {
public:
    // Regular files only: a directory, device or FIFO fails as unreadable.
    static bool readAllBytes(const std::string& path, std::vector<std::uint8_t>& out, Diagnostics& diagnostics);
    // Creates missing parent directories.
    static bool writeAllBytes(const std::string& path, const std::vector<std::uint8_t>& bytes,
                              Diagnostics& diagnostics);
    // Writes `<path>.tmp` as a new file (whatever held that name is unlinked,
    // never written through) and renames it over the target; on failure the old
    // target is left as it was and the temporary file is removed.
    static bool writeAllBytesAtomic(const std::string& path, const std::vector<std::uint8_t>& bytes,
                                    Diagnostics& diagnostics);
    static bool copyFile(const std::string& sourcePath, const std::string& destinationPath,
                         Diagnostics& diagnostics);
    static bool copyFileAtomic(const std::string& sourcePath, const std::string& destinationPath,
                               Diagnostics& diagnostics);
    static bool sha256OfFile(const std::string& path, std::string& out, Diagnostics& diagnostics);
    static bool copyFileAndVerifyHash(const std::string& sourcePath, const std::string& destinationPath,
                                      std::string& digest, Diagnostics& diagnostics);
};

} // namespace quorlin::rive_preview
