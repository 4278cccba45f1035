// Per-frame cost of a scrolling component list with many items: the corpus
// file whose list of items is made from a number, scrolled by its timeline,
// with the number raised to the item count, virtualised (only the items in
// view keep an artboard) and with every item realised.
#include "corpus_artboard.hpp"
#include "rive/animation/state_machine_instance.hpp"
#include "rive/artboard_instance.hpp"
#include "rive/constraints/scroll_constraint.hpp"
#include "rive/file.hpp"
#include "rive/no_op_factory.hpp"
#include "rive/viewmodel/viewmodel_instance.hpp"
#include "rive/viewmodel/viewmodel_instance_value_runtime.hpp"
#include "rive/viewmodel/viewmodel_runtime.hpp"

#include <benchmark/benchmark.h>

namespace {

constexpr const char* kFile = "unit/virtualize_blendmode.riv";

void listFrames(benchmark::State& state, bool virtualized) {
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
    for (rive::ScrollConstraint* scroll : artboard->find<rive::ScrollConstraint>()) {
        scroll->virtualize(virtualized);
    }
    auto instance = file->createDefaultViewModelInstance(artboard.get());
    machine->bindViewModelInstance(instance);
    rive::ViewModelInstanceRuntime runtime(instance, file.get());
    rive::ViewModelInstanceNumberRuntime* count = runtime.propertyNumber("totalItems");
    if (count == nullptr) {
        state.SkipWithError("no item count");
        return;
    }
    count->value(static_cast<float>(state.range(0)));
    machine->advanceAndApply(0.0f);
    for (auto _ : state) {
        machine->advanceAndApply(1.0f / 60.0f);
    }
    state.counters["items"] = static_cast<double>(state.range(0));
}

void BM_ScrollingListVirtualized(benchmark::State& state) { listFrames(state, true); }
void BM_ScrollingListAllRealized(benchmark::State& state) { listFrames(state, false); }

BENCHMARK(BM_ScrollingListVirtualized)->Arg(15)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScrollingListAllRealized)->Arg(15)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
