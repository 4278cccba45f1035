/*
 * Loads a regular file into memory under a size limit, with one chunked loop shared by the POSIX
 * and the stream-based branch. Each branch checks the file's type first and then passes the loop a
 * small reader that returns a count, 0 at the end or a negative value. A failed load gives back no
 * bytes, just the reason and, on POSIX, the identity if it was already known.
 */
#include "rive_preview/core/whole_file_read.hpp"

#include "rive_preview/core/file_descriptor.hpp"

#include <algorithm>

#ifndef _WIN32
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#include <filesystem>
#include <fstream>
#include <system_error>
#endif

namespace quorlin::rive_preview {

namespace {

constexpr std::size_t kChunkBytes = 1 << 16;

// Appends what the source yields until it ends; tooLarge once more than
// `limit` bytes came. `readSome` returns the count read, 0 at the end and
// a negative value on failure.
template <typename ReadSome>
WholeFileFailure readUpTo(std::vector<std::uint8_t>& bytes, std::uint64_t limit, ReadSome&& readSome) {
    for (;;) {
        const std::size_t used = bytes.size();
        // Growth at least doubles the used size, so a long file of unknown length is not copied
        // again for every chunk.
        if (bytes.capacity() - used < kChunkBytes)
            bytes.reserve(std::max<std::size_t>(used + kChunkBytes, used * 2));
        bytes.resize(used + kChunkBytes);
        const long long count = readSome(bytes.data() + used, kChunkBytes);
        // Trims the chunk to what really came; a negative count is taken as 0 so that it cannot
        // wrap when cast.
        bytes.resize(used + static_cast<std::size_t>(std::max(count, 0LL)));
        if (count < 0)
            return WholeFileFailure::unreadable;
        if (count == 0)
            return WholeFileFailure::none;
        // Checked after the append, so a file of exactly limit bytes passes and the buffer may
        // exceed the limit by up to one chunk before the refusal.
        if (bytes.size() > limit)
            return WholeFileFailure::tooLarge;
    }
}

} // namespace

WholeFile readWholeFile(const std::string& path, std::uint64_t limit) {
    WholeFile file;
    // Set first, so that the early returns below report a failure rather than the default none.
    file.failure = WholeFileFailure::unreadable;
#ifndef _WIN32
    FileDescriptor opened;
    opened.fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    struct stat info {};
    if (opened.fd < 0 || ::fstat(opened.fd, &info) != 0 || !S_ISREG(info.st_mode))
        return file;
    file.identity = {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino), true};
    if (static_cast<std::uint64_t>(info.st_size) > limit) {
        file.failure = WholeFileFailure::tooLarge;
        return file;
    }
    if (info.st_size == 0)
        limit = std::min(limit, kLargestUnsizedInputBytes);
    // The told size plus one chunk, so that a file read to its end needs no regrowth.
    file.bytes.reserve(static_cast<std::size_t>(info.st_size) + kChunkBytes);
    file.failure = readUpTo(file.bytes, limit, [&](std::uint8_t* into, std::size_t room) -> long long {
        for (;;) {
            const ssize_t count = ::read(opened.fd, into, room);
            // A signal that interrupts the read before data came is no failure, so the read is
            // tried again.
            if (count >= 0 || errno != EINTR)
                return count;
        }
    });
#else
    std::error_code ec;
    const std::filesystem::path name(path);
    if (!std::filesystem::is_regular_file(name, ec))
        return file;
    std::ifstream in(name, std::ios::binary);
    if (!in.is_open())
        return file;
    file.failure = readUpTo(file.bytes, limit, [&](std::uint8_t* into, std::size_t room) -> long long {
        in.read(reinterpret_cast<char*>(into), static_cast<std::streamsize>(room));
        // A short last read sets the end and fail bits but not bad, so its bytes are still
        // counted; the next call then yields 0.
        if (in.bad())
            return -1;
        return static_cast<long long>(in.gcount());
    });
#endif
    if (!file.ok()) {
        file.bytes.clear();
        // Clearing alone would keep the capacity, which may be large after a refused file.
        file.bytes.shrink_to_fit();
    }
    return file;
}

} // namespace quorlin::rive_preview
