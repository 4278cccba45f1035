// The corpus files that set text, drawn at the reference player's five
// times with its first animation (else its first state machine) and compared
// with its frames by the strict frame measure.
#include "render_helpers.hpp"
#include "support/corpus.hpp"

#include "rive/file.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>

namespace {

// Plays each corpus file tagged as text on one artboard and compares its pixels with stored
// reference images. The manifest supplies the file names, and each file is imported once and
// stepped through the times in order, so a frame builds on the state left by the one before it.
// Each rendered frame is scored against the golden PNG for the same file and time. All files are
// reported on standard output, but a mismatch fails the test only for the files named in the
// expected set.
constexpr int kSize = 256;
constexpr int kChannelTolerance = 48;
// These two arrays run in parallel: the text forms part of a golden file's name, the number drives
// playback. Keep them in the same ascending order, since each step is the difference from the
// previous time, and change the loop bound of 5 with them.
const char* const kTimes[] = {"0.00", "0.25", "0.50", "1.00", "2.00"};
const float kSeconds[] = {0.0f, 0.25f, 0.5f, 1.0f, 2.0f};

// The strict measure: a pixel is off when a channel differs by more than the
// tolerance; a frame matches when the off pixels stay within 0.1% of the
// frame plus 10% of the reference's pixels that differ from its background
// (its most frequent colour).
bool frameMatches(const std::vector<uint8_t>& ours, const rive::DecodedImage& golden, size_t& off) {
    std::map<uint32_t, size_t> histogram;
    for (size_t i = 0; i + 3 < golden.rgba.size(); i += 4) {
        uint32_t colour = 0;
        for (int c = 0; c < 4; ++c) {
            // Packs the four channels into one key, so only pixels equal in every channel share a
            // histogram bucket.
            colour = (colour << 8) | golden.rgba[i + c];
        }
        ++histogram[colour];
    }
    size_t background = 0;
    for (const auto& [colour, count] : histogram) {
        background = std::max(background, count);
    }
    const size_t pixels = golden.rgba.size() / 4;
    off = 0;
    // Indexes the golden with our own offsets, so both buffers must have the same size; the caller
    // checks that before calling.
    for (size_t i = 0; i + 3 < ours.size(); i += 4) {
        int diff = 0;
        for (int c = 0; c < 4; ++c) {
            diff = std::max(diff, std::abs(static_cast<int>(ours[i + c]) - static_cast<int>(golden.rgba[i + c])));
        }
        // The worst channel decides: a difference of 48 still passes, 49 counts the pixel as off.
        off += diff > kChannelTolerance ? 1 : 0;
    }
    // For 65536 pixels with 60000 of background, the limit is 65.5 + 553.6, so 619 off pixels pass
    // and 620 fail.
    return static_cast<double>(off) <= 0.001 * static_cast<double>(pixels) + 0.1 * static_cast<double>(pixels - background);
}

std::vector<std::string> textFiles() {
    std::vector<std::string> files;
    std::ifstream manifest(kelvara::test::sharedDir() / "corpus" / "MANIFEST.tsv");
    std::string line;
    // A manifest that cannot be opened ends this loop at once and gives an empty list, which the
    // test's first assertion catches.
    while (std::getline(manifest, line)) {
        std::istringstream fields(line);
        std::string file, bytes, format, objects, features;
        std::getline(fields, file, '\t');
        std::getline(fields, bytes, '\t');
        std::getline(fields, format, '\t');
        std::getline(fields, objects, '\t');
        std::getline(fields, features, '\t');
        // Padding both sides with spaces matches the whole word only, also at either end of the
        // list: "text fill" matches, "textured" does not.
        if ((" " + features + " ").find(" text ") != std::string::npos) {
            files.push_back(file);
        }
    }
    return files;
}

TEST(TextCorpusFrames, TextFilesMatchReferenceAtAllFiveTimes) {
    KELVARA_REQUIRE_CORPUS();
    // Files whose every frame matches today; the others need layout or
    // nested artboards drawn as the reference does.
    const std::set<std::string> expected = {
        "unit/double_line.riv", "unit/ellipsis.riv", "unit/hosted_font_file.riv", "unit/new_text.riv",
        "unit/text_stroke_test.riv",
    };
    const std::vector<std::string> files = textFiles();
    ASSERT_FALSE(files.empty()) << "MANIFEST.tsv lists no text files";
    size_t matchingFiles = 0;
    for (const std::string& name : files) {
        const auto riv = kelvara::test::corpusRivDir() / name;
        // Drops the four characters of ".riv" but keeps the folder, so "unit/new_text.riv" gives
        // "unit/new_text".
        const std::string stem = name.substr(0, name.size() - 4);
        auto context = kelvara::test::makeCapturingContext();
        auto bytes = kelvara::test::readFileBytes(riv);
        auto file = rive::File::import(rive::Span<const uint8_t>(bytes.data(), bytes.size()), context.get());
        ASSERT_NE(file, nullptr) << name;
        auto artboard = file->artboardDefault();
        ASSERT_NE(artboard, nullptr) << name;
        auto animation = artboard->animationAt(0);
        auto machine = animation == nullptr ? artboard->stateMachineAt(0) : nullptr;
        bool all = true;
        std::string report;
        float previous = 0.0f;
        for (size_t t = 0; t < 5; ++t) {
            // The steps come out as 0, 0.25, 0.25, 0.5 and 1 second.
            const float dt = kSeconds[t] - previous;
            previous = kSeconds[t];
            if (animation != nullptr) {
                // Order matters: the animation moves its own time, then writes its values at full
                // mix, and only then does the artboard update from them.
                animation->advance(dt);
                animation->apply(1.0f);
                artboard->advance(dt);
            } else if (machine != nullptr) {
                machine->advanceAndApply(dt);
            } else {
                artboard->advance(dt);
            }
            auto pixels = kelvara::test::renderArtboard(*context, *artboard, kSize, kSize);
            auto goldenBytes =
                kelvara::test::readFileBytes(kelvara::test::corpusGoldenDir() / (stem + ".t" + kTimes[t] + ".png"));
            rive::DecodedImage golden;
            ASSERT_TRUE(rive::decodeImageBytes(rive::Span<const uint8_t>(goldenBytes.data(), goldenBytes.size()), golden));
            size_t off = 0;
            // The size check must come first, as it guards the indexing in frameMatches. When
            // sizes differ, off stays 0, so a report of ":off=0" means a size mismatch.
            const bool match = pixels.size() == golden.rgba.size() && frameMatches(pixels, golden, off);
            all = all && match;
            // Dumps every frame, matching or not, as raw pixels with no header; a reader must know
            // the 256 by 256 size.
            if (const char* dump = std::getenv("TEXT_DUMP_DIR")) {
                std::string flat = stem;
                // Folder separators become underscores so that all dumps land directly in the one
                // directory.
                std::replace(flat.begin(), flat.end(), '/', '_');
                std::ofstream(std::string(dump) + "/" + flat + ".t" + kTimes[t] + ".rgba", std::ios::binary)
                    .write(reinterpret_cast<const char*>(pixels.data()), static_cast<std::streamsize>(pixels.size()));
            }
            report += " t" + std::string(kTimes[t]) + (match ? ":ok" : ":off=" + std::to_string(off));
        }
        std::cout << name << report << "\n";
        matchingFiles += all ? 1 : 0;
        if (expected.count(name) != 0) {
            EXPECT_TRUE(all) << name << report;
        }
    }
    std::cout << "text files matching at all five times: " << matchingFiles << " of " << files.size() << "\n";
}

} // namespace
