#pragma once

#include "rive_preview/core/diagnostics.hpp"
#include "rive_preview/core/whole_file_read.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace quorlin::rive_preview {

// A file that a write must not replace, and the error it reports if it would.
struct ProtectedInput {
    FileIdentity identity;
    std::string code;
    std::string message;
};

// Whole-file input and output. Paths are byte strings used as given; every
// failure is an error entry in the caller's Diagnostics and a false result.
class FileIo {
public:
    // Regular files only, of at most kLargestInputBytes: a directory, device
    // or FIFO fails as unreadable, a larger file as "file.too_large".
    static bool readAllBytes(const std::string& path, std::vector<std::uint8_t>& out, Diagnostics& diagnostics);
    // The error a failed readWholeFile of path stands for.
    static void reportReadFailure(const std::string& path, WholeFileFailure failure, Diagnostics& diagnostics);
    // Creates missing parent directories.
    static bool writeAllBytes(const std::string& path, const std::vector<std::uint8_t>& bytes,
                              Diagnostics& diagnostics);
    // Writes a new file of a unique name beside the target, inside the
    // target's folder opened once, and renames it over the target. Readers and
    // concurrent writers see the old target or a whole new one; on failure the
    // old target is left as it was and the temporary file is removed. The
    // target is refused (with the input's error) when the name about to be
    // replaced is one of `inputs`, judged in the opened folder.
    static bool writeAllBytesAtomic(const std::string& path, const std::vector<std::uint8_t>& bytes,
                                    Diagnostics& diagnostics, const std::vector<ProtectedInput>& inputs = {});
    static bool copyFile(const std::string& sourcePath, const std::string& destinationPath,
                         Diagnostics& diagnostics);
    static bool copyFileAtomic(const std::string& sourcePath, const std::string& destinationPath,
                               Diagnostics& diagnostics);
    static bool sha256OfFile(const std::string& path, std::string& out, Diagnostics& diagnostics);
    static bool copyFileAndVerifyHash(const std::string& sourcePath, const std::string& destinationPath,
                                      std::string& digest, Diagnostics& diagnostics);
};

} // namespace quorlin::rive_preview
