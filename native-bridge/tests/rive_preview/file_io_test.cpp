/*
 * Exercises reading, writing, copying and hashing against a real temporary folder. Each operation
 * returns a bool and logs a coded entry when it fails, and a failed read leaves the caller's
 * output argument as it was. Atomic writes fill a temporary file beside the target and then rename
 * it over the target, so the old target survives a failure in either step. Several tests provoke
 * such failures through the operating system, with limits, links and special files.
 */
#include "rive_preview/core/file_io.hpp"

#include "rive_preview/core/hash.hpp"
#include "support/diagnostic_codes.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include <csignal>
#include <iterator>

#include <sys/resource.h>
#include <sys/stat.h>

using namespace quorlin::rive_preview;
using kelvara::test::codesOf;
namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Gives each test a folder of its own, so it can plant files and count directory entries without
// meeting leftovers from another test.
class FileIoTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device rd;
        // create_directories accepts a folder that already exists, so a name clash would go
        // unnoticed. Two random numbers make one unlikely between parallel runs.
        dir = fs::temp_directory_path() / ("file_io_test_" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(dir);
    }
    void TearDown() override {
        // The error_code overload keeps a failed cleanup from throwing out of TearDown.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    std::string path(const std::string& relative) const { return (dir / relative).string(); }

    // Uses a plain stream and not FileIo, so the starting state does not depend on the code under
    // test. The parent folder must already exist.
    static void put(const std::string& p, const std::string& text) {
        std::ofstream out(p, std::ios::binary);
        out << text;
    }

    // A failed read also gives an empty vector here, so the EXPECT is what tells it apart from an
    // empty file.
    static Bytes contents(const std::string& p) {
        Bytes bytes;
        Diagnostics d;
        EXPECT_TRUE(FileIo::readAllBytes(p, bytes, d));
        return bytes;
    }

    fs::path dir;
};

// Holds bytes that text handling could change or stop at: zero, newline, carriage return and 0x1A.
const Bytes kPayload{0x00, 0x01, 0xFF, '\n', '\r', 0x1A, 'x'};

} // namespace

TEST_F(FileIoTest, ReadMissingFileLeavesOutUntouched) {
    // Filled beforehand to show that the vector is not cleared before the file is opened.
    Bytes out{1, 2, 3};
    Diagnostics d;
    const std::string missing = path("missing.bin");
    EXPECT_FALSE(FileIo::readAllBytes(missing, out, d));
    EXPECT_EQ(out, (Bytes{1, 2, 3}));
    ASSERT_EQ(d.entries().size(), 1u);
    EXPECT_EQ(d.entries()[0].code, "file.read_failed");
    EXPECT_EQ(d.entries()[0].message, "failed to open input file: " + missing);
}

TEST_F(FileIoTest, ReadingADirectoryIsAFailure) {
    Bytes out{7};
    Diagnostics d;
    // On Linux a directory can be opened for reading, so a successful open alone does not prove
    // there is a file to read.
    EXPECT_FALSE(FileIo::readAllBytes(dir.string(), out, d));
    EXPECT_EQ(out, (Bytes{7}));
    EXPECT_EQ(codesOf(d), (std::vector<std::string>{"file.read_failed"}));
}

TEST_F(FileIoTest, WriteCreatesParentsAndRoundTripsBinary) {
    Diagnostics d;
    const std::string target = path("a/b/c.bin");
    ASSERT_TRUE(FileIo::writeAllBytes(target, kPayload, d));
    EXPECT_TRUE(fs::is_directory(dir / "a" / "b"));
    EXPECT_EQ(contents(target), kPayload);
    // An existing file is truncated, and an empty vector gives an empty file.
    ASSERT_TRUE(FileIo::writeAllBytes(target, {}, d));
    EXPECT_TRUE(contents(target).empty());
    EXPECT_TRUE(d.entries().empty());
}

TEST_F(FileIoTest, ParentThatIsAFileFails) {
    put(path("plain"), "x");
    Diagnostics d;
    // "plain" is a regular file, so no folder can be made below it. The single entry shows that
    // the write stops there and does not go on to open the file.
    EXPECT_FALSE(FileIo::writeAllBytes(path("plain/sub/out.bin"), kPayload, d));
    ASSERT_EQ(d.entries().size(), 1u);
    EXPECT_EQ(d.entries()[0].code, "file.create_parent_failed");
    EXPECT_EQ(d.entries()[0].message, "failed to create output directory: " + path("plain/sub"));
}

TEST_F(FileIoTest, OpenFailureIsAWriteFailure) {
    // A directory sits at the target path itself. Its parent exists, so the directory step passes
    // and the open fails.
    fs::create_directories(dir / "taken");
    Diagnostics d;
    EXPECT_FALSE(FileIo::writeAllBytes(path("taken"), kPayload, d));
    ASSERT_EQ(d.entries().size(), 1u);
    EXPECT_EQ(d.entries()[0].code, "file.write_failed");
    EXPECT_EQ(d.entries()[0].message, "failed to open output file: " + path("taken"));
}

TEST_F(FileIoTest, AtomicWriteReplacesTargetAndLeavesNoTemporary) {
    const std::string target = path("out/a.riv");
    Diagnostics d;
    ASSERT_TRUE(FileIo::writeAllBytesAtomic(target, {1, 2, 3}, d));
    // The second write meets an existing target and must replace it.
    ASSERT_TRUE(FileIo::writeAllBytesAtomic(target, kPayload, d));
    EXPECT_EQ(contents(target), kPayload);
    EXPECT_FALSE(fs::exists(target + ".tmp"));
    EXPECT_TRUE(d.entries().empty());
}

// The old target must survive a temporary file that cannot be written (here
// a file-size limit of two bytes makes the write fail), and nothing of the
// attempt stays in the folder.
TEST_F(FileIoTest, AtomicWriteKeepsOldTargetWhenTemporaryFails) {
    const std::string target = path("a.riv");
    put(target, "old");
    Diagnostics d;
    {
        // Exceeding the size limit raises SIGXFSZ, which by default ends the process. Ignoring it
        // turns the overrun into a failed write that can be reported.
        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit previous {};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
        struct rlimit small = previous;
        // Lowers the soft limit alone, since an unprivileged process may raise that again up to
        // the hard limit. The payload has 7 bytes, so the write cannot finish.
        small.rlim_cur = 2;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
        EXPECT_FALSE(FileIo::writeAllBytesAtomic(target, kPayload, d));
        ::setrlimit(RLIMIT_FSIZE, &previous);
        // Limit and handler belong to the whole process, so both go back before anything else
        // writes files.
        std::signal(SIGXFSZ, previousHandler);
    }
    // The inner write logs its failure first, then the atomic write adds its own entry.
    EXPECT_EQ(codesOf(d), (std::vector<std::string>{"file.write_failed", "file.atomic_write_failed"}));
    // rfind with position 0 is a starts-with test. The rest of the temporary name differs from
    // write to write, so it is not compared.
    EXPECT_EQ(d.entries()[1].message.rfind("failed to write temporary output file: " + path(".a.riv."), 0), 0u);
    EXPECT_EQ(contents(target), (Bytes{'o', 'l', 'd'}));
    // The one entry left is the target; a leftover temporary file under any name would raise the
    // count.
    EXPECT_EQ(std::distance(fs::directory_iterator(fs::path(target).parent_path()), fs::directory_iterator()), 1);
}

// A failed rename removes the temporary file and leaves the target alone.
// An empty directory as target makes the rename fail; removing the target
// first, as a non-atomic replace would, makes it succeed.
TEST_F(FileIoTest, AtomicWriteFailedRenameRemovesTemporaryAndKeepsTarget) {
    const std::string target = path("target");
    fs::create_directories(target);
    Diagnostics d;
    EXPECT_FALSE(FileIo::writeAllBytesAtomic(target, kPayload, d));
    // A single entry: the temporary file was written without trouble and the rename is what
    // failed.
    ASSERT_EQ(codesOf(d), (std::vector<std::string>{"file.atomic_write_failed"}));
    EXPECT_EQ(d.entries()[0].message, "failed to rename temporary output file: " + target);
    EXPECT_TRUE(fs::is_directory(target));
    EXPECT_FALSE(fs::exists(target + ".tmp"));
}

// A link planted at the old shared temporary name is never written through:
// the file it reaches keeps its bytes and the target ends as a plain file.
TEST_F(FileIoTest, AtomicWriteNeverWritesThroughAPlantedTemporaryName) {
    // The label names the trace and the files of a case; plant prepares the temporary name before
    // the write. Lambdas without captures convert to this plain function pointer.
    struct Case {
        const char* label;
        void (*plant)(const fs::path& victim, const fs::path& temp);
    };
    // Both kinds of link lead to the victim's data. The stale file ignores the victim and shows
    // that a leftover at that name does not block the write.
    const Case cases[] = {
        {"symbolic link", [](const fs::path& victim, const fs::path& temp) { fs::create_symlink(victim, temp); }},
        {"hard link", [](const fs::path& victim, const fs::path& temp) { fs::create_hard_link(victim, temp); }},
        {"stale file", [](const fs::path&, const fs::path& temp) { put(temp.string(), "stale"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string victim = path(std::string("victim_") + c.label);
        const std::string target = path(std::string("out_") + c.label + ".riv");
        put(victim, "precious");
        c.plant(victim, target + ".tmp");
        Diagnostics d;
        ASSERT_TRUE(FileIo::writeAllBytesAtomic(target, kPayload, d));
        EXPECT_EQ(contents(victim), (Bytes{'p', 'r', 'e', 'c', 'i', 'o', 'u', 's'}));
        // Reading the target would follow a link and still find the payload, so the link check is
        // needed as well.
        EXPECT_FALSE(fs::is_symlink(target));
        EXPECT_EQ(contents(target), kPayload);
        // Each write makes a temporary name of its own: the planted one is not touched.
        EXPECT_TRUE(fs::exists(fs::symlink_status(target + ".tmp")));
    }
}

// Devices and FIFOs are not files to read: /dev/zero would be read until
// memory runs out and a FIFO without a writer would block for ever.
TEST_F(FileIoTest, OnlyRegularFilesAreRead) {
    const std::string fifo = path("pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // /dev/null would read as an empty file without error, so refusing it shows that the file type
    // decides and not the content.
    for (const std::string& special : {std::string("/dev/zero"), fifo, std::string("/dev/null")}) {
        SCOPED_TRACE(special);
        Bytes out{9};
        Diagnostics d;
        EXPECT_FALSE(FileIo::readAllBytes(special, out, d));
        EXPECT_EQ(out, Bytes{9});
        EXPECT_EQ(codesOf(d), (std::vector<std::string>{"file.read_failed"}));
    }
}

TEST_F(FileIoTest, CopiesAndHashes) {
    const std::string source = path("src.bin");
    Diagnostics d;
    ASSERT_TRUE(FileIo::writeAllBytes(source, kPayload, d));
    ASSERT_TRUE(FileIo::copyFile(source, path("copy/plain.bin"), d));
    ASSERT_TRUE(FileIo::copyFileAtomic(source, path("copy/atomic.bin"), d));
    EXPECT_EQ(contents(path("copy/plain.bin")), kPayload);
    EXPECT_EQ(contents(path("copy/atomic.bin")), kPayload);

    std::string digest;
    ASSERT_TRUE(FileIo::sha256OfFile(source, digest, d));
    // The file hash must match the in-memory hash of the same bytes, letter case included.
    EXPECT_EQ(digest, Hash::sha256(kPayload));

    // Preset so that the success case proves the digest is replaced; the next test proves the
    // opposite for failures.
    std::string verified = "unchanged";
    ASSERT_TRUE(FileIo::copyFileAndVerifyHash(source, path("copy/verified.bin"), verified, d));
    EXPECT_EQ(verified, digest);
    EXPECT_EQ(contents(path("copy/verified.bin")), kPayload);
    EXPECT_TRUE(d.entries().empty());
}

TEST_F(FileIoTest, CopyFromMissingSourceTouchesNothing) {
    const std::string missing = path("missing");
    const std::string destination = path("dest/x.bin");
    std::string digest = "unchanged";
    Diagnostics d;
    EXPECT_FALSE(FileIo::copyFile(missing, destination, d));
    EXPECT_FALSE(FileIo::copyFileAtomic(missing, destination, d));
    EXPECT_FALSE(FileIo::sha256OfFile(missing, digest, d));
    EXPECT_FALSE(FileIo::copyFileAndVerifyHash(missing, destination, digest, d));
    EXPECT_EQ(digest, "unchanged");
    // Even the parent folder is missing, so the source is read before anything is created for the
    // destination.
    EXPECT_FALSE(fs::exists(dir / "dest"));
    // Four calls give four errors: the copy and hash functions add no entry of their own on top of
    // the read failure.
    EXPECT_EQ(d.count(DiagnosticSeverity::error), 4u);
    for (const auto& entry : d.entries()) {
        EXPECT_EQ(entry.code, "file.read_failed");
    }
}
