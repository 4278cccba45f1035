// The corpus files that set text, drawn at the reference player's five
// times with its first animation (else its first state machine) and compared
// with its frames by the strict frame measure.
#include "render_helpers.hpp"
#include "support/corpus.hpp"
#include "support/frame_compare.hpp"

#include "rive/file.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>

namespace {

constexpr int kSize = 256;
const char* const kTimes[] = {"0.00", "0.25", "0.50", "1.00", "2.00"};
const float kSeconds[] = {0.0f, 0.25f, 0.5f, 1.0f, 2.0f};

std::vector<std::string> textFiles() {
    std::vector<std::string> files;
    std::ifstream manifest(kelvara::test::sharedDir() / "corpus" / "MANIFEST.tsv");
    std::string line;
    while (std::getline(manifest, line)) {
        std::istringstream fields(line);
        std::string file, bytes, format, objects, features;
        std::getline(fields, file, '\t');
        std::getline(fields, bytes, '\t');
        std::getline(fields, format, '\t');
        std::getline(fields, objects, '\t');
        std::getline(fields, features, '\t');
        if ((" " + features + " ").find(" text ") != std::string::npos) {
            files.push_back(file);
        }
    }
    return files;
}

TEST(TextCorpusFrames, TextFilesMatchReferenceAtAllFiveTimes) {
    KELVARA_REQUIRE_CORPUS();
    // Files whose every frame matches today (the others are listed, with a
    // reason, in the bridge's known corpus differences).
    const std::set<std::string> expected = {
        "unit/double_line.riv", "unit/ellipsis.riv",         "unit/hosted_font_file.riv",
        "unit/new_text.riv",    "unit/text_stroke_test.riv", "unit/superbowl.riv",
    };
    const std::vector<std::string> files = textFiles();
    ASSERT_FALSE(files.empty()) << "MANIFEST.tsv lists no text files";
    size_t matchingFiles = 0;
    for (const std::string& name : files) {
        const auto riv = kelvara::test::corpusRivDir() / name;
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
            const float dt = kSeconds[t] - previous;
            previous = kSeconds[t];
            if (animation != nullptr) {
                animation->advance(dt);
                animation->apply(1.0f);
                artboard->advance(dt);
            } else if (machine != nullptr) {
                machine->advanceAndApply(dt);
            } else {
                artboard->advance(dt);
            }
            auto pixels = kelvara::test::renderArtboard(*context, *artboard, kSize, kSize);
            const auto golden = kelvara::test::readReferenceFrame(kelvara::test::corpusGoldenDir() /
                                                                  (stem + ".t" + kTimes[t] + ".png"));
            ASSERT_TRUE(golden.has_value()) << stem << " at " << kTimes[t];
            const kelvara::test::FrameVerdict verdict = kelvara::test::compareFrame(pixels, golden->rgba);
            const bool match = verdict.matches();
            const size_t off = verdict.offPixels;
            all = all && match;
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
