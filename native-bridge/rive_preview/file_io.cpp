/*
 * Reads, writes, copies and hashes files by holding their whole contents in memory. The copying
 * and hashing methods are built from the same read and write steps, and the first step that fails
 * ends the call. Failures are reported as false plus an entry in the caller's Diagnostics. The
 * atomic variants write a neighbouring temporary file and rename it, while the plain ones truncate
 * the target directly.
 */
#include "rive_preview/file_io.hpp"

#include "rive_preview/hash.hpp"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace quorlin::rive_preview {

namespace fs = std::filesystem;

// Replaces whatever out held; when the open fails or the path is a directory, out stays untouched.
bool FileIo::readAllBytes(const std::string& path, std::vector<std::uint8_t>& out, Diagnostics& diagnostics) {
    std::ifstream in(fs::path(path), std::ios::binary);
    // A directory opens on some platforms but has no bytes to give.
    std::error_code ec;
    if (!in.is_open() || fs::is_directory(fs::path(path), ec)) {
        diagnostics.error("file.read_failed", "failed to open input file: " + path);
        return false;
    }
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

bool FileIo::writeAllBytes(const std::string& path, const std::vector<std::uint8_t>& bytes,
                           Diagnostics& diagnostics) {
    const fs::path target(path);
    const fs::path parent = target.parent_path();
    // A bare file name has an empty parent, and there is then no directory to create.
    if (!parent.empty()) {
        std::error_code ec;
        fs::create_directories(parent, ec);
        // The error code is tested rather than the return value, because create_directories also
        // returns false when the directory already exists.
        if (ec) {
            diagnostics.error("file.create_parent_failed", "failed to create output directory: " + parent.string());
            return false;
        }
    }
    // Truncation happens at the open, so the old contents are gone even if the write below fails.
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    if (!out.is_open()) {
        diagnostics.error("file.write_failed", "failed to open output file: " + path);
        return false;
    }
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A full disk may only show when the buffer is pushed out, so flush and
    // close before judging the write.
    out.flush();
    out.close();
    // The stream's error bits stay set once raised, so this one test covers the write, the flush
    // and the close.
    if (out.fail()) {
        diagnostics.error("file.write_failed", "failed to write output file: " + path);
        return false;
    }
    return true;
}

bool FileIo::writeAllBytesAtomic(const std::string& path, const std::vector<std::uint8_t>& bytes,
                                 Diagnostics& diagnostics) {
    // Appending to the path keeps the temporary file in the target's directory, where the rename
    // need not move data between file systems.
    const std::string tempPath = path + ".tmp";
    if (!writeAllBytes(tempPath, bytes, diagnostics)) {
        // A partly written temporary file must not be left beside the target
        // (anything else under that name, such as a directory, is not ours).
        std::error_code ignored;
        if (fs::is_regular_file(fs::path(tempPath), ignored)) {
            fs::remove(fs::path(tempPath), ignored);
        }
        // Follows the more specific entry from writeAllBytes, so a failed write leaves two
        // diagnostics.
        diagnostics.error("file.atomic_write_failed", "failed to write temporary output file: " + tempPath);
        return false;
    }
    // Rename over the target without removing it first: the replace is atomic,
    // so the old target stays whole until the new one is in place.
    std::error_code ec;
    fs::rename(fs::path(tempPath), fs::path(path), ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(fs::path(tempPath), ignored);
        diagnostics.error("file.atomic_write_failed", "failed to rename temporary output file: " + path);
        return false;
    }
    return true;
}

// The source is read in full before the destination is opened, so a failed read leaves the
// destination as it was, and copying a file onto itself does not lose its contents to the
// truncation.
bool FileIo::copyFile(const std::string& sourcePath, const std::string& destinationPath,
                      Diagnostics& diagnostics) {
    std::vector<std::uint8_t> bytes;
    if (!readAllBytes(sourcePath, bytes, diagnostics)) {
        return false;
    }
    return writeAllBytes(destinationPath, bytes, diagnostics);
}

bool FileIo::copyFileAtomic(const std::string& sourcePath, const std::string& destinationPath,
                            Diagnostics& diagnostics) {
    std::vector<std::uint8_t> bytes;
    if (!readAllBytes(sourcePath, bytes, diagnostics)) {
        return false;
    }
    return writeAllBytesAtomic(destinationPath, bytes, diagnostics);
}

bool FileIo::sha256OfFile(const std::string& path, std::string& out, Diagnostics& diagnostics) {
    std::vector<std::uint8_t> bytes;
    if (!readAllBytes(path, bytes, diagnostics)) {
        return false;
    }
    out = Hash::sha256(bytes);
    return true;
}

// Hashes the bytes in memory, writes them, then reads the destination back through sha256OfFile,
// so the comparison covers what the file gives back and not just the buffer.
bool FileIo::copyFileAndVerifyHash(const std::string& sourcePath, const std::string& destinationPath,
                                   std::string& digest, Diagnostics& diagnostics) {
    std::vector<std::uint8_t> bytes;
    if (!readAllBytes(sourcePath, bytes, diagnostics)) {
        return false;
    }
    const std::string sourceDigest = Hash::sha256(bytes);
    if (!writeAllBytes(destinationPath, bytes, diagnostics)) {
        return false;
    }
    std::string writtenDigest;
    if (!sha256OfFile(destinationPath, writtenDigest, diagnostics)) {
        return false;
    }
    // On a mismatch the written file stays in place; the caller decides what to do with it.
    if (writtenDigest != sourceDigest) {
        diagnostics.error("file.copy_hash_mismatch", "copied file hash does not match source file hash");
        return false;
    }
    // Set just on success, so digest keeps its earlier value after a failure.
    digest = sourceDigest;
    return true;
}

} // namespace quorlin::rive_preview
