// Cost of the pointer-hit report on a crafted file of many shapes, each
// under many pointer listeners (the kind of file that once took a minute).
#include "reports/pointer_hit_report.hpp"
#include "riv_writer.hpp"

#include "rive/no_op_factory.hpp"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace kelvara::bridge;

namespace {

// `shapes` rectangles side by side on the artboard and `listeners` pointer
// listeners on the artboard itself, so that every listener covers every shape.
std::vector<uint8_t> manyListenersFile(int shapes, int listeners) {
    kelvara::test::RivWriter w;
    w.object("Backboard");
    w.object("Artboard").prop("name", "A").prop("width", 1000.0).prop("height", 1000.0);
    for (int i = 0; i < shapes; ++i) {
        const double shape = 1.0 + 4.0 * i;
        w.object("Shape").prop("parentId", 0.0).prop("x", 5.0 + (i % 100) * 10.0).prop("y", 5.0 + (i / 100) * 10.0);
        w.object("Rectangle").prop("parentId", shape).prop("width", 8.0).prop("height", 8.0);
        w.object("Fill").prop("parentId", shape);
        w.object("SolidColor").prop("parentId", shape + 2.0);
    }
    w.object("StateMachine").prop("name", "sm");
    w.object("StateMachineLayer").prop("name", "layer");
    w.object("EntryState");
    w.object("AnyState");
    w.object("ExitState");
    for (int i = 0; i < listeners; ++i)
        w.object("StateMachineListenerSingle").prop("targetId", 0.0).prop("listenerTypeValue", 2.0);
    return w.bytes();
}

void pointerHitReport(benchmark::State& state) {
    const auto bytes = manyListenersFile(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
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

} // namespace

BENCHMARK_MAIN();
