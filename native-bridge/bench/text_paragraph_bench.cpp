// Cost of a 500-word paragraph wrapped in a 300-unit-wide box and drawn on
// the CPU renderer into a 256 x 256 frame: the first frame (shaping, line
// breaking and glyph outlines) and a steady frame that reuses the shaped
// result. Uses the font and text object of the corpus file unit/double_line.riv.
#include "corpus_artboard.hpp"
#include "cpu_only_impl.hpp"
#include "support/artboard_frame.hpp"

#include "rive/artboard_instance.hpp"
#include "rive/generated/text/text_value_run_base.hpp"
#include "rive/gpu/render_context.hpp"
#include "rive/text/text.hpp"

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>

namespace {

std::string paragraph(const char* salt) {
    static const char* const words[] = {"layout", "glyph", "wraps", "the", "quick", "brown", "fox", "jumps",
                                        "over", "a", "lazy", "dog", "while", "text", "shapes", "lines"};
    std::string text;
    for (int i = 0; i < 500; ++i) {
        text += words[(i * 7 + 3) % 16];
        text += i % 97 == 0 ? salt : " ";
    }
    return text;
}

struct ParagraphScene {
    rive::gpu::RenderContext context{std::make_unique<kelvara::bench::CpuOnlyImpl>()};
    std::optional<kelvara::bench::CorpusArtboard> loaded;
    rive::TextValueRun* run = nullptr;

    bool load(benchmark::State& state) {
        loaded = kelvara::bench::loadCorpusArtboard(state, "unit/double_line.riv", context);
        if (!loaded) {
            return false;
        }
        for (rive::Core* object : loaded->artboard->objects()) {
            if (object == nullptr) {
                continue;
            }
            if (object->is<rive::Text>()) {
                object->as<rive::Text>()->sizingValue(1); // auto height: wraps at width
                object->as<rive::Text>()->width(300.0f);
            } else if (object->is<rive::TextValueRun>()) {
                run = run == nullptr ? object->as<rive::TextValueRun>() : run;
                object->as<rive::TextValueRun>()->text(run == object ? paragraph(" ") : std::string());
            }
        }
        if (run == nullptr) {
            state.SkipWithError("no text run");
        }
        return run != nullptr;
    }

    void frame() {
        loaded->artboard->advance(0.0f);
        benchmark::DoNotOptimize(kelvara::test::drawArtboardFrame(context, *loaded->artboard, 256, 256));
    }
};

// Every iteration changes the run's text, so the paragraph is shaped anew.
void firstFrame(benchmark::State& state) {
    ParagraphScene scene;
    if (!scene.load(state)) {
        return;
    }
    const std::string variants[2] = {paragraph(" "), paragraph(", ")};
    size_t i = 0;
    for (auto _ : state) {
        scene.run->text(variants[i++ % 2]);
        scene.frame();
    }
}

void steadyFrame(benchmark::State& state) {
    ParagraphScene scene;
    if (!scene.load(state)) {
        return;
    }
    scene.frame();
    for (auto _ : state) {
        scene.frame();
    }
}

BENCHMARK(firstFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(steadyFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
