// renderFrame's whole road through the bridge, as the Java host drives it:
// advance, draw and bring the pixels into a new Java array (the GL renderer
// through its texture and a read-back). Run on Mesa's software GL
// (surfaceless EGL), at the reference player's 512 x 512 and at 1920 x 1080,
// in the default mode (no thread of the library's own):
// - gl/: the GL renderer;
// - cpu/: the CPU renderer, redrawing only the rows where draws changed;
// - cpu-whole/: the same, every frame drawn whole (what the rows kept save);
// - cpu-paused/: the playback paused, so frames do not change (the cost of
//   a frame that is only copied out).
// The wall time per iteration is the time per frame. The CPU time, which a
// busy machine disturbs less, is that of all the process's threads for the
// GL renderer (the GL draws on threads of its own) and that of the calling
// thread for the CPU one, which draws nowhere else: the JVM's own threads
// (compiler, collector) stay out of it. Pin to one core (taskset -c 0) for
// one-core figures.
#include "corpus_artboard.hpp"
#include "handles/file_loading.hpp"
#include "render/frame_road.hpp"
#include "headless_egl.h"
#include "in_process_jvm.hpp"
#include "jni/java_frame_sink.hpp"
#include "render/rive_context.hpp"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

using namespace kelvara::bridge;

namespace {

enum class Mode { plain, whole, paused };

void renderFrames(benchmark::State& state, const std::string& backend, Mode mode, const std::string& relative) {
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    JNIEnv* env = inProcessJvm();
    if (env == nullptr) {
        state.SkipWithError("no JVM");
        return;
    }
    const auto path = kelvara::bench::corpusRivPath(state, relative);
    if (!path) {
        return;
    }
    HeadlessEgl gl{};
    if (const char* failure = headlessEglOpen(&gl)) {
        state.SkipWithError(failure);
        return;
    }
    setenv("KELVARA_RENDERER", backend.c_str(), 1);
    Result<RiveContext*> made = createContext();
    unsetenv("KELVARA_RENDERER");
    RiveContext* context = made.ok() ? made.value() : nullptr;
    RiveFileHandle* file = nullptr;
    if (context != nullptr) {
        FileHandleResult loaded = loadFile(context, path->string());
        if (loaded.ok())
            file = loaded.value().release();
    }
    if (file == nullptr) {
        state.SkipWithError("no context or file");
    } else {
        context->renderContext->cpuFrameAlwaysRedraw(mode == Mode::whole);
        file->paused = mode == Mode::paused;
        // The first frames make the target, the surface and the JVM's room
        // for the arrays: without them a slow frame would be timed alone.
        for (int warm = 0; warm < 3; ++warm) {
            env->PushLocalFrame(4);
            JavaFrameSink sink(env);
            benchmark::DoNotOptimize(renderFrame(context, file, width, height, sink));
            env->PopLocalFrame(nullptr);
        }
        for (auto _ : state) {
            env->PushLocalFrame(4);
            JavaFrameSink sink(env);
            renderFrame(context, file, width, height, sink);
            benchmark::DoNotOptimize(sink.frame());
            env->PopLocalFrame(nullptr);
        }
    }
    destroyFile(file);
    destroyContext(context);
    headlessEglClose(&gl);
}

const char* const kFiles[] = {
    "artwork/Santa_Claus.riv",   "artwork/Timer.riv",         "artwork/adventuretime_marceline-pb.riv",
    "artwork/car_demo.riv",      "artwork/coffee_loader.riv", "artwork/coin_demo.riv",
    "artwork/documentation.riv", "artwork/falling.riv",       "artwork/new_file.riv",
    "artwork/planets.riv",       "artwork/popsicle_loader.riv", "artwork/radio_button_example.riv",
    "artwork/skills_demov1.riv", "artwork/stopwatch.riv",     "artwork/tape.riv",
    "artwork/volume_bars.riv",   "unit/bad_skin.riv",         "unit/bullet_man.riv",
    "unit/hunter_x_demo.riv",    "unit/jellyfish_test.riv",   "unit/walle.riv",
    "unit/zombie_skins.riv",
};

const int kRegistered = [] {
    struct Variant {
        const char* name;
        const char* backend;
        Mode mode;
    };
    for (const Variant& variant : {Variant{"gl", "gl", Mode::plain}, Variant{"cpu", "cpu", Mode::plain},
                                   Variant{"cpu-whole", "cpu", Mode::whole},
                                   Variant{"cpu-paused", "cpu", Mode::paused}}) {
        for (const char* file : kFiles) {
            const std::string name = std::string(variant.name) + "/" + file;
            auto* registered = benchmark::RegisterBenchmark(name.c_str(), renderFrames, std::string(variant.backend),
                                                            variant.mode, std::string(file));
            if (variant.mode != Mode::paused)
                registered->Args({512, 512});
            registered->Args({1920, 1080})->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.5);
            if (std::string(variant.backend) == "gl")
                registered->MeasureProcessCPUTime();
        }
    }
    return 0;
}();

} // namespace

BENCHMARK_MAIN();
