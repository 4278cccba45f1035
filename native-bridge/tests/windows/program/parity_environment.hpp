#pragma once

// Where the parity run's inputs are, as the Linux build's tests hand them over.

#include <cstdlib>
#include <string>

namespace kelvara::test {

inline std::string environmentText(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// The DLL under test.
inline std::string dllPath() { return environmentText("KELVARA_WINDOWS_DLL"); }
// The Linux library's answers (see linux_parity_writer).
inline std::string linuxParityDir() { return environmentText("KELVARA_LINUX_PARITY_DIR"); }
inline std::string parityScratchDir() { return environmentText("KELVARA_PARITY_SCRATCH_DIR"); }
inline std::string parityCorpusDir() { return environmentText("KELVARA_PARITY_CORPUS_DIR"); }

} // namespace kelvara::test
