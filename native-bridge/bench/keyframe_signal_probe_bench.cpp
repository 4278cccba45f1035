// The keyframe and signal probes on 8 MiB buffers: random bytes, a stream of
// plausible keyframe records, real files laid end to end, and hostile inputs
// that load the name search, the string scan and the type-key scans.

#include "support/corpus.hpp"

#include "rive_preview/probes/keyframe/rev_keyframe_probe.hpp"
#include "rive_preview/probes/keyframe/rev_signal_probe.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

using namespace quorlin::rive_preview;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Each generated buffer has exactly this size. The buffers are function statics, so once built
// they stay in memory until exit, up to six of them or 48 MiB.
constexpr std::size_t kSize = 8 * 1024 * 1024;

// Lays down whole copies of the unit and fills the remainder with 0xFF, so no copy is cut short. A
// 20-byte unit fits 419430 times, which leaves 8 bytes of filler. The unit must not be empty, or
// the loop would never end; one larger than kSize would yield filler alone.
Bytes repeatToSize(const Bytes& unit) {
    Bytes bytes;
    bytes.reserve(kSize);
    while (bytes.size() + unit.size() <= kSize) {
        bytes.insert(bytes.end(), unit.begin(), unit.end());
    }
    bytes.resize(kSize, 0xFF);
    return bytes;
}

const Bytes& randomBytes() {
    // The fixed seed gives the same bytes on every run, so timings can be compared between builds.
    // As a static, the buffer is filled once, on the first call, however often the library calls
    // the benchmark again to settle its iteration count.
    static const Bytes kBytes = [] {
        std::mt19937 rng(7);
        Bytes bytes(kSize);
        for (auto& b : bytes) {
            b = static_cast<std::uint8_t>(rng());
        }
        return bytes;
    }();
    return kBytes;
}

// Writes the key, a one-byte length and the payload: key 54 with payload 3C becomes 36 01 3C. The
// length is cast to a single byte, so a payload must stay within 255 bytes.
void field(Bytes& out, std::uint8_t key, const Bytes& payload) {
    out.push_back(key);
    out.push_back(static_cast<std::uint8_t>(payload.size()));
    out.insert(out.end(), payload.begin(), payload.end());
}

// An animation block with keyed objects, properties and explicit and default
// keyframes whose chains close; identities vary so the sets grow.
const Bytes& recordStream() {
    static const Bytes kBytes = [] {
        Bytes bytes;
        // The loop checks the size only between blocks, so the last one runs past kSize. A block
        // is 571 bytes, well within the spare 4096, so the buffer never reallocates.
        bytes.reserve(kSize + 4096);
        std::uint32_t serial = 0;
        while (bytes.size() < kSize) {
            // The serial's low twelve bits are split into two six-bit halves, each with the top
            // bit set: serial 70 gives 86 and 81. That keeps them apart from the type and field
            // keys, which are all below 0x80. The pairs repeat after 4096 blocks, so the
            // identities come round more than three times in the buffer.
            const std::uint8_t a = static_cast<std::uint8_t>(0x80 | (serial & 0x3F));
            const std::uint8_t b = static_cast<std::uint8_t>(0x80 | ((serial >> 6) & 0x3F));
            ++serial;
            const Bytes blockId = {0xA1, a, b};
            bytes.insert(bytes.end(), {0x1F, 0xA1, a, b, 0xA4});
            field(bytes, 54, {0x3C});
            // The length 10 is written by hand and counts "Timeline " plus one digit. The modulo
            // below keeps the number to one digit; a longer name would not match its length.
            bytes.insert(bytes.end(), {55, 10});
            const std::string name = "Timeline " + std::to_string(serial % 10);
            bytes.insert(bytes.end(), name.begin(), name.end());
            field(bytes, 57, {0x3C});
            field(bytes, 59, {0x01});
            for (std::uint8_t object = 0; object < 3; ++object) {
                const Bytes objectId = {0xB1, a, static_cast<std::uint8_t>(b ^ object)};
                bytes.push_back(0x19);
                bytes.insert(bytes.end(), objectId.begin(), objectId.end());
                bytes.push_back(0xB4);
                field(bytes, 51, {object});
                // The links are made here and below: field 52 repeats the first three identity
                // bytes of the block, field 71 those of the object and field 72 those of the
                // property. Changing an identity means changing what refers to it as well.
                field(bytes, 52, blockId);
                for (std::uint8_t property = 0; property < 2; ++property) {
                    // The last element is never written out. The two properties of an object
                    // differ in the byte that follows, D4 or D5, so field 72 holds the same three
                    // bytes for both.
                    const Bytes propertyId = {0xD1, a, static_cast<std::uint8_t>(b ^ object), property};
                    bytes.push_back(0x1A);
                    bytes.insert(bytes.end(), propertyId.begin(), propertyId.end() - 1);
                    bytes.push_back(static_cast<std::uint8_t>(0xD4 + property));
                    field(bytes, 71, objectId);
                    field(bytes, 53, {property == 0 ? std::uint8_t{13} : std::uint8_t{121}});
                    const Bytes ref(propertyId.begin(), propertyId.end() - 1);
                    for (std::uint8_t frame = 0; frame < 4; ++frame) {
                        bytes.insert(bytes.end(), {0x1E, 0xE1, 0xE2, 0xE3, 0xE4});
                        field(bytes, 72, ref);
                        field(bytes, 67, {frame});
                        // Frames 0 and 2 carry field 70, while 1 and 3 omit it and carry field 68,
                        // so both kinds appear equally often.
                        if (frame % 2 == 0) {
                            field(bytes, 70, {0x00, 0x00, 0x80, 0x3F});
                        } else {
                            field(bytes, 68, {0x01});
                        }
                    }
                }
            }
            bytes.insert(bytes.end(), 8, 0xFF);
        }
        // Cuts the last block to fit: 14691 whole blocks take 8388561 bytes, and the next one ends
        // after 47 bytes, inside its first property record.
        bytes.resize(kSize);
        return bytes;
    }();
    return kBytes;
}

// The corpus files laid end to end up to the buffer size; empty without the corpus.
const Bytes& corpusBytes() {
    static const Bytes kBytes = [] {
        Bytes bytes;
        for (const auto& path : kelvara::test::corpusRivFiles()) {
            const Bytes file = kelvara::test::readFileBytes(path);
            bytes.insert(bytes.end(), file.begin(), file.end());
            if (bytes.size() >= kSize) {
                break;
            }
        }
        // A small corpus is repeated as a whole until the buffer is full. The empty case must be
        // kept out, since repeatToSize would not return from it.
        if (!bytes.empty() && bytes.size() < kSize) {
            bytes = repeatToSize(bytes);
        }
        // Trims a corpus that ran past the limit. Taking the minimum leaves an empty buffer empty
        // instead of growing it with zeros, and runProbe relies on that to skip.
        bytes.resize(std::min(bytes.size(), kSize));
        return bytes;
    }();
    return kBytes;
}

// Printable text throughout: every byte is a length prefix of a valid string.
const Bytes& printableText() {
    static const Bytes kBytes = [] {
        const std::string unit = "timeline state machine idle walk Timeline 1 xyzzy ";
        return repeatToSize(Bytes(unit.begin(), unit.end()));
    }();
    return kBytes;
}

// Name keys every few bytes, each with type keys and fps fields behind it.
const Bytes& denseNames() {
    static const Bytes kBytes = repeatToSize({0x1F, 0xA1, 0x36, 0x00, 0x1F, 0xA1, 0xA2, 0xA3, 0x36, 0x01, 0x00, 0x37,
                                              0x04, 'I', 'd', 'l', 'e', 0x49, 0x39, 0x3B});
    return kBytes;
}

// One key-frame type key repeated: an occurrence, and a field, at every byte.
const Bytes& typeKeyRun() {
    // The braces make a vector of one element, not one of 0x1E elements. A one-byte unit fills the
    // buffer exactly, without 0xFF at the end.
    static const Bytes kBytes = repeatToSize({0x1E});
    return kBytes;
}

// Probe must be default-constructible and offer analyze(bytes, diagnostics). A new probe and new
// diagnostics for each iteration keep results from piling up across iterations; making them is
// part of the measured time.
template <typename Probe>
void runProbe(benchmark::State& state, const Bytes& bytes) {
    if (bytes.empty()) {
        state.SkipWithError("corpus folder not found");
        return;
    }
    for (auto _ : state) {
        Diagnostics diagnostics;
        auto summary = Probe().analyze(bytes, diagnostics);
        benchmark::DoNotOptimize(summary);
    }
    // Uses the buffer's own size, so the library can report throughput as bytes per second.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes.size()));
}

// The buffer is an argument, so it is built before runProbe starts its timed loop. Both probes
// read the same buffers, which makes their figures comparable input by input.
void KeyFrameProbe_Random(benchmark::State& s) { runProbe<RevKeyFrameProbe>(s, randomBytes()); }
void KeyFrameProbe_RecordStream(benchmark::State& s) { runProbe<RevKeyFrameProbe>(s, recordStream()); }
void KeyFrameProbe_Corpus(benchmark::State& s) { runProbe<RevKeyFrameProbe>(s, corpusBytes()); }
void KeyFrameProbe_PrintableText(benchmark::State& s) { runProbe<RevKeyFrameProbe>(s, printableText()); }
void KeyFrameProbe_DenseNames(benchmark::State& s) { runProbe<RevKeyFrameProbe>(s, denseNames()); }
void KeyFrameProbe_TypeKeyRun(benchmark::State& s) { runProbe<RevKeyFrameProbe>(s, typeKeyRun()); }
void SignalProbe_Random(benchmark::State& s) { runProbe<RevSignalProbe>(s, randomBytes()); }
void SignalProbe_RecordStream(benchmark::State& s) { runProbe<RevSignalProbe>(s, recordStream()); }
void SignalProbe_Corpus(benchmark::State& s) { runProbe<RevSignalProbe>(s, corpusBytes()); }
void SignalProbe_PrintableText(benchmark::State& s) { runProbe<RevSignalProbe>(s, printableText()); }
void SignalProbe_DenseNames(benchmark::State& s) { runProbe<RevSignalProbe>(s, denseNames()); }

} // namespace

BENCHMARK(KeyFrameProbe_Random)->Unit(benchmark::kMillisecond);
BENCHMARK(KeyFrameProbe_RecordStream)->Unit(benchmark::kMillisecond);
BENCHMARK(KeyFrameProbe_Corpus)->Unit(benchmark::kMillisecond);
BENCHMARK(KeyFrameProbe_PrintableText)->Unit(benchmark::kMillisecond);
BENCHMARK(KeyFrameProbe_DenseNames)->Unit(benchmark::kMillisecond);
BENCHMARK(KeyFrameProbe_TypeKeyRun)->Unit(benchmark::kMillisecond);
BENCHMARK(SignalProbe_Random)->Unit(benchmark::kMillisecond);
BENCHMARK(SignalProbe_RecordStream)->Unit(benchmark::kMillisecond);
BENCHMARK(SignalProbe_Corpus)->Unit(benchmark::kMillisecond);
BENCHMARK(SignalProbe_PrintableText)->Unit(benchmark::kMillisecond);
BENCHMARK(SignalProbe_DenseNames)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
