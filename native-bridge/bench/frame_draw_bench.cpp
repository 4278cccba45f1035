// Cost of one animated frame on the CPU renderer: animation step, update
// pass and drawing a frame of 256 x 256 or 1920 x 1080 (no GL upload). The
// large frame is drawn both ways: in bands on several threads (as frames
// are) and in one pass on one thread, side by side under the same load.
#include "corpus_artboard.hpp"
#include "cpu_only_impl.hpp"
#include "rive/animation/linear_animation_instance.hpp"
#include "rive/artboard_instance.hpp"
#include "rive/file.hpp"
#include "rive/gpu/render_context.hpp"
#include "rive/renderer.hpp"
#include "rive/renderer/cpu_frame.hpp"
#include "rive/renderer/rive_renderer.hpp"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <utility>

namespace {

// Arguments 0 and 1 are the frame's width and height, and a non-zero argument 2 selects automatic
// threading. The context is declared first because it is the factory the artwork is loaded with:
// locals are destroyed in reverse order, so it outlives the file and artboard.
void drawFrames(benchmark::State& state, const std::string& relative) {
    rive::gpu::RenderContext context(std::make_unique<kelvara::bench::CpuOnlyImpl>());
    const auto loaded = kelvara::bench::loadCorpusArtboard(state, relative, context);
    if (!loaded) {
        return;
    }
    const auto& artboard = loaded->artboard;
    auto animation = artboard->animationAt(0);
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    const auto threads =
        state.range(2) != 0 ? rive::CpuFrame::Threads::automatic : rive::CpuFrame::Threads::singleThread;
    auto frame = rive::CpuFrame::make(width, height, threads);
    if (frame == nullptr) {
        state.SkipWithError("no frame");
        return;
    }
    for (auto _ : state) {
        // An artboard may have no animation at index 0; its iterations then time only the
        // artboard's advance and the drawing.
        if (animation != nullptr) {
            animation->advance(1.0f / 60.0f);
            animation->apply(1.0f);
        }
        artboard->advance(1.0f / 60.0f);
        frame->clear(0xFF1E1E1E);
        {
            // The inner scope destroys the renderer before finishDrawing runs on the frame.
            std::unique_ptr<rive::Renderer> renderer = frame->makeRenderer();
            renderer->save();
            // Contain takes the smaller of the two scales and centres the rest: a 500 x 500
            // artboard in 1920 x 1080 is scaled by 2.16 to 1080 x 1080, with 420 pixels free on
            // either side.
            renderer->transform(rive::computeAlignment(
                rive::Fit::contain, rive::Alignment::center,
                rive::AABB(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)), artboard->bounds()));
            artboard->draw(renderer.get());
            renderer->restore();
        }
        frame->finishDrawing();
        benchmark::DoNotOptimize(frame->failed());
    }
}

// The lambda runs while this constant is initialised, before main, so the benchmarks are
// registered by the time BENCHMARK_MAIN looks for them. Eight files with three argument sets give
// 24 benchmarks.
const int kRegistered = [] {
    const std::pair<const char*, const char*> files[] = {
        {"santa", "artwork/Santa_Claus.riv"},         {"planets", "artwork/planets.riv"},
        {"falling", "artwork/falling.riv"},           {"new_file", "artwork/new_file.riv"},
        {"tape_meshes", "artwork/tape.riv"},          {"zombie_skins", "unit/zombie_skins.riv"},
        {"jellyfish_test", "unit/jellyfish_test.riv"}, {"bullet_man", "unit/bullet_man.riv"},
    };
    for (const auto& [name, file] : files) {
        // Wall time is the measure because the banded frames draw on several threads, whose work
        // the calling thread's CPU time would leave out.
        benchmark::RegisterBenchmark((std::string("drawFrames/") + name).c_str(), drawFrames, std::string(file))
            ->ArgNames({"w", "h", "banded"})
            ->Args({256, 256, 0})
            ->Args({1920, 1080, 0})
            ->Args({1920, 1080, 1})
            ->Unit(benchmark::kMicrosecond)
            ->UseRealTime();
    }
    return 0;
}();

} // namespace

BENCHMARK_MAIN();
