// Cost of a 500-word paragraph wrapped in a 300-unit-wide box and drawn on
// the CPU renderer into a 256 x 256 frame: the first frame (shaping, line
// breaking and glyph outlines) and a steady frame that reuses the shaped
// result. Uses the font and text object of the corpus file unit/double_line.riv.
#include "rive/artboard_instance.hpp"
#include "rive/file.hpp"
#include "rive/generated/text/text_value_run_base.hpp"
#include "rive/gpu/render_context.hpp"
#include "rive/renderer.hpp"
#include "rive/renderer/cpu_frame.hpp"
#include "rive/renderer/rive_renderer.hpp"
#include "rive/text/text.hpp"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

class CpuOnlyImpl : public rive::gpu::RenderContextImpl {
public:
    rive::rcp<rive::RenderImage> decodeImage(rive::Span<const uint8_t> bytes) override {
        return rive::decodeCpuImage(bytes);
    }
};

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
    std::vector<uint8_t> bytes;
    rive::gpu::RenderContext context{std::make_unique<CpuOnlyImpl>()};
    rive::rcp<rive::File> file;
    std::unique_ptr<rive::ArtboardInstance> artboard;
    rive::TextValueRun* run = nullptr;

    bool load() {
        const auto path = std::filesystem::path(KELVARA_SHARED_DIR) / "corpus" / "riv" / "unit" / "double_line.riv";
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
        file = rive::File::import(rive::Span<const uint8_t>(bytes.data(), bytes.size()), &context);
        artboard = file != nullptr ? file->artboardDefault() : nullptr;
        if (artboard == nullptr) {
            return false;
        }
        for (rive::Core* object : artboard->objects()) {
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
        return run != nullptr;
    }

    void frame() {
        artboard->advance(0.0f);
        rive::gpu::RenderContext::FrameDescriptor descriptor;
        descriptor.renderTargetWidth = 256;
        descriptor.renderTargetHeight = 256;
        descriptor.clearColor = 0xFF1E1E1E;
        context.beginFrame(descriptor);
        {
            rive::RiveRenderer renderer(&context);
            renderer.save();
            renderer.transform(rive::computeAlignment(rive::Fit::contain, rive::Alignment::center,
                                                      rive::AABB(0, 0, 256, 256), artboard->bounds()));
            artboard->draw(&renderer);
            renderer.restore();
        }
        benchmark::DoNotOptimize(context.flush({}));
    }
};

// Every iteration changes the run's text, so the paragraph is shaped anew.
void firstFrame(benchmark::State& state) {
    ParagraphScene scene;
    if (!scene.load()) {
        state.SkipWithError("corpus file not found");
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
    if (!scene.load()) {
        state.SkipWithError("corpus file not found");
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
