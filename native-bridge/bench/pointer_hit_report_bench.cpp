// Cost of the pointer-hit report on a crafted file of many shapes, each
// under many pointer listeners (the kind of file that once took a minute).
#include "reports/pointer_hit_report.hpp"
#include "many_listeners_file.hpp"
#include "nested_chain_files.hpp"

#include "rive/no_op_factory.hpp"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace kelvara::bridge;

namespace {

void pointerHitReport(benchmark::State& state) {
    const auto bytes = kelvara::test::manyListenersFile(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    static rive::NoOpFactory factory;
    RiveFileHandle handle;
    handle.file = rive::File::import(rive::Span<const uint8_t>(bytes.data(), bytes.size()), &factory);
    if (handle.file == nullptr) {
        state.SkipWithError("fixture did not import");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(debugPointerHitReport(&handle, 0, 0, 500.0f, 50.0f));
    state.counters["file_kb"] = static_cast<double>(bytes.size()) / 1024.0;
}

// {shapes, listeners}. Each shape is hit-tested once per report: ten times
// the shapes should cost about ten times as much, not a hundred.
BENCHMARK(pointerHitReport)
    ->Args({100, 100})
    ->Args({1000, 1000})
    ->Args({2000, 2000})
    ->Args({1000, 1})
    ->Args({10000, 1})
    ->Args({10000, 10000})
    ->Unit(benchmark::kMillisecond);

// One listener on each level's shape of a chain of nested groups: each
// shape is tested through all the levels above it.
void pointerHitReportNested(benchmark::State& state) {
    const auto bytes = kelvara::test::nestedListenerTargetsFile(static_cast<int>(state.range(0)));
    static rive::NoOpFactory factory;
    RiveFileHandle handle;
    handle.file = rive::File::import(rive::Span<const uint8_t>(bytes.data(), bytes.size()), &factory);
    if (handle.file == nullptr) {
        state.SkipWithError("fixture did not import");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(debugPointerHitReport(&handle, 0, 0, 100.0f, 100.0f));
    state.counters["file_kb"] = static_cast<double>(bytes.size()) / 1024.0;
}

BENCHMARK(pointerHitReportNested)->ArgName("levels")->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
