#pragma once

// Replays the reference player's schedules on a corpus file and draws every
// frame at 256 x 256 with the CPU renderer (or the GL renderer, on a current
// GL context), so that the frames can be held against the reference's.


#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace kelvara::test {

enum class CorpusRun {
    main,         // first animation (else first state machine), runtime calls
    stateMachine, // first state machine, nothing bound, runtime calls
    viewModel,    // setStateMachine through the bridge: default instance bound
    viewModelSet, // the same, with every property set after the t = 0.5 frame
    pointer,      // the same, with the reference's pointer calls in between
    // The three bridge runs with the machine started, set and hit straight,
    // without the bridge's 0 s settle after setStateMachine, a setter or a
    // hit (as the reference's runs drove it).
    viewModelUnsettled,
    viewModelSetUnsettled,
    pointerUnsettled,
};

const char* corpusRunName(CorpusRun run);

enum class CorpusRenderer { cpu, gl };

// The side of every frame drawn.
constexpr int kCorpusFrameSize = 256;

struct RunFrame {
    std::filesystem::path reference; // the reference player's PNG
    std::vector<std::uint8_t> rgba;  // ours; empty when the frame failed
    // With the CPU renderer and alsoRedrawn: the same frame drawn whole on a
    // context of its own, where the one above redraws only what changed.
    std::vector<std::uint8_t> redrawn;
};

struct RunFrames {
    // Empty when the reference has no such run for the file.
    std::vector<RunFrame> frames;
    // Why the run could not be played (import failed, ...); empty otherwise.
    std::string failure;
};

// riv is a file below corpusRivDir(). alsoRedrawn draws every frame a second
// time on a fresh context, for the byte-for-byte check of kept frames.
RunFrames playCorpusRun(const std::filesystem::path& riv, CorpusRun run,
                        CorpusRenderer renderer = CorpusRenderer::cpu, bool alsoRedrawn = false);

} // namespace kelvara::test
