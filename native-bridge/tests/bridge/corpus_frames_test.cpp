// Every corpus file's frames against the reference player's, at every time of
// each run (main, state machine, bound view model, view model after setters,
// pointer calls), with the strict frame measure.
//
// Files known to differ are listed in corpus_known_differences.tsv (run, file,
// reason). A listed file that now matches fails as well, so the list stays
// true. KELVARA_UPDATE_KNOWN_DIFFERENCES=1 rewrites the rows of the runs that
// ran (new rows get a reason guessed from the corpus manifest: review them).
// KELVARA_DUMP_FRAMES=<folder> writes our frames there as PNG files.
// Files that make random choices replay the draws of
// corpus_random_draws.tsv, which give the reference's choices.
//
// GlCorpusFrames draws the same runs with the GL renderer (on Mesa's software
// GL here) and keeps its own list, corpus_known_differences_gl.tsv.
#include "corpus_runs.hpp"
#include "render/gl/gl_proc_lookup.hpp"
#include "headless_egl.h"
#include "support/corpus.hpp"
#include "support/frame_compare.hpp"

#include "rive/gl/gl_loader.hpp"

#include <gtest/gtest.h>
#include <png.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

using namespace kelvara::bridge;

namespace fs = std::filesystem;
using kelvara::test::CorpusRenderer;
using kelvara::test::CorpusRun;

namespace {

fs::path knownDifferencesFile(CorpusRenderer renderer) {
    return fs::path(KELVARA_BRIDGE_TEST_DIR) /
           (renderer == CorpusRenderer::cpu ? "corpus_known_differences.tsv" : "corpus_known_differences_gl.tsv");
}
constexpr const char* kHeader = "run\tfile\treason";

struct Row {
    std::string run;
    std::string file;
    std::string reason;
};

std::vector<Row> parseRows(const std::string& text) {
    std::vector<Row> rows;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line == kHeader || line[0] == '#')
            continue;
        std::istringstream fields(line);
        Row row;
        std::getline(fields, row.run, '\t');
        std::getline(fields, row.file, '\t');
        std::getline(fields, row.reason);
        rows.push_back(row);
    }
    return rows;
}

std::string readText(int fd) {
    std::string text;
    char buffer[4096];
    lseek(fd, 0, SEEK_SET);
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<size_t>(n));
    return text;
}

// The corpus manifest's feature words of a file, for the reason of a new row.
std::string guessedReason(const std::string& file) {
    std::ifstream manifest(kelvara::test::sharedDir() / "corpus" / "MANIFEST.tsv");
    std::string line;
    while (std::getline(manifest, line)) {
        if (line.rfind(file + "\t", 0) != 0)
            continue;
        for (const char* feature : {"text", "fonts", "layout", "nested", "view-models", "listeners"}) {
            if (line.find(feature) != std::string::npos)
                return std::string(feature) == "fonts" ? "text" : feature;
        }
    }
    return "unknown";
}

// Replaces the rows of one run under a lock: the runs are separate tests
// that ctest may run at the same time.
void rewriteRows(const fs::path& known, const std::string& run, const std::vector<Row>& rows) {
    const int fd = open(known.c_str(), O_RDWR | O_CREAT, 0644);
    ASSERT_GE(fd, 0) << "cannot open " << known;
    flock(fd, LOCK_EX);
    std::vector<Row> all;
    for (const Row& row : parseRows(readText(fd))) {
        if (row.run != run)
            all.push_back(row);
    }
    all.insert(all.end(), rows.begin(), rows.end());
    const char* order[] = {"main", "sm", "vm", "vmset", "ptr"};
    auto rank = [&](const std::string& name) { return std::find(std::begin(order), std::end(order), name) - order; };
    std::sort(all.begin(), all.end(), [&](const Row& a, const Row& b) {
        return rank(a.run) != rank(b.run) ? rank(a.run) < rank(b.run) : a.file < b.file;
    });
    std::string text = std::string(kHeader) + "\n";
    for (const Row& row : all)
        text += row.run + "\t" + row.file + "\t" + row.reason + "\n";
    ftruncate(fd, 0);
    lseek(fd, 0, SEEK_SET);
    ASSERT_EQ(write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    flock(fd, LOCK_UN);
    close(fd);
}

void dumpFrame(const fs::path& folder, const fs::path& reference, const std::vector<std::uint8_t>& rgba) {
    if (rgba.empty())
        return;
    fs::create_directories(folder);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = 256;
    image.height = static_cast<png_uint_32>(rgba.size() / (256 * 4));
    image.format = PNG_FORMAT_RGBA;
    const fs::path out = folder / reference.filename();
    png_image_write_to_file(&image, out.c_str(), 0, rgba.data(), 0, nullptr);
}

// Plays one run over the corpus with one renderer and holds the outcome
// against that renderer's list of known differences.
void checkRun(CorpusRun which, CorpusRenderer renderer) {
    const std::string run = kelvara::test::corpusRunName(which);
    const fs::path knownFile = knownDifferencesFile(renderer);

    std::map<std::string, std::string> known;
    {
        std::ifstream in(knownFile);
        std::stringstream text;
        text << in.rdbuf();
        for (const Row& row : parseRows(text.str())) {
            if (row.run == run)
                known[row.file] = row.reason;
        }
    }
    const char* dump = std::getenv("KELVARA_DUMP_FRAMES");

    size_t played = 0;
    size_t matched = 0;
    std::vector<Row> differing;
    std::vector<std::string> unexpected;
    std::vector<std::string> nowMatching;
    for (const auto& riv : kelvara::test::corpusRivFiles()) {
        const std::string file = fs::relative(riv, kelvara::test::corpusRivDir()).generic_string();
        // CPU frames are also drawn whole on a second context: the frames
        // that redraw only what changed must equal them byte for byte.
        const kelvara::test::RunFrames result =
            kelvara::test::playCorpusRun(riv, which, renderer, renderer == CorpusRenderer::cpu);
        if (result.frames.empty() && result.failure.empty())
            continue;
        ++played;
        std::string firstMiss = result.failure;
        for (const auto& frame : result.frames) {
            if (renderer == CorpusRenderer::cpu && frame.rgba != frame.redrawn) {
                // The rows and the largest step apart, to tell a stale shape
                // from a rounding.
                int first = -1, last = -1, largest = 0;
                for (size_t i = 0; i < frame.rgba.size() && i < frame.redrawn.size(); ++i) {
                    const int step = std::abs(static_cast<int>(frame.rgba[i]) - static_cast<int>(frame.redrawn[i]));
                    if (step == 0)
                        continue;
                    const int row = static_cast<int>(i / 4 / kelvara::test::kCorpusFrameSize);
                    first = first < 0 ? row : first;
                    last = row;
                    largest = std::max(largest, step);
                }
                ADD_FAILURE() << run << ": " << file << ": " << frame.reference.filename().string()
                              << " differs from the frame drawn whole (rows " << first << " to " << last
                              << ", by up to " << largest << ")";
                break;
            }
        }
        for (const auto& frame : result.frames) {
            if (dump != nullptr)
                dumpFrame(fs::path(dump) / (renderer == CorpusRenderer::cpu ? run : run + ".gl") /
                              fs::path(file).parent_path(),
                          frame.reference, frame.rgba);
            const auto reference = kelvara::test::readReferenceFrame(frame.reference);
            if (!reference) {
                ADD_FAILURE() << file << ": unreadable reference frame " << frame.reference;
                continue;
            }
            const auto verdict = kelvara::test::compareFrame(frame.rgba, reference->rgba);
            if (!verdict.matches() && firstMiss.empty()) {
                std::ostringstream text;
                text << frame.reference.filename().string() << ": " << verdict.offPixels << " pixels off, "
                     << verdict.allowedOff << " allowed";
                firstMiss = text.str();
            }
        }
        const auto listed = known.find(file);
        if (firstMiss.empty()) {
            ++matched;
            if (listed != known.end())
                nowMatching.push_back(file);
            continue;
        }
        differing.push_back({run, file, listed != known.end() ? listed->second : guessedReason(file)});
        if (listed == known.end())
            unexpected.push_back(file + " (" + firstMiss + ")");
    }
    std::cout << (renderer == CorpusRenderer::cpu ? "" : "GL ") << run << ": " << matched << " of " << played << " files match the reference at every frame\n";

    if (const char* update = std::getenv("KELVARA_UPDATE_KNOWN_DIFFERENCES"); update && std::string(update) == "1") {
        rewriteRows(knownFile, run, differing);
        return;
    }
    for (const auto& entry : unexpected)
        ADD_FAILURE() << run << ": differs from the reference and is not a known difference: " << entry;
    for (const auto& file : nowMatching)
        ADD_FAILURE() << run << ": now matches the reference; remove its row from " << knownFile.filename() << ": "
                      << file;
}

class CorpusFrames : public testing::TestWithParam<CorpusRun> {};

TEST_P(CorpusFrames, MatchTheReferenceAtEveryTime) {
    KELVARA_REQUIRE_CORPUS();
    if (kelvara::test::corpusGoldenDir().empty())
        GTEST_SKIP() << "reference frames not found under " << kelvara::test::sharedDir().string();
    checkRun(GetParam(), CorpusRenderer::cpu);
}

class GlCorpusFrames : public testing::TestWithParam<CorpusRun> {};

TEST_P(GlCorpusFrames, MatchTheReferenceAtEveryTime) {
    KELVARA_REQUIRE_CORPUS();
    if (kelvara::test::corpusGoldenDir().empty())
        GTEST_SKIP() << "reference frames not found under " << kelvara::test::sharedDir().string();
    HeadlessEgl egl{};
    const char* failure = headlessEglOpen(&egl);
    ASSERT_EQ(failure, nullptr) << failure;
    ASSERT_EQ(rive::gl::gladLoadCustomLoader(gl_get_proc), 1);
    checkRun(GetParam(), CorpusRenderer::gl);
    headlessEglClose(&egl);
}

std::string runName(const testing::TestParamInfo<CorpusRun>& param) {
    return kelvara::test::corpusRunName(param.param);
}

INSTANTIATE_TEST_SUITE_P(Runs, CorpusFrames,
                         testing::Values(CorpusRun::main, CorpusRun::stateMachine, CorpusRun::viewModel,
                                         CorpusRun::viewModelSet, CorpusRun::pointer),
                         runName);
INSTANTIATE_TEST_SUITE_P(Runs, GlCorpusFrames,
                         testing::Values(CorpusRun::main, CorpusRun::stateMachine, CorpusRun::viewModel,
                                         CorpusRun::viewModelSet, CorpusRun::pointer),
                         runName);

// The rows listed as "listeners" or "settle" differ only because the bridge
// settles the machine with a 0 s step after setStateMachine, a setter or a
// pointer hit, which the reference's runs did not: started, set and hit
// straight, their runs give the reference's frames at every time
// (KELVARA_DUMP_FRAMES=<folder> writes them under <run>-unsettled).
TEST(CorpusSettleRows, MatchTheReferenceWithoutTheBridgesSettleSteps) {
    KELVARA_REQUIRE_CORPUS();
    if (kelvara::test::corpusGoldenDir().empty())
        GTEST_SKIP() << "reference frames not found under " << kelvara::test::sharedDir().string();
    const std::map<std::string, CorpusRun> unsettled = {{"vm", CorpusRun::viewModelUnsettled},
                                                        {"vmset", CorpusRun::viewModelSetUnsettled},
                                                        {"ptr", CorpusRun::pointerUnsettled}};
    std::ifstream in(knownDifferencesFile(CorpusRenderer::cpu));
    std::stringstream text;
    text << in.rdbuf();
    size_t checked = 0;
    for (const Row& row : parseRows(text.str())) {
        const bool settleRow = row.reason.rfind("listeners", 0) == 0 || row.reason.rfind("settle", 0) == 0;
        if (!settleRow)
            continue;
        const auto run = unsettled.find(row.run);
        ASSERT_NE(run, unsettled.end()) << row.run << " " << row.file << ": no unsettled replay of this run";
        const fs::path riv = kelvara::test::corpusRivDir() / row.file;
        if (!fs::exists(riv))
            continue;
        ++checked;
        const std::string name = row.run + " " + row.file;
        const auto result = kelvara::test::playCorpusRun(riv, run->second);
        EXPECT_TRUE(result.failure.empty()) << name << ": " << result.failure;
        EXPECT_FALSE(result.frames.empty()) << name;
        if (const char* dump = std::getenv("KELVARA_DUMP_FRAMES"); dump != nullptr) {
            for (const auto& frame : result.frames)
                dumpFrame(fs::path(dump) / corpusRunName(run->second) / fs::path(row.file).parent_path(),
                          frame.reference, frame.rgba);
        }
        for (const auto& frame : result.frames) {
            const auto reference = kelvara::test::readReferenceFrame(frame.reference);
            ASSERT_TRUE(reference) << name << ": unreadable reference frame " << frame.reference;
            const auto verdict = kelvara::test::compareFrame(frame.rgba, reference->rgba);
            EXPECT_TRUE(verdict.matches()) << name << " " << frame.reference.filename().string() << ": "
                                           << verdict.offPixels << " pixels off, " << verdict.allowedOff << " allowed";
        }
    }
    std::cout << checked << " settle rows replayed without the settle\n";
}

} // namespace
