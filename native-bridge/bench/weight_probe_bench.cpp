// Speed of RevWeightProbe::analyze on two synthetic 8 MiB buffers: a mix of
// every record the probe looks for, and a buffer dense with id references
// (shells, parent fields, Mesh child lists and chains whose objects are
// looked up by id).
#include "rive_preview/probes/weight/rev_weight_probe.hpp"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

using quorlin::rive_preview::Diagnostics;
using quorlin::rive_preview::RevWeightProbe;

constexpr std::size_t kBufferSize = 8u << 20;

// Appends pieces of records to a public byte vector, whose size the callers also read as the
// current write offset.
class Writer {
public:
    void byte(int b) { bytes.push_back(static_cast<std::uint8_t>(b)); }
    void raw(std::initializer_list<int> list) {
        for (const int b : list) {
            byte(b);
        }
    }
    // Seven bits per byte, lowest first, with the high bit set on every byte but the last. 200
    // becomes 0xC8 0x01: the low bits 0x48 plus 0x80, then the remaining 1. Zero still writes one
    // byte, because the loop tests after writing.
    void varint(std::uint64_t v) {
        do {
            std::uint8_t b = v & 0x7F;
            v >>= 7;
            if (v != 0) {
                b |= 0x80;
            }
            bytes.push_back(b);
        } while (v != 0);
    }
    // The length goes into a single byte, so a name must stay within 255 bytes.
    void name(const std::string& text) {
        raw({0x04, static_cast<int>(text.size())});
        bytes.insert(bytes.end(), text.begin(), text.end());
    }
    void parent(std::uint64_t id) {
        raw({0x05, id < 128 ? 2 : 3, 0x00});
        varint(id);
    }
    void fill(std::size_t n) { bytes.insert(bytes.end(), n, 0xFF); }
    // Filler up to `offset`, where a shell keeps its name.
    void fillTo(std::size_t offset) { fill(offset > bytes.size() ? offset - bytes.size() : 0); }

    std::vector<std::uint8_t> bytes;
};

// Appends one of eight record shapes, picked at random, built around `id` and ids close to it.
void mixedRecord(Writer& w, std::mt19937& random, std::uint64_t id) {
    switch (random() % 8) {
        case 0: // object and shell
            w.raw({0x6C, 0x06});
            w.varint(id);
            w.parent(id + 1);
            w.name("Component");
            w.fill(3);
            {
                // Remembers where the shell starts, since its name must begin 14 bytes in however
                // long the ids are. For id 200 the tag takes 2 bytes, varint(202) 2 and the parent
                // field 5, so fillTo adds 5 bytes of filler.
                const std::size_t shell = w.bytes.size();
                w.raw({0x2D, 0x06});
                w.varint(id + 2);
                w.parent(id);
                w.fillTo(shell + 14);
                w.name("Component");
            }
            w.raw({0x66, 1, 0x7F, 0x67, 1, 0x02});
            break;
        case 1: // named Mesh child list
            w.raw({0x6D, 0x06});
            w.varint(id);
            w.raw({0x06, 0x03, 0x37, 4});
            // Writes four entries, matching the 4 that ends the list header above.
            for (int k = 0; k < 4; ++k) {
                w.byte(0x01);
                w.varint(id + 1 + static_cast<std::uint64_t>(k));
            }
            w.parent(id + 9);
            w.raw({0x06, 0x02, 0x01, 0x02});
            w.name("Mesh");
            break;
        case 2: // header-only list
            w.raw({0x6D, 0x00});
            w.varint(id);
            w.raw({0x06, 0x03, 0x10, 3, 1, 5, 1, 6, 1, 7});
            break;
        case 3: // explicit Weight
            w.raw({0x2D, 0x01, 0xFF, 0xFF, 0x04, 0x05, 0x03, 0x00, 0x81, 0x01, 0x06, 0x02, 0x01, 0x02});
            w.name("Component");
            w.raw({0x66, 1, 0x7F, 0x67, 1, 0x02});
            break;
        case 4: // Tendon
            w.raw({0x05, 0x03, 0x00, 0xC8, 0x01});
            w.name("Bone");
            w.raw({0x5F, 0x02, 0x00, 0x0B, 0x60, 4, 0, 0, 0x80, 0x3F});
            break;
        case 5: // legacy geometry object
            w.raw({0x07, 0x00});
            w.varint(id);
            w.parent(id + 3);
            w.raw({0x09, 0x01, 0x28, 0x66, 1, 1, 0x67, 1, 1, 0x6E, 0, 0x6F, 0});
            w.name("Component");
            break;
        case 6: // vertex and skin fields
            w.raw({0x18, 4, 0, 0, 0x80, 0x3F, 0x19, 4, 0, 0, 0x80, 0x3F, 0x68, 4, 0, 0, 0x80, 0x3F});
            w.raw({0x6C, 4, 0, 0, 0x80, 0x3F, 0x6D, 4, 0, 0, 0x80, 0x3F});
            break;
        default: // noise
            for (int k = 0; k < 24; ++k) {
                w.byte(static_cast<int>(random() & 0xFF));
            }
            break;
    }
    // Zero to seven bytes of filler, so records don't follow each other at fixed distances.
    w.fill(random() % 8);
}

std::vector<std::uint8_t> mixedBuffer() {
    // The fixed seed gives the same buffer on every run, which keeps timings comparable.
    std::mt19937 random(7);
    Writer w;
    std::uint64_t id = 1;
    while (w.bytes.size() < kBufferSize) {
        mixedRecord(w, random, id);
        // Steps by 12 and wraps within 1 to 20000: 1, 13, 25 and so on up to 19993, then 5.
        // Neighbouring records can share ids, as one record reaches up to id + 9.
        id = (id + 11) % 20000 + 1;
    }
    // The last record usually overshoots the size and is cut off here, possibly in the middle of a
    // field.
    w.bytes.resize(kBufferSize);
    return w.bytes;
}

// Every shell names a distinct parent, every parent a distinct owner Mesh
// whose child list names many further ids: thousands of distinct lookups.
std::vector<std::uint8_t> referenceDenseBuffer() {
    Writer w;
    // From 200 on, every id takes at least two varint bytes.
    std::uint64_t id = 200;
    while (w.bytes.size() < kBufferSize) {
        w.raw({0x6C, 0x06});
        w.varint(id);
        w.parent(id + 1);
        w.name("Component");
        w.raw({0x6D, 0x06});
        w.varint(id + 1);
        // Six references, id + 2 to id + 7, closed by the zero byte after the loop.
        for (int k = 0; k < 6; ++k) {
            w.raw({0x06});
            w.varint(id + 2 + static_cast<std::uint64_t>(k));
        }
        w.byte(0x00);
        const std::size_t shell = w.bytes.size();
        w.raw({0x2D, 0x06});
        w.varint(id + 8);
        // Points back at the object written first, whose own parent is the 0x6D object between
        // them. With id 200 the chain runs from 208 to 200 to 201.
        w.parent(id);
        w.fillTo(shell + 14);
        w.name("Component");
        w.raw({0x66, 1, 0x7F, 0x67, 1, 0x02});
        w.raw({0x6D, 0x06});
        w.varint(id + 9);
        // The 3 matches the three entries that follow: id, id + 2 and id + 3. The trailing 1
        // already opens the first entry, so only the other two write their own 0x01.
        w.raw({0x06, 0x03, 0x37, 3, 1});
        w.varint(id);
        w.byte(0x01);
        w.varint(id + 2);
        w.byte(0x01);
        w.varint(id + 3);
        w.parent(id + 1);
        w.raw({0x06, 0x02, 0x01, 0x02});
        w.name("Mesh");
        // A record uses id to id + 9 for its objects and references, so a step of 10 keeps records
        // from sharing ids.
        id += 10;
    }
    w.bytes.resize(kBufferSize);
    return w.bytes;
}

void runAnalyze(benchmark::State& state, const std::vector<std::uint8_t>& bytes) {
    // Declared outside the loop because the counters below read the result of the last iteration;
    // the diagnostics start empty each time.
    quorlin::rive_preview::RevWeightProbeSummary summary;
    for (auto _ : state) {
        Diagnostics diagnostics;
        summary = RevWeightProbe().analyze(bytes, diagnostics);
        benchmark::DoNotOptimize(summary);
    }
    // What the buffer exercised, to tell a fast run from one that found nothing.
    state.counters["shells"] = static_cast<double>(summary.revRawWeightComponentShellAllObjects);
    state.counters["ownerLists"] = static_cast<double>(summary.revRawWeightComponentShellTypedParentOwnerLists);
    state.counters["meshLists"] = static_cast<double>(summary.revMeshChildLists);
    state.counters["legacy"] = static_cast<double>(summary.revRawWeightLegacyGeometryStrictObjects);
    state.counters["explicit"] = static_cast<double>(summary.explicitWeight);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes.size()));
}

void BM_WeightProbeMixed8MiB(benchmark::State& state) {
    // Built once, before the timed loop starts, and reused if the benchmark function is called
    // again.
    static const std::vector<std::uint8_t> bytes = mixedBuffer();
    runAnalyze(state, bytes);
}

void BM_WeightProbeReferenceDense8MiB(benchmark::State& state) {
    static const std::vector<std::uint8_t> bytes = referenceDenseBuffer();
    runAnalyze(state, bytes);
}

} // namespace

// Fixes the run at two passes over the buffer instead of letting the library choose a count.
BENCHMARK(BM_WeightProbeMixed8MiB)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_WeightProbeReferenceDense8MiB)->Unit(benchmark::kMillisecond)->Iterations(2);

BENCHMARK_MAIN();
