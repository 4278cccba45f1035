// Every road a file takes through the library, over corpus files with
// random damage, under AddressSanitizer and UndefinedBehaviorSanitizer:
// import, playback, drawing on the CPU frame, every JSON report, the deep
// inspection and the preview. Every JSON document must parse strictly and
// every string the library would hand to Java must be valid modified UTF-8.
//
// Seeds: every corpus file, and crafted files of deep nesting and many
// records, which the mutations grow further (a run of records repeated). A
// new random seed each run, printed first, or KELVARA_BRIDGE_FUZZ_SEED to
// replay one; time-boxed (KELVARA_BRIDGE_FUZZ_SECONDS, default 60). A call
// slower than kMaxCallSeconds or a resident peak past kMaxPeakMegabytes
// fails the run. The figures of the run (inputs, slowest call, peak memory
// and the steps that raised it most) are printed at the end.

#include "deep_inspect/deep_inspect_json.hpp"
#include "nested_chain_files.hpp"
#include "playback/playback.hpp"
#include "playback/state_machine_inputs.hpp"
#include "reports/pointer_hit_report.hpp"
#include "preview/preview_entry.hpp"
#include "handles/rive_file_handle.hpp"
#include "reports/skeleton_motion_export.hpp"
#include "reports/skeleton_report.hpp"
#include "reports/state_machine_graph_report.hpp"
#include "tessivo/runtime_mesh_overlay_collector.hpp"

#include "rive/animation/state_machine_input.hpp"
#include "rive/gpu/render_context.hpp"
#include "rive/renderer.hpp"
#include "rive/renderer/cpu_frame.hpp"
#include "rive/renderer/rive_renderer.hpp"
#include "rive_preview/core/modified_utf8.hpp"
#include "rive_preview/pipeline/preview_pipeline.hpp"

#include "support/corpus.hpp"
#include "support/strict_json.hpp"
#include "bridge/result_text.hpp"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

using namespace kelvara::bridge;
using kelvara::test::textOf;

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using Clock = std::chrono::steady_clock;

constexpr double kDefaultSeconds = 60.0;
// Per call, with both sanitizers on (ten times slower than a release build
// or more): far past what the heaviest bounded call takes (a motion export
// of its 10,000 samples takes about 35 s here), well short of the minutes an
// unbounded walk takes.
constexpr double kMaxCallSeconds = 90.0;
constexpr long kMaxPeakMegabytes = 6144;
// Bounds per input, so that one input stays a fraction of the time box.
constexpr std::size_t kMaxArtboards = 3;
constexpr std::size_t kMaxMachines = 3;
constexpr int kFrameSide = 48;

// A CPU-only backend: frames are drawn and then dropped.
class HeadlessImpl : public rive::gpu::RenderContextImpl {
public:
    rive::rcp<rive::RenderImage> decodeImage(rive::Span<const std::uint8_t> bytes) override {
        return rive::decodeCpuImage(bytes);
    }
};

// What the JVM reads whole: no zero byte, U+0000 only as C0 80, no four-byte
// forms, surrogates only in pairs.
bool validModifiedUtf8(const std::string& text) {
    const auto byte = [&](std::size_t i) { return i < text.size() ? static_cast<unsigned char>(text[i]) : 0; };
    const auto continuation = [&](std::size_t i) { return (byte(i) & 0xC0) == 0x80; };
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char b = byte(i);
        if (b >= 0x01 && b <= 0x7F) {
            i += 1;
        } else if ((b == 0xC0 && byte(i + 1) == 0x80) || (b >= 0xC2 && b <= 0xDF && continuation(i + 1))) {
            i += 2;
        } else if (b == 0xED && byte(i + 1) >= 0xA0 && byte(i + 1) <= 0xAF && continuation(i + 2) &&
                   byte(i + 3) == 0xED && byte(i + 4) >= 0xB0 && byte(i + 4) <= 0xBF && continuation(i + 5)) {
            i += 6;
        } else if (b >= 0xE0 && b <= 0xEF && continuation(i + 1) && continuation(i + 2) &&
                   !(b == 0xE0 && byte(i + 1) < 0xA0) && !(b == 0xED && byte(i + 1) >= 0xA0)) {
            i += 3;
        } else {
            return false;
        }
    }
    return true;
}

double fuzzSeconds() {
    const char* value = std::getenv("KELVARA_BRIDGE_FUZZ_SECONDS");
    const double seconds = value != nullptr ? std::atof(value) : 0.0;
    return seconds > 0.0 ? seconds : kDefaultSeconds;
}

std::uint32_t fuzzSeed() {
    const char* value = std::getenv("KELVARA_BRIDGE_FUZZ_SEED");
    if (value != nullptr && *value != '\0')
        return static_cast<std::uint32_t>(std::strtoul(value, nullptr, 0));
    return std::random_device()();
}

Bytes mutate(Bytes bytes, std::mt19937& random) {
    const int edits = 1 + static_cast<int>(random() % 6);
    for (int e = 0; e < edits && !bytes.empty(); ++e) {
        const std::size_t at = random() % bytes.size();
        switch (random() % 7) {
            case 6: {
                // Counts and depths grow: a run of bytes (records, or a
                // parent reference and what follows) repeated many times.
                const std::size_t length = std::min<std::size_t>(1 + random() % 256, bytes.size() - at);
                const Bytes chunk(bytes.begin() + static_cast<long>(at), bytes.begin() + static_cast<long>(at + length));
                const std::size_t times = 1 + random() % 512;
                Bytes grown(bytes.begin(), bytes.begin() + static_cast<long>(at + length));
                for (std::size_t t = 0; t < times && grown.size() < (std::size_t{1} << 21); ++t)
                    grown.insert(grown.end(), chunk.begin(), chunk.end());
                grown.insert(grown.end(), bytes.begin() + static_cast<long>(at + length), bytes.end());
                bytes = std::move(grown);
                break;
            }
            case 0:
                bytes[at] ^= static_cast<std::uint8_t>(1u << (random() % 8));
                break;
            case 1:
                bytes[at] = random() % 2 == 0 ? 0x00 : 0xFF;
                break;
            case 2:
                bytes.resize(std::max<std::size_t>(at, 8));
                break;
            case 3: {
                const std::size_t length = std::min<std::size_t>(1 + random() % 64, bytes.size() - at);
                bytes.erase(bytes.begin() + static_cast<long>(at), bytes.begin() + static_cast<long>(at + length));
                break;
            }
            case 4: {
                const std::size_t length = std::min<std::size_t>(1 + random() % 64, bytes.size() - at);
                const Bytes chunk(bytes.begin() + static_cast<long>(at), bytes.begin() + static_cast<long>(at + length));
                bytes.insert(bytes.begin() + static_cast<long>(random() % bytes.size()), chunk.begin(), chunk.end());
                break;
            }
            default:
                // Bytes no UTF-8 text holds, where names live.
                bytes[at] = static_cast<std::uint8_t>(0xC0 + random() % 64);
                break;
        }
    }
    return bytes;
}

void writeFile(const fs::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

float anyCoordinate(std::mt19937& random) {
    switch (random() % 8) {
        case 0:
            return std::numeric_limits<float>::quiet_NaN();
        case 1:
            return std::numeric_limits<float>::infinity();
        default:
            return static_cast<float>(static_cast<int>(random() % 600) - 100);
    }
}

struct Figures {
    std::size_t inputs = 0;
    std::size_t imported = 0;
    std::size_t documents = 0;
    std::size_t invalidJson = 0;
    std::size_t invalidModifiedUtf8 = 0;
    std::vector<std::string> invalid;
    double slowestSeconds = 0.0;
    std::string slowestCall;
    // The calls that raised the peak resident size the most, largest first.
    std::vector<std::pair<long, std::string>> peakRises;
    long peakKilobytes = 0;
};

constexpr std::size_t kPeakRisesKept = 5;

double threadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

long peakResidentKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

class RoadRun {
public:
    RoadRun(Figures& figures, const std::string& input) : m_figures(figures), m_input(input) {}

    // Times one call and checks the JSON text it gives (when it gives one).
    void document(const char* call, const std::function<std::string()>& make) {
        const Clock::time_point start = Clock::now();
        const double cpuStart = threadCpuSeconds();
        const std::string text = make();
        note(call, start, cpuStart);
        if (text.empty())
            return;
        ++m_figures.documents;
        try {
            kelvara::test::checkJson(text);
        } catch (const std::exception& error) {
            ++m_figures.invalidJson;
            m_figures.invalid.push_back(std::string(call) + " on " + m_input + ": " + error.what());
        }
        // Handed over as it is: it must not need any repair.
        if (!validModifiedUtf8(text)) {
            ++m_figures.invalidModifiedUtf8;
            m_figures.invalid.push_back(std::string(call) + " on " + m_input + ": not modified UTF-8");
        }
        notePeak(std::string("checking the text of ") + call);
    }

    // A name from the file, as the library hands it to Java.
    void name(const char* call, const std::string& text) {
        if (!validModifiedUtf8(quorlin::rive_preview::toModifiedUtf8(text))) {
            ++m_figures.invalidModifiedUtf8;
            m_figures.invalid.push_back(std::string(call) + " on " + m_input + ": not modified UTF-8");
        }
    }

    void timed(const char* call, const std::function<void()>& body) {
        const Clock::time_point start = Clock::now();
        const double cpuStart = threadCpuSeconds();
        body();
        note(call, start, cpuStart);
    }

private:
    // The limit is on the thread's own time: a loaded machine slows the
    // wall clock, not the work a call does.
    void note(const char* call, Clock::time_point start, double cpuStart) {
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        const double cpuSeconds = threadCpuSeconds() - cpuStart;
        if (cpuSeconds > kMaxCallSeconds)
            m_figures.invalid.push_back(std::string(call) + " on " + m_input + ": " + std::to_string(cpuSeconds) +
                                        " s of processor time");
        if (seconds > m_figures.slowestSeconds) {
            m_figures.slowestSeconds = seconds;
            m_figures.slowestCall = std::string(call) + " on " + m_input;
        }
        notePeak(call);
    }

    // What makes the peak: the high-water mark only moves when a step needs
    // more than any step before it (the test's own checks are steps too).
    void notePeak(const std::string& step) {
        const long peak = peakResidentKilobytes();
        if (peak / 1024 > kMaxPeakMegabytes && m_figures.peakKilobytes / 1024 <= kMaxPeakMegabytes)
            m_figures.invalid.push_back(step + " on " + m_input + ": resident peak " + std::to_string(peak / 1024) + " MiB");
        const long rise = peak - m_figures.peakKilobytes;
        m_figures.peakKilobytes = std::max(peak, m_figures.peakKilobytes);
        auto& rises = m_figures.peakRises;
        if (rise > 0 && (rises.size() < kPeakRisesKept || rise > rises.back().first)) {
            rises.emplace_back(rise, step + " on " + m_input);
            std::sort(rises.begin(), rises.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
            rises.resize(std::min(rises.size(), kPeakRisesKept));
        }
    }

    Figures& m_figures;
    std::string m_input;
};

// Frame sides as renderFrame takes them: mostly small, sometimes 1 or a
// few hundred, never both large (the time box is for the roads).
std::pair<int, int> frameSize(std::mt19937& random) {
    switch (random() % 6) {
        case 0: return {1, 1 + static_cast<int>(random() % 512)};
        case 1: return {1 + static_cast<int>(random() % 512), 1};
        case 2: return {1 + static_cast<int>(random() % 300), 1 + static_cast<int>(random() % 300)};
        default: return {kFrameSide, kFrameSide};
    }
}

void drawFrame(rive::gpu::RenderContext& context, RiveFileHandle& handle, std::pair<int, int> size = {kFrameSide, kFrameSide}) {
    const float width = static_cast<float>(size.first);
    const float height = static_cast<float>(size.second);
    rive::gpu::RenderContext::FrameDescriptor frame;
    frame.renderTargetWidth = static_cast<std::uint32_t>(size.first);
    frame.renderTargetHeight = static_cast<std::uint32_t>(size.second);
    frame.clearColor = 0xFF1E1E1E;
    context.beginFrame(frame);
    {
        rive::RiveRenderer renderer(&context);
        renderer.save();
        renderer.transform(rive::computeAlignment(rive::Fit::contain, rive::Alignment::center,
                                                  rive::AABB(0.0f, 0.0f, width, height),
                                                  handle.artboard->bounds(), 1.0f));
        handle.artboard->draw(&renderer);
        renderer.restore();
    }
    rive::gpu::RenderContext::FlushResources flush;
    context.flush(flush);
}

// The roads over one loaded file: playback, drawing and the handle's reports.
void driveHandle(RoadRun& run, rive::gpu::RenderContext& context, RiveFileHandle& handle, std::mt19937& random) {
    const std::size_t artboards = std::min(handle.file->artboardCount(), kMaxArtboards);
    for (std::size_t a = 0; a < artboards; ++a) {
        const int artboard = static_cast<int>(a);
        const rive::Artboard* definition = handle.file->artboard(a);
        if (definition != nullptr)
            run.name("getArtboardName", definition->name());
        if (!switchArtboard(&handle, artboard) || handle.artboard == nullptr)
            continue;
        rive::ArtboardInstance& instance = *handle.artboard;
        for (std::size_t i = 0; i < std::min<std::size_t>(instance.animationCount(), 4); ++i) {
            if (instance.animation(i) != nullptr)
                run.name("getAnimationName", instance.animation(i)->name());
        }
        run.timed("setAnimation+advance+draw", [&] {
            setAnimation(&handle, artboard, 0);
            advanceCurrentPose(&handle, 0.05f);
            drawFrame(context, handle);
        });
        const std::size_t machines = std::min(instance.stateMachineCount(), kMaxMachines);
        for (std::size_t m = 0; m < machines; ++m) {
            const int machine = static_cast<int>(m);
            run.document("getStateMachineGraphJson", [&] {
                return textOf(getStateMachineGraphJson(&handle, artboard, machine));
            });
            run.document("debugPointerHitJson", [&] {
                return debugPointerHitReport(&handle, artboard, machine, anyCoordinate(random),
                                             anyCoordinate(random));
            });
            if (handle.stateMachine != nullptr && handle.stateMachine->stateMachine() != nullptr) {
                const rive::StateMachine& sm = *handle.stateMachine->stateMachine();
                for (std::size_t i = 0; i < std::min<std::size_t>(sm.inputCount(), 8); ++i) {
                    if (sm.input(i) != nullptr)
                        run.name("getSMInputName", sm.input(i)->name());
                }
            }
            run.timed("setStateMachine+advance+draw", [&] {
                setStateMachine(&handle, artboard, machine);
                setAnimationSpeed(&handle, anyCoordinate(random));
                advanceCurrentPose(&handle, 0.05f);
                if (handle.artboard != nullptr)
                    drawFrame(context, handle, frameSize(random));
            });
            run.timed("pointerDown/Move/Up+advance", [&] {
                for (int event = 0; event < 6; ++event) {
                    const float x = anyCoordinate(random);
                    const float y = anyCoordinate(random);
                    switch (random() % 3) {
                        case 0: pointerDown(&handle, x, y); break;
                        case 1: pointerMove(&handle, x, y); break;
                        default: pointerUp(&handle, x, y); break;
                    }
                }
                advanceCurrentPose(&handle, 0.05f);
            });
        }
        run.document("getSkeletonJson", [&] { return textOf(getSkeletonJson(&handle, artboard, 64, 64)); });
        if (handle.artboard != nullptr && handle.artboardIndex == artboard) {
            run.document("getMeshOverlayJson", [&] {
                return quorlin::tessivo::buildRuntimeMeshOverlayJson(handle.artboard.get(), artboard, 64, 64);
            });
        }
    }
}

// The roads that take a path: the skeleton motion export, the deep
// inspection and the preview (the file as source, and as a rev-like stream).
void drivePathRoads(RoadRun& run, const fs::path& dir, const fs::path& file, const Bytes& bytes, std::mt19937& random) {
    run.document("exportSkeletonMotionJson", [&] {
        return textOf(exportSkeletonMotionJson(file.string(), 0, 0, 5.0f,
                                               random() % 4 == 0 ? anyCoordinate(random) : 1.0f, "fuzz\xC3\x28"));
    });
    run.document("getDeepInspectJson", [&] { return deep_inspect::deepInspectJsonOrFallback(file.string()); });

    Bytes revLike = {1, 2, 5, 3, 'A', 'R', 'T'};
    if (bytes.size() > 8)
        revLike.insert(revLike.end(), bytes.begin() + 8, bytes.end());
    const fs::path rev = dir / "source.rev";
    writeFile(rev, revLike);
    for (const fs::path& source : {file, rev}) {
        run.document("buildRevPreviewJson", [&] {
            quorlin::rive_preview::PreviewRequest request;
            request.sourcePath = source.string();
            request.templatePath = file.string();
            request.outputPath = (dir / "out" / "preview.riv").string();
            request.resourceSourcePath = source.string();
            return previewResultJson([&] { return quorlin::rive_preview::PreviewPipeline().buildPreview(request); });
        });
    }
}

} // namespace

TEST(BridgeRoadsFuzz, EveryRoadGivesValidTextOnDamagedFiles) {
    const std::vector<fs::path> corpus = kelvara::test::corpusRivFiles();
    if (corpus.empty())
        GTEST_SKIP() << "corpus not found under " << kelvara::test::corpusRivDir();
    std::vector<std::pair<std::string, Bytes>> seeds;
    for (const fs::path& path : corpus)
        seeds.emplace_back(path.filename().string(), kelvara::test::readFileBytes(path));
    // Shapes no real file has, long chains of nested objects: one input in
    // eight starts from one of them.
    const std::vector<std::pair<std::string, Bytes>> crafted{
        {"nested listener targets", kelvara::test::nestedListenerTargetsFile(3000)},
        {"nested clips", kelvara::test::nestedClipsFile(3000)},
        {"constraint chain", kelvara::test::constraintChainFile(5000)},
        {"nested layouts", kelvara::test::nestedLayoutsFile(3000)},
    };
    ASSERT_FALSE(seeds.empty());

    const fs::path dir = fs::temp_directory_path() / ("kelvara-bridge-fuzz-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path file = dir / "input.riv";
    rive::gpu::RenderContext context(std::make_unique<HeadlessImpl>());

    const std::uint32_t runSeed = fuzzSeed();
    std::printf("bridge roads fuzz: seed %u (KELVARA_BRIDGE_FUZZ_SEED=%u replays it)\n", runSeed, runSeed);
    std::fflush(stdout);
    std::mt19937 random(runSeed);
    Figures figures;
    figures.peakKilobytes = peakResidentKilobytes();
    const double budget = fuzzSeconds();
    const Clock::time_point start = Clock::now();
    while (std::chrono::duration<double>(Clock::now() - start).count() < budget) {
        // Any seed, mostly damaged.
        const auto& seed = random() % 8 == 0 ? crafted[random() % crafted.size()] : seeds[random() % seeds.size()];
        const Bytes bytes = random() % 4 == 0 ? seed.second : mutate(seed.second, random);
        ++figures.inputs;
        RoadRun run(figures, seed.first + "#" + std::to_string(figures.inputs));
        writeFile(file, bytes);

        auto handle = std::make_unique<RiveFileHandle>();
        run.timed("import", [&] {
            handle->file = rive::File::import(rive::Span<const std::uint8_t>(bytes.data(), bytes.size()), &context);
        });
        if (handle->file != nullptr) {
            ++figures.imported;
            driveHandle(run, context, *handle, random);
        }
        run.timed("destroyFile", [&] { handle.reset(); });
        drivePathRoads(run, dir, file, bytes, random);
    }
    std::error_code ignored;
    fs::remove_all(dir, ignored);

    std::printf("bridge roads fuzz (seed %u): %zu inputs (%zu imported), %zu documents, %zu invalid JSON, %zu invalid modified "
                "UTF-8, slowest call %.3f s (%s), peak memory %ld MiB\n",
                runSeed, figures.inputs, figures.imported, figures.documents, figures.invalidJson,
                figures.invalidModifiedUtf8, figures.slowestSeconds, figures.slowestCall.c_str(),
                peakResidentKilobytes() / 1024);
    for (const auto& [rise, call] : figures.peakRises)
        std::printf("  peak raised by %ld MiB: %s\n", rise / 1024, call.c_str());
    for (std::size_t i = 0; i < std::min<std::size_t>(figures.invalid.size(), 20); ++i)
        ADD_FAILURE() << figures.invalid[i];
    EXPECT_TRUE(figures.invalid.empty());
}
