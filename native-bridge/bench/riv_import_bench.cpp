// Import speed of the corpus: every file imported with the no-op factory.
#include "support/corpus.hpp"

#include "rive/file.hpp"
#include "rive/no_op_factory.hpp"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct CorpusFile {
    std::string name;
    std::vector<uint8_t> bytes;
};

// The static is filled on the first call and then shared. Both benchmarks call this before their
// timing loop, so disk reads stay out of the results. The vector never changes afterwards, which
// lets BM_ImportSlowestFile keep a pointer to one of its elements.
const std::vector<CorpusFile>& corpus() {
    static const std::vector<CorpusFile> files = [] {
        std::vector<CorpusFile> loaded;
        const std::filesystem::path root = kelvara::test::corpusRivDir();
        for (const std::filesystem::path& path : kelvara::test::corpusRivFiles()) {
            loaded.push_back({std::filesystem::relative(path, root).string(), kelvara::test::readFileBytes(path)});
        }
        return loaded;
    }();
    return files;
}

// The imported file is released on return, so a measured call covers tearing it down as well as
// importing it.
bool importOnce(const CorpusFile& file, rive::Factory& factory) {
    rive::ImportResult result;
    rive::rcp<rive::File> imported =
        rive::File::import(rive::Span<const uint8_t>(file.bytes.data(), file.bytes.size()), &factory, &result);
    benchmark::DoNotOptimize(imported.get());
    return result == rive::ImportResult::success;
}

// The whole corpus, one iteration = every file once.
void BM_ImportWholeCorpus(benchmark::State& state) {
    const auto& files = corpus();
    if (files.empty()) {
        state.SkipWithError("corpus folder not found");
        return;
    }
    rive::NoOpFactory factory;
    size_t bytes = 0;
    for (auto _ : state) {
        for (const CorpusFile& file : files) {
            if (!importOnce(file, factory)) {
                state.SkipWithError(("import failed: " + file.name).c_str());
                return;
            }
            // Summed over all iterations, so the total goes to SetBytesProcessed without
            // multiplying by the iteration count.
            bytes += file.bytes.size();
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
    state.counters["files"] = static_cast<double>(files.size());
}
BENCHMARK(BM_ImportWholeCorpus)->Unit(benchmark::kMillisecond);

// The slowest single file of the corpus, found by timing each file once.
void BM_ImportSlowestFile(benchmark::State& state) {
    const auto& files = corpus();
    // Without this return an empty corpus would leave `slowest` null, and it is dereferenced
    // below.
    if (files.empty()) {
        state.SkipWithError("corpus folder not found");
        return;
    }
    rive::NoOpFactory factory;
    const CorpusFile* slowest = nullptr;
    // Below any elapsed time, so the first file is taken even if the clock measures zero.
    double slowestTime = -1.0;
    for (const CorpusFile& file : files) {
        const auto start = std::chrono::steady_clock::now();
        // Five imports are timed together for each file, which evens out a single slow run. On a
        // tie the earlier file stays.
        for (int i = 0; i < 5; ++i) {
            importOnce(file, factory);
        }
        const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (elapsed > slowestTime) {
            slowestTime = elapsed;
            slowest = &file;
        }
    }
    state.SetLabel(slowest->name);
    for (auto _ : state) {
        importOnce(*slowest, factory);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * slowest->bytes.size()));
}
BENCHMARK(BM_ImportSlowestFile)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
