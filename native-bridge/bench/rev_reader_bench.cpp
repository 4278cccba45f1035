// Reading revision files: a plausible synthetic file and hostile ones built
// to make the signature searches and the string scan quadratic.

#include "rive_preview/rev/rev_reader.hpp"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

using namespace quorlin::rive_preview;

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t kMiB = 1024 * 1024;

void append(Bytes& bytes, const std::string& text) { bytes.insert(bytes.end(), text.begin(), text.end()); }

void appendU32(Bytes& bytes, std::uint32_t value, bool bigEndian) {
    for (int i = 0; i < 4; ++i) {
        const int shift = bigEndian ? 8 * (3 - i) : 8 * i;
        bytes.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

void appendName(Bytes& bytes, std::uint8_t key, const std::string& name) {
    bytes.push_back(key);
    bytes.push_back(static_cast<std::uint8_t>(name.size()));
    append(bytes, name);
}

// Records with names, numbers and the odd embedded image, like an editor file.
Bytes syntheticRevision(std::size_t size) {
    static const char* names[] = {"L-bone 1",   "R-Forearm", "Head",    "Timeline 1", "Idle",   "Walk",
                                  "State Machine 1", "Group 3", "Rectangle", "Path 12", "Fill", "Auto Width"};
    std::mt19937 random(42);
    Bytes bytes = {1, 0, 7, 3, 'A', 'R', 'T'};
    while (bytes.size() < size) {
        const unsigned roll = random() % 100;
        if (roll < 40) {
            appendName(bytes, static_cast<std::uint8_t>(4 + random() % 60), names[random() % 12]);
        } else if (roll < 98) {
            for (int k = int(random() % 48); k > 0; --k) {
                bytes.push_back(static_cast<std::uint8_t>(random()));
            }
        } else if (roll < 99) {
            const Bytes png = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 0, 'I', 'E', 'N', 'D', 0, 0, 0, 0};
            bytes.insert(bytes.end(), png.begin(), png.end());
        } else {
            append(bytes, "<svg viewBox='0 0 1 1'><rect/></svg>");
        }
    }
    bytes.resize(size);
    return bytes;
}

Bytes repeated(const Bytes& unit, std::size_t size) {
    Bytes bytes;
    bytes.reserve(size + unit.size());
    while (bytes.size() < size) {
        bytes.insert(bytes.end(), unit.begin(), unit.end());
    }
    bytes.resize(size);
    return bytes;
}

// Opening svg tags without any closing one.
Bytes svgOpenings(std::size_t size) { return repeated({'<', 's', 'v', 'g'}, size); }

// Opening tags with a closing tag every 100000 bytes: every opening becomes a
// block, and every byte lies inside tens of thousands of them.
Bytes svgBlocks(std::size_t size) {
    Bytes bytes = svgOpenings(size);
    for (std::size_t at = 100000; at + 6 <= size; at += 100000) {
        std::copy_n("</svg>", 6, bytes.begin() + std::ptrdiff_t(at));
    }
    return bytes;
}

// RIFF headers whose blocks cover the header but not the form bytes, which
// the string scan then tries against every block.
Bytes riffHeaders(std::size_t size) {
    Bytes unit;
    append(unit, "RIFF");
    appendU32(unit, 0, false);
    append(unit, "WEBP");
    return repeated(unit, size);
}

// PNG signatures hidden in chunk data, each walk joining one long chain.
Bytes pngChains(std::size_t size) {
    Bytes bytes = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
    while (bytes.size() + 64 < size) {
        appendU32(bytes, 8, true);
        append(bytes, "tEXt");
        bytes.insert(bytes.end(), {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A});
        appendU32(bytes, 4, true);  // CRC read as the inner walk's chunk length
        appendU32(bytes, 0, true);
        append(bytes, "abcd");
        appendU32(bytes, 0, true);
    }
    appendU32(bytes, 0, true);
    append(bytes, "IEND");
    appendU32(bytes, 0, true);
    return bytes;
}

// Printable bytes only: every byte starts a candidate of up to 126 bytes.
Bytes printableNoise(std::size_t size) {
    std::mt19937 random(7);
    Bytes bytes(size);
    for (auto& byte : bytes) {
        byte = static_cast<std::uint8_t>(0x20 + random() % 95);
    }
    return bytes;
}

// Signal names back to back: the candidate limits and many regions.
Bytes denseBones(std::size_t size) {
    Bytes unit;
    appendName(unit, 4, "L-bone");
    unit.insert(unit.end(), 600, 0);
    appendName(unit, 55, "Idle");
    unit.insert(unit.end(), 600, 0);
    return repeated(unit, size);
}

void readDocument(benchmark::State& state, Bytes (*make)(std::size_t), std::size_t size) {
    const Bytes bytes = make(size);
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("kelvara_rev_bench_" + std::to_string(size) + ".rev");
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    const RevReader reader;
    std::size_t sections = 0;
    for (auto _ : state) {
        Diagnostics diagnostics;
        const RevDocument document = reader.readDocument(path.string(), diagnostics);
        sections = document.sections.size();
        benchmark::DoNotOptimize(sections);
    }
    std::filesystem::remove(path);
    state.counters["sections"] = double(sections);
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes.size()));
}

} // namespace

BENCHMARK_CAPTURE(readDocument, synthetic_8MiB, syntheticRevision, 8 * kMiB)->Unit(benchmark::kMillisecond);
// Hostile files at two sizes: a quadratic reader would take 16 times longer
// on the larger one, a linear one 4 times.
BENCHMARK_CAPTURE(readDocument, svg_openings_4MiB, svgOpenings, 4 * kMiB)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(readDocument, svg_openings_16MiB, svgOpenings, 16 * kMiB)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(readDocument, svg_blocks_4MiB, svgBlocks, 4 * kMiB)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(readDocument, svg_blocks_16MiB, svgBlocks, 16 * kMiB)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(readDocument, riff_headers_4MiB, riffHeaders, 4 * kMiB)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(readDocument, riff_headers_16MiB, riffHeaders, 16 * kMiB)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(readDocument, png_chains_4MiB, pngChains, 4 * kMiB)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(readDocument, png_chains_16MiB, pngChains, 16 * kMiB)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(readDocument, printable_4MiB, printableNoise, 4 * kMiB)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(readDocument, printable_16MiB, printableNoise, 16 * kMiB)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(readDocument, dense_names_16MiB, denseBones, 16 * kMiB)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
