#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace kelvara::test {

// The shared folder beside the project (KELVARA_SHARED_DIR overrides it).
std::filesystem::path sharedDir();

// Folder of real .riv files, or an empty path when it is absent.
std::filesystem::path corpusRivDir();

// Folder of the reference player's metadata and frames, or empty when absent.
std::filesystem::path corpusGoldenDir();

// Every .riv file below corpusRivDir(), sorted; empty when the folder is absent.
std::vector<std::filesystem::path> corpusRivFiles();

std::vector<unsigned char> readFileBytes(const std::filesystem::path& path);

} // namespace kelvara::test

// Skips the current test when the corpus is not beside the project.
#define KELVARA_REQUIRE_CORPUS()                                                  \
    do {                                                                          \
        if (::kelvara::test::corpusRivDir().empty()) {                            \
            GTEST_SKIP() << "corpus folder not found under "                      \
                         << ::kelvara::test::sharedDir().string()                 \
                         << " (set KELVARA_SHARED_DIR): skipping corpus checks"; \
        }                                                                         \
    } while (0)
