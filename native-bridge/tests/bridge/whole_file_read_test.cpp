// Whole-file reads of the loads: what counts as a file that cannot be opened,
// and sizes that cannot be told.
#include "handles/whole_file_read.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

using namespace kelvara::bridge;

namespace fs = std::filesystem;

namespace {

class WholeFileRead : public testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("kelvara-read-" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string write(const std::string& name, const std::string& bytes) {
        const fs::path path = dir / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }

    fs::path dir;
};

} // namespace

TEST_F(WholeFileRead, ReadsRegularFilesWhole) {
    const std::string bytes("RIVE\x07\0\0\xff", 8);
    EXPECT_EQ(readWholeFile(write("a.riv", bytes)), std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    EXPECT_EQ(readWholeFile(write("empty.riv", "")), std::vector<std::uint8_t>());
}

TEST_F(WholeFileRead, PathsThatAreNotRegularFilesCannotBeOpened) {
    const std::string fifo = (dir / "fifo").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // A directory, a device, a FIFO (which would block on open) and a missing path.
    for (const std::string& path : {dir.string(), std::string("/dev/null"), std::string("/dev/zero"), fifo,
                                    (dir / "missing.riv").string(), std::string()})
        EXPECT_FALSE(readWholeFile(path).has_value()) << path;
}
