// Cost of drawing one path of very many vertices (a crafted file) into a
// small frame on the CPU renderer: update pass and drawing, per frame; and of
// such a path used as the clip of many small shapes.
#include "cpu_only_impl.hpp"
#include "riv_writer.hpp"
#include "support/artboard_frame.hpp"

#include "rive/artboard_instance.hpp"
#include "rive/file.hpp"
#include "rive/gpu/render_context.hpp"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

enum class Outline {
    spikes, // every edge crosses the artboard
    ring,   // vertices close together on a circle
};

// Adds one closed points path of `count` straight vertices on a 100 x 100
// artboard under the shape of id `shape`.
void addManyVertices(kelvara::test::RivWriter& w, double shape, int count, Outline outline) {
    const double path = shape + 1.0;
    w.object("PointsPath").prop("parentId", shape).propBool("isClosed", true);
    std::uint32_t seed = 12345;
    for (int i = 0; i < count; ++i) {
        double x = 0.0;
        double y = 0.0;
        if (outline == Outline::spikes) {
            seed = seed * 1664525u + 1013904223u;
            x = (seed >> 8) % 10000 / 100.0;
            seed = seed * 1664525u + 1013904223u;
            y = (seed >> 8) % 10000 / 100.0;
        } else {
            const double angle = 2.0 * 3.14159265358979 * i / count;
            x = 50.0 + 45.0 * std::cos(angle);
            y = 50.0 + 45.0 * std::sin(angle);
        }
        w.object("StraightVertex").prop("parentId", path).prop("x", x).prop("y", y);
    }
}

// One closed path of `count` straight vertices on a 100 x 100 artboard,
// filled, and stroked when asked.
std::vector<uint8_t> manyVertexFile(int count, Outline outline, bool stroked) {
    kelvara::test::RivWriter w;
    w.object("Backboard");
    w.object("Artboard").prop("name", "A").prop("width", 100.0).prop("height", 100.0);
    w.object("Shape").prop("parentId", 0.0); // 1
    addManyVertices(w, 1.0, count, outline);  // 2 ..
    const double paint = 3.0 + count;
    w.object("Fill").prop("parentId", 1.0);
    w.object("SolidColor").prop("parentId", paint).prop("colorValue", static_cast<double>(0xFF3080F0u));
    if (stroked) {
        w.object("Stroke").prop("parentId", 1.0).prop("thickness", 2.0);
        w.object("SolidColor").prop("parentId", paint + 2.0).prop("colorValue", static_cast<double>(0xFFFFFFFFu));
    }
    return w.bytes();
}

// A 10 x 10 grid of filled squares, all clipped by one unpainted shape whose
// path has `count` straight vertices.
std::vector<uint8_t> manyVertexClipFile(int count, Outline outline) {
    kelvara::test::RivWriter w;
    w.object("Backboard");
    w.object("Artboard").prop("name", "A").prop("width", 100.0).prop("height", 100.0);
    w.object("Node").prop("parentId", 0.0);                                 // 1: the clipped group
    w.object("ClippingShape").prop("parentId", 1.0).prop("sourceId", 3.0);  // 2
    w.object("Shape").prop("parentId", 0.0);                                // 3: the clip's source
    addManyVertices(w, 3.0, count, outline);                                // 4 ..
    double next = 5.0 + count;
    for (int i = 0; i < 100; ++i) {
        w.object("Shape").prop("parentId", 1.0).prop("x", 5.0 + (i % 10) * 10.0).prop("y", 5.0 + (i / 10) * 10.0);
        w.object("Rectangle").prop("parentId", next).prop("width", 9.0).prop("height", 9.0);
        w.object("Fill").prop("parentId", next);
        w.object("SolidColor").prop("parentId", next + 2.0).prop("colorValue", static_cast<double>(0xFF3080F0u));
        next += 4.0;
    }
    return w.bytes();
}

void drawFrames(benchmark::State& state, const std::vector<uint8_t>& bytes) {
    rive::gpu::RenderContext context(std::make_unique<kelvara::bench::CpuOnlyImpl>());
    auto file = rive::File::import(rive::Span<const uint8_t>(bytes.data(), bytes.size()), &context);
    auto artboard = file != nullptr ? file->artboardDefault() : nullptr;
    if (artboard == nullptr) {
        state.SkipWithError("fixture did not import");
        return;
    }
    const int size = static_cast<int>(state.range(1));
    for (auto _ : state) {
        artboard->advance(1.0f / 60.0f);
        benchmark::DoNotOptimize(kelvara::test::drawArtboardFrame(context, *artboard, size, size));
    }
    state.counters["vertices"] = static_cast<double>(state.range(0));
}

void drawManyVertices(benchmark::State& state, Outline outline, bool stroked) {
    drawFrames(state, manyVertexFile(static_cast<int>(state.range(0)), outline, stroked));
}

void spikes(benchmark::State& state) { drawManyVertices(state, Outline::spikes, false); }
void spikesStroked(benchmark::State& state) { drawManyVertices(state, Outline::spikes, true); }
void ring(benchmark::State& state) { drawManyVertices(state, Outline::ring, false); }
void ringStroked(benchmark::State& state) { drawManyVertices(state, Outline::ring, true); }
void spikesClip(benchmark::State& state) {
    drawFrames(state, manyVertexClipFile(static_cast<int>(state.range(0)), Outline::spikes));
}
void ringClip(benchmark::State& state) {
    drawFrames(state, manyVertexClipFile(static_cast<int>(state.range(0)), Outline::ring));
}

// {vertices, frame side}
BENCHMARK(spikes)->Args({2000, 64})->Args({20000, 64})->Args({200000, 64})->Args({200000, 512})->Unit(benchmark::kMillisecond);
BENCHMARK(spikesStroked)->Args({20000, 64})->Args({200000, 64})->Unit(benchmark::kMillisecond);
BENCHMARK(ring)->Args({200000, 64})->Args({200000, 512})->Unit(benchmark::kMillisecond);
BENCHMARK(ringStroked)->Args({200000, 64})->Unit(benchmark::kMillisecond);
BENCHMARK(spikesClip)->Args({2000, 64})->Args({20000, 64})->Args({200000, 64})->Args({200000, 512})->Unit(benchmark::kMillisecond);
BENCHMARK(ringClip)->Args({20000, 64})->Args({200000, 64})->Args({200000, 512})->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
