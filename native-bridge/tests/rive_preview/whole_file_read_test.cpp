// The library's one whole-file reader: regular files only, at most the
// largest input size, and a read that ends for files that report no size.
#include "rive_preview/core/file_io.hpp"
#include "rive_preview/core/whole_file_read.hpp"

#include "preview_fixture.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace quorlin::rive_preview;
using kelvara::test::Bytes;
using kelvara::test::ScratchDir;

TEST(WholeFileRead, ReadsRegularFilesWholeWithTheirIdentity) {
    const ScratchDir scratch;
    const Bytes bytes(200000, 0x5A); // several read chunks
    const std::string path = scratch.write("a.bin", bytes);
    const WholeFile file = readWholeFile(path);
    ASSERT_TRUE(file.ok());
    EXPECT_EQ(file.bytes, bytes);
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_TRUE(file.identity.sameAs({static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino), true}));
    EXPECT_TRUE(readWholeFile(scratch.write("empty.bin", {})).ok());
}

TEST(WholeFileRead, TheLimitIsTheLargestSizeTaken) {
    const ScratchDir scratch;
    const std::string path = scratch.write("a.bin", Bytes(1000, 1));
    EXPECT_TRUE(readWholeFile(path, 1000).ok());
    const WholeFile over = readWholeFile(path, 999);
    EXPECT_EQ(over.failure, WholeFileFailure::tooLarge);
    EXPECT_TRUE(over.bytes.empty());

    Diagnostics d;
    Bytes out{7};
    EXPECT_TRUE(FileIo::readAllBytes(path, out, d));
    FileIo::reportReadFailure(path, WholeFileFailure::tooLarge, d);
    ASSERT_EQ(d.entries().size(), 1u);
    EXPECT_EQ(d.entries()[0].code, "file.too_large");
    EXPECT_EQ(d.entries()[0].message, "input file exceeds 268435456 bytes: " + path);
}

// /proc files pass as regular files of size 0: a small one is read whole, and
// one that never ends (the page map of the whole address space) is refused
// once the limit for unsized files is passed instead of read for ever.
TEST(WholeFileRead, FilesThatReportNoSizeStillEnd) {
    const WholeFile status = readWholeFile("/proc/self/status");
    ASSERT_TRUE(status.ok());
    EXPECT_FALSE(status.bytes.empty());
    EXPECT_EQ(readWholeFile("/proc/self/pagemap", 4096).failure, WholeFileFailure::tooLarge);
    EXPECT_EQ(readWholeFile("/proc/self/pagemap").failure, WholeFileFailure::tooLarge);
}

TEST(WholeFileRead, OnlyRegularFilesAreRead) {
    const ScratchDir scratch;
    const std::string fifo = scratch.path("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {scratch.dir().string(), std::string("/dev/null"), std::string("/dev/zero"), fifo,
                                    scratch.path("missing"), std::string()}) {
        const WholeFile file = readWholeFile(path);
        EXPECT_EQ(file.failure, WholeFileFailure::unreadable) << path;
        EXPECT_TRUE(file.bytes.empty()) << path;
    }
}
