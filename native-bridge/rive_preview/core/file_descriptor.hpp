#pragma once

#ifndef _WIN32
#include <unistd.h>

namespace quorlin::rive_preview {

// An open file descriptor of the POSIX build, closed when it goes.
struct FileDescriptor {
    int fd = -1;

    FileDescriptor() = default;
    explicit FileDescriptor(int opened) : fd(opened) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (fd >= 0)
            ::close(fd);
    }

    // Hands the descriptor over, so that its close can be judged.
    int release() {
        const int opened = fd;
        fd = -1;
        return opened;
    }
};

} // namespace quorlin::rive_preview
#endif
