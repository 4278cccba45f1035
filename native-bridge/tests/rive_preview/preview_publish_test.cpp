// The whole preview is published by one atomic rename of a file of its own:
// concurrent previews of one output never tear it nor hand back another
// call's result, and a link swapped on the way to the output never lets a
// preview replace its own source.
#include "rive_preview/pipeline/preview_pipeline.hpp"

#include "rive_preview/core/hash.hpp"

#include "preview_fixture.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <iterator>
#include <set>
#include <string>
#include <thread>
#include <vector>

using namespace quorlin::rive_preview;
using kelvara::test::Bytes;
using kelvara::test::ScratchDir;

namespace fs = std::filesystem;

namespace {

// A source of one embedded picture, large enough that a torn copy would show.
Bytes pictureSource(std::uint32_t side) {
    kelvara::test::RevFixture fixture;
    fixture.text("head").raw(kelvara::test::pngOfSize(side, side, 60000));
    return fixture.bytes();
}

PreviewResult preview(const std::string& source, const std::string& templ, const std::string& output) {
    PreviewRequest request;
    request.sourcePath = source;
    request.templatePath = templ;
    request.outputPath = output;
    return PreviewPipeline().buildPreview(request);
}

} // namespace

TEST(PreviewPublish, ConcurrentPreviewsOfOneOutputNeverTearOrMix) {
    const ScratchDir scratch;
    const std::string templ = scratch.write("template.riv", kelvara::test::kRuntimeSeed);
    constexpr int kSources = 4;
    constexpr int kWriters = 8;
    constexpr int kRounds = 12;

    // What each source's preview is, made alone first.
    std::vector<std::string> sources;
    std::vector<std::string> expected;
    for (int i = 0; i < kSources; ++i) {
        sources.push_back(scratch.write("source" + std::to_string(i) + ".rev", pictureSource(10 + i)));
        const PreviewResult alone = preview(sources.back(), templ, scratch.path("alone" + std::to_string(i) + ".riv"));
        ASSERT_TRUE(alone.ok);
        ASSERT_EQ(alone.outputSha256, Hash::sha256(kelvara::test::readBytes(alone.outputPath)));
        expected.push_back(alone.outputSha256);
    }
    const std::set<std::string> complete(expected.begin(), expected.end());
    ASSERT_EQ(complete.size(), static_cast<std::size_t>(kSources));

    fs::create_directories(scratch.path("shared"));
    const std::string output = scratch.path("shared/preview.riv");
    std::atomic<bool> writing{true};
    std::atomic<int> torn{0};
    std::atomic<int> vanished{0};
    std::atomic<int> reads{0};
    std::thread reader([&] {
        bool seen = false;
        while (writing.load()) {
            std::error_code ec;
            if (!fs::exists(output, ec)) {
                vanished += seen ? 1 : 0;
                continue;
            }
            seen = true;
            if (complete.count(Hash::sha256(kelvara::test::readBytes(output))) == 0)
                ++torn;
            ++reads;
        }
    });
    std::atomic<int> failed{0};
    std::atomic<int> foreign{0};
    std::vector<std::thread> writers;
    for (int t = 0; t < kWriters; ++t) {
        writers.emplace_back([&, t] {
            for (int round = 0; round < kRounds; ++round) {
                const int i = (t + round) % kSources;
                const PreviewResult result = preview(sources[static_cast<std::size_t>(i)], templ, output);
                if (!result.ok)
                    ++failed;
                else if (result.outputSha256 != expected[static_cast<std::size_t>(i)])
                    ++foreign;
            }
        });
    }
    for (std::thread& writer : writers)
        writer.join();
    writing = false;
    reader.join();

    EXPECT_EQ(failed.load(), 0);
    EXPECT_EQ(foreign.load(), 0);
    EXPECT_EQ(torn.load(), 0) << "of " << reads.load() << " reads";
    EXPECT_EQ(vanished.load(), 0);
    EXPECT_EQ(complete.count(Hash::sha256(kelvara::test::readBytes(output))), 1u);
    // No temporary file is left beside the output.
    EXPECT_EQ(std::distance(fs::directory_iterator(scratch.path("shared")), fs::directory_iterator()), 1);
}

// "d" flips between a real folder and "." while previews write "d/x.rev",
// the name of their own source beside "d": the identity check and the write
// work in the one folder opened for them, so the source is never replaced.
TEST(PreviewPublish, ALinkSwappedBetweenAFolderAndDotNeverReachesTheSource) {
    const ScratchDir scratch;
    const Bytes sourceBytes = pictureSource(16);
    const std::string source = scratch.write("x.rev", sourceBytes);
    const std::string templ = scratch.write("template.riv", kelvara::test::kRuntimeSeed);
    fs::create_directories(scratch.path("real"));
    fs::create_directory_symlink("real", scratch.path("d"));

    std::atomic<bool> swapping{true};
    std::thread swapper([&] {
        bool toDot = true;
        while (swapping.load()) {
            std::error_code ec;
            fs::remove(scratch.path("d.next"), ec);
            fs::create_directory_symlink(toDot ? "." : "real", scratch.path("d.next"), ec);
            fs::rename(scratch.path("d.next"), scratch.path("d"), ec);
            toDot = !toDot;
        }
    });
    int written = 0;
    int refused = 0;
    int replacedSource = 0;
    for (int i = 0; i < 400; ++i) {
        const PreviewResult result = preview(source, templ, scratch.path("d/x.rev"));
        (result.ok ? written : refused) += 1;
        if (kelvara::test::readBytes(source) != sourceBytes) {
            ++replacedSource;
            kelvara::test::writeFile(source, sourceBytes);
        }
    }
    swapping = false;
    swapper.join();

    EXPECT_EQ(replacedSource, 0) << written << " written, " << refused << " refused";
    EXPECT_GT(written, 0);
    EXPECT_GT(refused, 0);
}
