#pragma once

// Frames of a set of corpus files drawn through the library's renderFrame at
// the reference player's five times (0, 0.25, 0.5, 1 and 2 s), 256 x 256, so
// that the Windows library's frames can be held against the Linux library's.
// A GL context must be current on the calling thread.

#include "bridge_library.hpp"
#include "minimal_jni_env.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace kelvara::test {

constexpr int kCorpusFrameSize = 256;

// The times' labels, as the reference's frame names spell them ("t0.25").
const std::vector<std::string>& corpusFrameTimes();

// The files compared, relative to the corpus folder, sorted.
std::vector<std::string> corpusFrameFiles(const std::string& corpusRivDir);

struct CorpusFrameRun {
    std::string file;                             // relative to the corpus folder
    std::vector<std::vector<std::uint8_t>> frames; // one RGBA frame per time; empty when it failed
    std::string failure;                          // why the file did not play, if it did not
};

// Plays every file: the default artboard's first animation as the load
// starts it, or its first state machine when it has no animation.
std::vector<CorpusFrameRun> playCorpusFrameRuns(const BridgeMethods& bridge, MinimalJniEnv& jni,
                                                const std::string& corpusRivDir);

// Where a run's frame is kept beside the Linux answers.
std::string corpusFramePath(const std::string& dir, const std::string& file, std::size_t time);

} // namespace kelvara::test
