// The DLL's frames, drawn by the GL renderer over a WGL context, held against
// the Linux library's frames of the same calls with the corpus frame measure.
#include "common/bridge_library.hpp"
#include "common/corpus_frame_runs.hpp"
#include "common/decoded_images.hpp"
#include "parity_environment.hpp"
#include "support/frame_compare.hpp"
#include "wgl_context.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <cstdio>
#include <map>
#include <optional>
#include <string>

namespace {

using namespace kelvara::test;

// Files whose Windows frames differ from the Linux ones, and why. A listed
// file that starts to match fails the test too, so the list stays true.
const std::map<std::string, std::string>& expectedDifferences() {
    // Built once on the first call and shared after that, so the iterators taken from separate
    // calls in the test belong to the same map. Keys must equal run.file exactly.
    static const std::map<std::string, std::string> differences = {
        {"unit/text_stroke_test.riv",
         "variable font at another weight: wine's DirectWrite makes no variation instances, the default one draws"},
        {"wild/DaniDev94__rive-animation-base-project__face-2.riv",
         "WebP pictures: wine's imaging component has no WebP codec, so the pictures the face is drawn from are "
         "missing"},
    };
    return differences;
}

// The reference player's frame of a file, for the figure the test prints.
bool matchesReference(const std::string& file, std::size_t time, const std::vector<std::uint8_t>& frame) {
    // The references lie in a golden folder beside the corpus folder, under the same relative
    // path. Only the last extension is swapped: unit/ball_test.riv at a time named T becomes
    // golden/unit/ball_test.T.png.
    const std::filesystem::path golden =
        std::filesystem::path(parityCorpusDir()).parent_path() / "golden" /
        std::filesystem::path(file).replace_extension("." + corpusFrameTimes().at(time) + ".png");
    const std::optional<ReferenceFrame> reference = readReferenceFrame(golden);
    // A reference that can't be read counts as no match. This lowers the printed figure but fails
    // nothing.
    return reference && compareFrame(frame, reference->rgba).matches();
}

TEST(WindowsFrames, MatchTheLinuxFramesExceptWhereListed) {
    ASSERT_FALSE(dllPath().empty() || linuxParityDir().empty())
        << "run through the Linux build's ctest, which hands over the DLL and the Linux frames";
    if (parityCorpusDir().empty())
        GTEST_SKIP() << "corpus folder not found";
    const BridgeLibrary library = loadBridgeLibrary(dllPath());
    ASSERT_TRUE(library.missing.empty()) << library.missing;
    // Must be current before the runs are played, because the DLL's GL renderer draws into the
    // calling thread's context.
    WglContext wgl;
    ASSERT_TRUE(wgl.current());
    MinimalJniEnv jni;
    const std::string linuxFrames = linuxParityDir() + "/frames";
    const std::string windowsFrames = linuxParityDir() + "/windows-frames";
    // Clears an earlier run's output, so the folder holds only files that differ this time.
    std::filesystem::remove_all(windowsFrames);

    std::size_t matchingLinux = 0;
    std::size_t matchingReference = 0;
    const std::vector<CorpusFrameRun> runs = playCorpusFrameRuns(library.methods, jni, parityCorpusDir());
    for (const CorpusFrameRun& run : runs) {
        SCOPED_TRACE(run.file);
        // An empty text means the file matches. A failed run starts with its failure as the
        // difference and skips the frame loop, so it also can't count as a reference match.
        std::string difference = run.failure;
        bool referenceMatch = run.failure.empty();
        for (std::size_t time = 0; time < run.frames.size() && run.failure.empty(); ++time) {
            const std::vector<std::uint8_t> fromLinux = readWholeFile(corpusFramePath(linuxFrames, run.file, time));
            const FrameVerdict verdict = compareFrame(run.frames[time], fromLinux);
            // Tested before the verdict so that an absent Linux frame gets its own message. Only
            // the first difference is kept, but the loop goes on because the reference match needs
            // the remaining times.
            if (fromLinux.empty() && difference.empty()) {
                difference = corpusFrameTimes()[time] + ": the Linux library drew no frame";
            } else if (!verdict.matches() && difference.empty()) {
                difference = corpusFrameTimes()[time] + ": " + std::to_string(verdict.offPixels) +
                             " pixels off, " + std::to_string(verdict.allowedOff) + " allowed";
            }
            // One miss settles the whole file, and the short circuit then spares reading its later
            // reference images.
            referenceMatch = referenceMatch && matchesReference(run.file, time, run.frames[time]);
        }
        matchingReference += referenceMatch ? 1 : 0;
        if (difference.empty()) {
            ++matchingLinux;
        } else {
            // Kept for a look by hand.
            std::filesystem::create_directories(windowsFrames);
            // Writes all the frames the run produced, including the times that matched.
            for (std::size_t time = 0; time < run.frames.size(); ++time)
                writeWholeFile(corpusFramePath(windowsFrames, run.file, time), run.frames[time]);
        }
        // EXPECT rather than ASSERT lets the remaining files be checked and the totals printed
        // after a mismatch.
        const auto listed = expectedDifferences().find(run.file);
        if (listed == expectedDifferences().end())
            EXPECT_EQ(difference, "") << "differs from the Linux frame";
        else
            EXPECT_NE(difference, "") << "now matches the Linux frames: remove it from the list (" << listed->second
                                      << ")";
    }
    std::printf("%zu of %zu files match the Linux frames at all five times; %zu match the reference's\n",
                matchingLinux, runs.size(), matchingReference);
}

} // namespace
