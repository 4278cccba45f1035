/*
 * Moves whole files through memory and turns failures into error entries plus a false result.
 * Reads go through readWholeFile; writes either truncate the target in place or fill a temporary
 * file beside it and rename that over the target. The copy and hash helpers are built from these,
 * so a copy whose read fails never touches its destination. On POSIX the atomic write works
 * relative to an open folder descriptor, while on Windows it goes by path and reuses the plain
 * write.
 */
#include "rive_preview/core/file_io.hpp"

#include "rive_preview/core/file_descriptor.hpp"
#include "rive_preview/core/hash.hpp"

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <system_error>

#ifndef _WIN32
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace quorlin::rive_preview {

namespace fs = std::filesystem;

namespace {

#ifndef _WIN32
// Loops because write may take fewer bytes than asked: if 4 of 10 bytes go first, the next call
// starts at byte 4 and asks for 6. An empty vector makes no call and succeeds.
bool writeAll(int fd, const std::vector<std::uint8_t>& bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t count = ::write(fd, bytes.data() + written, bytes.size() - written);
        // A signal that arrived before any byte was taken; the same range is tried again.
        if (count < 0 && errno == EINTR)
            continue;
        // Zero counts as a failure too, since repeating a call that makes no progress could loop
        // forever.
        if (count <= 0)
            return false;
        written += static_cast<std::size_t>(count);
    }
    return true;
}
#endif

// A name of its own for each write, so that concurrent writers of one target
// never share a temporary file. Hidden, and short enough for any name limit.
std::string temporaryName(const std::string& targetName) {
    // Relaxed order is enough: the increment alone gives each call its own serial, and no other
    // data is published through it.
    static std::atomic<std::uint64_t> counter{0};
    // Drawn once per process, to keep apart processes whose counters both start at 0.
    static const std::uint64_t salt = [] {
        std::random_device device;
        return (static_cast<std::uint64_t>(device()) << 32) ^ device();
    }();
    const std::uint64_t serial = counter.fetch_add(1, std::memory_order_relaxed);
    // The longest suffix is 1 + 16 + 1 + 16 + 4 = 38 characters plus the terminator.
    char suffix[64];
    std::snprintf(suffix, sizeof suffix, ".%016llx.%llx.tmp",
                  static_cast<unsigned long long>(salt), static_cast<unsigned long long>(serial));
    return "." + targetName.substr(0, 96) + suffix;
}

bool createParent(const fs::path& parent, Diagnostics& diagnostics) {
    // A bare file name has no parent part and lands in the current directory.
    if (parent.empty())
        return true;
    std::error_code ec;
    fs::create_directories(parent, ec);
    // Judged by ec and not by the return value, which is also false when the directory already
    // exists.
    if (ec) {
        diagnostics.error("file.create_parent_failed", "failed to create output directory: " + parent.string());
        return false;
    }
    return true;
}

#ifndef _WIN32
// Matches by file identity rather than by path. The result points into inputs, so it must not
// outlive that vector.
const ProtectedInput* replacedInput(const FileIdentity& target, const std::vector<ProtectedInput>& inputs) {
    for (const ProtectedInput& input : inputs) {
        if (input.identity.sameAs(target))
            return &input;
    }
    return nullptr;
}
#endif

} // namespace

bool FileIo::readAllBytes(const std::string& path, std::vector<std::uint8_t>& out, Diagnostics& diagnostics) {
    WholeFile file = readWholeFile(path);
    if (!file.ok()) {
        reportReadFailure(path, file.failure, diagnostics);
        return false;
    }
    // Reached only after a good read, so a failure leaves the caller's old bytes in out.
    out = std::move(file.bytes);
    return true;
}

// Every failure other than tooLarge shares one code, and none adds no entry.
void FileIo::reportReadFailure(const std::string& path, WholeFileFailure failure, Diagnostics& diagnostics) {
    if (failure == WholeFileFailure::tooLarge) {
        diagnostics.error("file.too_large",
                          "input file exceeds " + std::to_string(kLargestInputBytes) + " bytes: " + path);
    } else if (failure != WholeFileFailure::none) {
        diagnostics.error("file.read_failed", "failed to open input file: " + path);
    }
}

bool FileIo::writeAllBytes(const std::string& path, const std::vector<std::uint8_t>& bytes,
                           Diagnostics& diagnostics) {
    const fs::path target(path);
    if (!createParent(target.parent_path(), diagnostics))
        return false;
    // An existing target is emptied as soon as it opens, so a later failure does not bring its old
    // content back.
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
    // Stream error bits stay set once raised, so this one test covers the write, the flush and the
    // close.
    if (out.fail()) {
        diagnostics.error("file.write_failed", "failed to write output file: " + path);
        return false;
    }
    return true;
}

bool FileIo::writeAllBytesAtomic(const std::string& path, const std::vector<std::uint8_t>& bytes,
                                 Diagnostics& diagnostics, const std::vector<ProtectedInput>& inputs) {
    const fs::path target(path);
    const fs::path parent = target.parent_path();
    const std::string name = target.filename().string();
    const std::string tempPath = (parent / temporaryName(name)).string();
    // Adds the general entry after the specific one already reported, and returns false so that
    // callers can return its result directly.
    const auto temporaryFailed = [&] {
        diagnostics.error("file.atomic_write_failed", "failed to write temporary output file: " + tempPath);
        return false;
    };
    if (!createParent(parent, diagnostics))
        return temporaryFailed();
    // A path ending in a slash has an empty file name, and the dot names are directories, so there
    // is no file to replace.
    if (name.empty() || name == "." || name == "..") {
        diagnostics.error("file.write_failed", "failed to open output file: " + path);
        return temporaryFailed();
    }
#ifndef _WIN32
    // Every later step works inside this one folder: a link swapped on the
    // way to it afterwards cannot move the write elsewhere.
    FileDescriptor folder;
    folder.fd = ::open(parent.empty() ? "." : parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder.fd < 0) {
        diagnostics.error("file.write_failed", "failed to open output file: " + path);
        return temporaryFailed();
    }
    const std::string tempName = fs::path(tempPath).filename().string();
    FileDescriptor temp;
    // O_EXCL makes the open fail when the name is already taken, even by a link, so an existing
    // file is never written into. The umask narrows the 0666 mode.
    temp.fd = ::openat(folder.fd, tempName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (temp.fd < 0) {
        diagnostics.error("file.write_failed", "failed to open output file: " + tempPath);
        return temporaryFailed();
    }
    const bool written = writeAll(temp.fd, bytes);
    // The close comes first in the condition so that it also runs after a failed write. release()
    // has set the holder to -1 by then, so its destructor cannot close the same number again after
    // it may have been reused.
    if (::close(temp.release()) != 0 || !written) {
        ::unlinkat(folder.fd, tempName.c_str(), 0);
        diagnostics.error("file.write_failed", "failed to write output file: " + tempPath);
        return temporaryFailed();
    }
    // Judged on the name the rename will replace, in the folder opened above.
    struct stat existing {};
    // The link itself is examined, because a rename replaces a link and not the file it points to.
    // When the stat fails, as it does for a target that does not exist yet, there is nothing to
    // compare and the write goes on.
    if (::fstatat(folder.fd, name.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0) {
        const FileIdentity identity{static_cast<std::uint64_t>(existing.st_dev),
                                    static_cast<std::uint64_t>(existing.st_ino), true};
        if (const ProtectedInput* input = replacedInput(identity, inputs)) {
            ::unlinkat(folder.fd, tempName.c_str(), 0);
            // Only the input's own error is reported here, without the general temporary-file
            // entry.
            diagnostics.error(input->code, input->message);
            return false;
        }
    }
    // Both names resolve in the same open folder, so the rename never crosses file systems and
    // replaces the target in one step.
    if (::renameat(folder.fd, tempName.c_str(), folder.fd, name.c_str()) != 0) {
        ::unlinkat(folder.fd, tempName.c_str(), 0);
        diagnostics.error("file.atomic_write_failed", "failed to rename temporary output file: " + path);
        return false;
    }
    return true;
#else
    if (!writeAllBytes(tempPath, bytes, diagnostics)) {
        std::error_code ignored;
        // The failed write may have left a partial file. The error_code overload keeps a failed
        // removal from throwing in place of the reported error.
        fs::remove(fs::path(tempPath), ignored);
        return temporaryFailed();
    }
    static_cast<void>(inputs); // no inode to judge by here; the guard's path check stands
    std::error_code ec;
    fs::rename(fs::path(tempPath), target, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(fs::path(tempPath), ignored);
        diagnostics.error("file.atomic_write_failed", "failed to rename temporary output file: " + path);
        return false;
    }
    return true;
#endif
}

bool FileIo::copyFile(const std::string& sourcePath, const std::string& destinationPath,
                      Diagnostics& diagnostics) {
    std::vector<std::uint8_t> bytes;
    if (!readAllBytes(sourcePath, bytes, diagnostics)) {
        return false;
    }
    return writeAllBytes(destinationPath, bytes, diagnostics);
}

// Passes no protected inputs, so no target is refused. The source is already whole in memory when
// the target is replaced.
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

// Hashes the bytes in memory, writes them, then reads the destination back by its path, so the
// comparison covers what the file returns and not just what was handed to the write. digest is set
// only on a match; after a mismatch the written file stays in place.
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
    if (writtenDigest != sourceDigest) {
        diagnostics.error("file.copy_hash_mismatch", "copied file hash does not match source file hash");
        return false;
    }
    digest = sourceDigest;
    return true;
}

} // namespace quorlin::rive_preview
