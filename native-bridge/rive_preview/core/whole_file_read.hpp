#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quorlin::rive_preview {

// The largest file any load or read of the library takes whole.
constexpr std::uint64_t kLargestInputBytes = 256ull * 1024 * 1024;
// Files that report size 0 but still yield bytes (such as those under /proc,
// some of which never end) are read up to this much and then refused.
constexpr std::uint64_t kLargestUnsizedInputBytes = 1024ull * 1024;

// Device and inode of a file as it was opened; compared to keep a write from
// replacing a file that was read.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    bool known = false;

    bool sameAs(const FileIdentity& other) const {
        return known && other.known && device == other.device && inode == other.inode;
    }
};

enum class WholeFileFailure {
    none,
    unreadable, // missing, not a regular file, or failed while read
    tooLarge,
};

struct WholeFile {
    std::vector<std::uint8_t> bytes;
    FileIdentity identity;
    WholeFileFailure failure = WholeFileFailure::none;

    bool ok() const { return failure == WholeFileFailure::none; }
};

// Reads a regular file whole, at most `limit` bytes. Opened without blocking
// and checked on the open descriptor, so a FIFO cannot hang the caller and a
// device is never read; the path's bytes are used as given.
WholeFile readWholeFile(const std::string& path, std::uint64_t limit = kLargestInputBytes);

} // namespace quorlin::rive_preview
