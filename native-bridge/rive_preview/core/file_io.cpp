#include "rive_preview/core/file_io.hpp"

#include "rive_preview/core/hash.hpp"

#include <filesystem>
#include <fstream>
#include <iterator>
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
struct Descriptor {
    int fd = -1;
    ~Descriptor() {
        if (fd >= 0)
            ::close(fd);
    }
};

// Reads a regular file only. Opened without blocking, so that a FIFO named
// as input cannot hang the caller, and checked on the open descriptor, so
// that a device such as /dev/zero is never read until memory runs out.
bool readRegularFile(const std::string& path, std::vector<std::uint8_t>& out) {
    Descriptor file;
    file.fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat info {};
    if (file.fd < 0 || ::fstat(file.fd, &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    std::vector<std::uint8_t> bytes;
    bytes.reserve(static_cast<std::size_t>(info.st_size));
    std::uint8_t chunk[16384];
    for (;;) {
        const ssize_t count = ::read(file.fd, chunk, sizeof chunk);
        if (count == 0)
            break;
        if (count < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.insert(bytes.end(), chunk, chunk + count);
    }
    out = std::move(bytes);
    return true;
}

// Creates path as a new file holding bytes. Whatever held the name before
// (a stale temporary file, or a link planted there) is unlinked, never
// written through; the new file is made exclusively and without following a
// link, so no other file can receive the bytes.
bool writeFreshFile(const std::string& path, const std::vector<std::uint8_t>& bytes, Diagnostics& diagnostics) {
    ::unlink(path.c_str());
    Descriptor file;
    file.fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (file.fd < 0) {
        diagnostics.error("file.write_failed", "failed to open output file: " + path);
        return false;
    }
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t count = ::write(file.fd, bytes.data() + written, bytes.size() - written);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0) {
            diagnostics.error("file.write_failed", "failed to write output file: " + path);
            return false;
        }
        written += static_cast<std::size_t>(count);
    }
    const int fd = file.fd;
    file.fd = -1;
    if (::close(fd) != 0) {
        diagnostics.error("file.write_failed", "failed to write output file: " + path);
        return false;
    }
    return true;
}
#else
bool readRegularFile(const std::string& path, std::vector<std::uint8_t>& out) {
    std::error_code ec;
    if (!fs::is_regular_file(fs::path(path), ec))
        return false;
    std::ifstream in(fs::path(path), std::ios::binary);
    if (!in.is_open())
        return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}
#endif

} // namespace

bool FileIo::readAllBytes(const std::string& path, std::vector<std::uint8_t>& out, Diagnostics& diagnostics) {
    if (!readRegularFile(path, out)) {
        diagnostics.error("file.read_failed", "failed to open input file: " + path);
        return false;
    }
    return true;
}

bool FileIo::writeAllBytes(const std::string& path, const std::vector<std::uint8_t>& bytes,
                           Diagnostics& diagnostics) {
    const fs::path target(path);
    const fs::path parent = target.parent_path();
    if (!parent.empty()) {
        std::error_code ec;
        fs::create_directories(parent, ec);
        if (ec) {
            diagnostics.error("file.create_parent_failed", "failed to create output directory: " + parent.string());
            return false;
        }
    }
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
    if (out.fail()) {
        diagnostics.error("file.write_failed", "failed to write output file: " + path);
        return false;
    }
    return true;
}

bool FileIo::writeAllBytesAtomic(const std::string& path, const std::vector<std::uint8_t>& bytes,
                                 Diagnostics& diagnostics) {
    const std::string tempPath = path + ".tmp";
#ifndef _WIN32
    const fs::path parent = fs::path(tempPath).parent_path();
    if (!parent.empty()) {
        std::error_code ec;
        fs::create_directories(parent, ec);
        if (ec) {
            diagnostics.error("file.create_parent_failed", "failed to create output directory: " + parent.string());
            diagnostics.error("file.atomic_write_failed", "failed to write temporary output file: " + tempPath);
            return false;
        }
    }
    const bool tempWritten = writeFreshFile(tempPath, bytes, diagnostics);
#else
    const bool tempWritten = writeAllBytes(tempPath, bytes, diagnostics);
#endif
    if (!tempWritten) {
        // A partly written temporary file must not be left beside the target
        // (anything else under that name, such as a directory, is not ours).
        std::error_code ignored;
        if (fs::is_regular_file(fs::path(tempPath), ignored)) {
            fs::remove(fs::path(tempPath), ignored);
        }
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
