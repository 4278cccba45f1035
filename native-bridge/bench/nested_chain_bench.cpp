// Cost of crafted files of one long chain of nested objects: a frame of
// nested clips on the CPU renderer, hit tests over nested listener targets,
// the first pass over a constraint chain and over nested layouts. Each walk
// is linear: ten times the chain should cost about ten times as much.
#include "cpu_only_impl.hpp"
#include "nested_chain_files.hpp"

#include "rive/animation/state_machine_instance.hpp"
#include "rive/artboard_instance.hpp"
#include "rive/file.hpp"
#include "rive/no_op_factory.hpp"
#include "rive/gpu/render_context.hpp"
#include "rive/renderer.hpp"
#include "rive/renderer/cpu_frame.hpp"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace {

rive::rcp<rive::File> importCrafted(benchmark::State& state, const std::vector<uint8_t>& bytes,
                                    rive::Factory& factory) {
    auto file = rive::File::import(rive::Span<const uint8_t>(bytes.data(), bytes.size()), &factory);
    if (file == nullptr) {
        state.SkipWithError("crafted file did not import");
    }
    state.counters["file_kb"] = static_cast<double>(bytes.size()) / 1024.0;
    return file;
}

// One 256 x 256 frame of the nested clips, after the first (which builds
// the scene).
void nestedClipsFrame(benchmark::State& state) {
    rive::gpu::RenderContext context(std::make_unique<kelvara::bench::CpuOnlyImpl>());
    const auto bytes = kelvara::test::nestedClipsFile(static_cast<int>(state.range(0)));
    auto file = importCrafted(state, bytes, context);
    if (file == nullptr) {
        return;
    }
    auto artboard = file->artboardAt(0);
    auto frame = rive::CpuFrame::make(256, 256, rive::CpuFrame::Threads::singleThread);
    auto drawOne = [&] {
        artboard->advance(1.0f / 60.0f);
        frame->clear(0xFF1E1E1E);
        {
            std::unique_ptr<rive::Renderer> renderer = frame->makeRenderer();
            artboard->draw(renderer.get());
        }
        frame->finishDrawing();
    };
    drawOne();
    for (auto _ : state) {
        drawOne();
        benchmark::DoNotOptimize(frame->failed());
    }
}

// A pointer down over every nested target, and a miss that tests them all.
void nestedListenerHits(benchmark::State& state) {
    rive::NoOpFactory factory;
    const auto bytes = kelvara::test::nestedListenerTargetsFile(static_cast<int>(state.range(0)));
    auto file = importCrafted(state, bytes, factory);
    if (file == nullptr) {
        return;
    }
    auto artboard = file->artboardAt(0);
    auto machine = artboard->stateMachineAt(0);
    machine->advance(0.0f);
    float x = 100.0f;
    for (auto _ : state) {
        x = x == 100.0f ? 101.0f : 100.0f; // a new point each time
        benchmark::DoNotOptimize(machine->pointerDown(x, 100.0f));
        benchmark::DoNotOptimize(machine->hitTest(190.0f, 190.0f));
    }
}

// Import, instance and first pass: the scene is built on it.
void firstPass(benchmark::State& state, const std::function<std::vector<uint8_t>(int)>& make) {
    rive::NoOpFactory factory;
    const auto bytes = make(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto file = importCrafted(state, bytes, factory);
        if (file == nullptr) {
            return;
        }
        auto artboard = file->artboardAt(0);
        artboard->advance(0.0f);
        benchmark::DoNotOptimize(artboard->bounds());
    }
}

BENCHMARK(nestedClipsFrame)->ArgName("levels")->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(nestedListenerHits)->ArgName("levels")->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(firstPass, constraintChain, kelvara::test::constraintChainFile)
    ->ArgName("links")->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(firstPass, nestedLayouts, kelvara::test::nestedLayoutsFile)
    ->ArgName("levels")->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
