// Frames of the corpus drawn by the Cairo renderer against the reference
// player's t = 0 frames. Files known to differ are listed, with the reason,
// in render_corpus_known_differences.tsv; every other file must match.
#include "render_helpers.hpp"
#include "support/corpus.hpp"
#include "support/known_differences.hpp"

#include "rive/animation/linear_animation.hpp"
#include "rive/artboard_instance.hpp"
#include "rive/file.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <map>
#include <sstream>

namespace {

// Each corpus file that has a reference image is posed at its start, drawn at the same size and
// reduced to the share of pixels that differ. The loop records an outcome per file, empty for a
// match and a reason otherwise, and doesn't fail on a mismatch itself. After the loop the outcomes
// are held against the list of known differences, which decides the test. The misses are kept only
// for the printed summary.
constexpr int kSize = 256;
// A pixel differs when a channel is off by more than this (edges and
// gradients are rasterised differently).
constexpr int kChannelTolerance = 48;
// A frame matches when at most this share of its pixels differ.
constexpr double kMaxDifferingShare = 0.02;

// Both buffers must be RGBA and of equal size, which the caller checks first; the loop is bounded
// by our buffer alone, and an empty one would divide by zero.
double differingShare(const std::vector<uint8_t>& ours, const rive::DecodedImage& golden) {
    size_t differing = 0;
    for (size_t i = 0; i + 3 < ours.size(); i += 4) {
        int diff = 0;
        // The channel furthest off decides, and alpha is left out. A red of 148 against 100 still
        // agrees, 149 does not.
        for (int c = 0; c < 3; ++c) {
            diff = std::max(diff, std::abs(static_cast<int>(ours[i + c]) - static_cast<int>(golden.rgba[i + c])));
        }
        if (diff > kChannelTolerance) {
            ++differing;
        }
    }
    return static_cast<double>(differing) / (ours.size() / 4);
}

TEST(RenderCorpus, FirstFramesMatchReferenceWithinTolerance) {
    KELVARA_REQUIRE_CORPUS();
    size_t compared = 0;
    size_t matched = 0;
    std::vector<std::pair<double, std::string>> misses;
    std::map<std::string, std::string> outcomes;
    for (const auto& riv : kelvara::test::corpusRivFiles()) {
        auto relative = std::filesystem::relative(riv, kelvara::test::corpusRivDir());
        // The reference sits in the same subfolder under the file's stem: unit/a.riv is compared
        // with unit/a.t0.00.png.
        auto goldenPath =
            kelvara::test::corpusGoldenDir() / relative.parent_path() / (relative.stem().string() + ".t0.00.png");
        if (!std::filesystem::exists(goldenPath)) {
            continue;
        }
        auto goldenBytes = kelvara::test::readFileBytes(goldenPath);
        rive::DecodedImage golden;
        ASSERT_TRUE(rive::decodeImageBytes(rive::Span<const uint8_t>(goldenBytes.data(), goldenBytes.size()), golden));
        ASSERT_EQ(golden.width, kSize);

        auto context = kelvara::test::makeCapturingContext();
        auto bytes = kelvara::test::readFileBytes(riv);
        auto file = rive::File::import(rive::Span<const uint8_t>(bytes.data(), bytes.size()), context.get());
        std::unique_ptr<rive::ArtboardInstance> artboard = file != nullptr ? file->artboardDefault() : nullptr;
        // Counted before the artboard is checked, so a file that fails to import lowers the
        // matched share instead of dropping out of it.
        ++compared;
        if (artboard == nullptr) {
            // A share of 1 puts files without an artboard at the end of the sorted list, with the
            // worst misses.
            misses.emplace_back(1.0, relative.string() + " (no artboard)");
            outcomes[relative.generic_string()] = "no artboard";
            continue;
        }
        kelvara::test::poseAtStart(*artboard);
        auto pixels = kelvara::test::renderArtboard(*context, *artboard, kSize, kSize);
        // Also catches a reference that isn't square, as only its width was asserted. The failure
        // is raised here because no outcome is recorded for such a file.
        if (pixels.size() != golden.rgba.size()) {
            ADD_FAILURE() << relative.string() << ": the frame failed to draw";
            continue;
        }
        double share = differingShare(pixels, golden);
        // Of 256 * 256 = 65536 pixels, up to 1310 may differ.
        if (share <= kMaxDifferingShare) {
            ++matched;
            outcomes[relative.generic_string()] = "";
        } else {
            misses.emplace_back(share, relative.string());
            std::ostringstream why;
            // Cuts to one decimal without rounding: a share of 0.0537 becomes 53 and then 5.3%.
            why << static_cast<int>(share * 1000) / 10.0 << "% of pixels differ";
            outcomes[relative.generic_string()] = why.str();
        }
    }
    // Pairs sort by share first, so the nearest misses are printed at the top.
    std::sort(misses.begin(), misses.end());
    std::cout << "frame within tolerance in " << matched << " of " << compared << " files\n";
    for (const auto& [share, name] : misses) {
        std::cout << "  differs: " << name << " (" << static_cast<int>(share * 1000) / 10.0 << "% of pixels)\n";
    }
    RecordProperty("frames_matched", static_cast<int>(matched));
    RecordProperty("frames_compared", static_cast<int>(compared));
    // Ends the test before the list is consulted when no reference image was found, so an empty
    // run can't pass.
    ASSERT_GT(compared, 0u);
    kelvara::test::expectKnownDifferences(
        std::filesystem::path(KELVARA_RUNTIME_TEST_DIR) / "render_corpus_known_differences.tsv", "t0", outcomes);
}

} // namespace
