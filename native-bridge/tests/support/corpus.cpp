/*
 * Finds the test corpus on disk and reads its files. Both folder lookups start from sharedDir()
 * and turn a missing folder into an empty path, which corpusRivFiles() turns into an empty list.
 */
#include "support/corpus.hpp"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace kelvara::test {

fs::path sharedDir() {
    // A variable set to nothing counts as unset, so the path compiled in below is used.
    if (const char* env = std::getenv("KELVARA_SHARED_DIR"); env != nullptr && *env != '\0') {
        return fs::path(env);
    }
    return fs::path(KELVARA_SHARED_DIR);
}

namespace {
fs::path existingDir(const fs::path& p) {
    // The error_code overload reports failure as false instead of throwing.
    std::error_code ec;
    return fs::is_directory(p, ec) ? p : fs::path();
}
} // namespace

fs::path corpusRivDir() { return existingDir(sharedDir() / "corpus" / "riv"); }

fs::path corpusGoldenDir() { return existingDir(sharedDir() / "corpus" / "golden"); }

std::vector<fs::path> corpusRivFiles() {
    std::vector<fs::path> files;
    const fs::path dir = corpusRivDir();
    if (dir.empty()) {
        return files;
    }
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        if (entry.is_regular_file() && entry.path().extension() == ".riv") {
            files.push_back(entry.path());
        }
    }
    // Directory iteration has no specified order; sorting makes runs repeatable.
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<unsigned char> readFileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace kelvara::test
