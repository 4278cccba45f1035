// Per-frame cost of the data-binding pass on the corpus file with the most
// binds: the state machine's frame with its default view-model instance bound
// and a bound number changing every frame, next to the same frame unbound.
#include "corpus_artboard.hpp"
#include "rive/animation/state_machine_instance.hpp"
#include "rive/artboard_instance.hpp"
#include "rive/file.hpp"
#include "rive/no_op_factory.hpp"
#include "rive/viewmodel/viewmodel_instance.hpp"
#include "rive/viewmodel/viewmodel_instance_value_runtime.hpp"
#include "rive/viewmodel/viewmodel_runtime.hpp"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr const char* kFile = "unit/data_binding_test.riv";

void machineFrames(benchmark::State& state, bool bound, bool changing) {
    rive::NoOpFactory factory;
    const auto loaded = kelvara::bench::loadCorpusArtboard(state, kFile, factory);
    if (!loaded) {
        return;
    }
    const auto& file = loaded->file;
    const auto& artboard = loaded->artboard;
    auto machine = artboard->stateMachineAt(0);
    if (machine == nullptr) {
        state.SkipWithError("no state machine");
        return;
    }
    rive::rcp<rive::ViewModelInstance> instance;
    rive::ViewModelInstanceNumberRuntime* input = nullptr;
    std::unique_ptr<rive::ViewModelInstanceRuntime> runtime;
    if (bound) {
        instance = file->createDefaultViewModelInstance(artboard.get());
        machine->bindViewModelInstance(instance);
        runtime = std::make_unique<rive::ViewModelInstanceRuntime>(instance, file.get());
        input = runtime->propertyNumber("formula_input");
    }
    machine->advanceAndApply(0.0f);
    float value = 0.0f;
    for (auto _ : state) {
        if (input != nullptr && changing) {
            value += 1.0f; // every bind fed by it converts and writes again
            input->value(value);
        }
        machine->advanceAndApply(1.0f / 60.0f);
    }
    state.counters["bound"] = bound ? 1 : 0;
}

// A changing input re-converts and rewrites every bind it feeds (and the
// targets redo their own work, such as text layout); an unchanged one costs
// only the comparison of each bind's source.
void BM_FrameWithBinding(benchmark::State& state) { machineFrames(state, true, true); }
void BM_FrameWithBindingUnchanged(benchmark::State& state) { machineFrames(state, true, false); }
void BM_FrameWithoutBinding(benchmark::State& state) { machineFrames(state, false, false); }

BENCHMARK(BM_FrameWithBinding)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameWithBindingUnchanged)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameWithoutBinding)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
