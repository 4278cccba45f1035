// Cost of one animated frame on the CPU renderer: animation step, update
// pass and drawing a 256 x 256 frame (no GL upload).
#include "rive/animation/linear_animation_instance.hpp"
#include "rive/artboard_instance.hpp"
#include "rive/file.hpp"
#include "rive/gpu/render_context.hpp"
#include "rive/renderer.hpp"
#include "rive/renderer/cpu_frame.hpp"
#include "rive/renderer/rive_renderer.hpp"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

// Decodes images on the CPU and keeps frames in memory.
class CpuOnlyImpl : public rive::gpu::RenderContextImpl {
public:
    rive::rcp<rive::RenderImage> decodeImage(rive::Span<const uint8_t> bytes) override {
        return rive::decodeCpuImage(bytes);
    }
};

void drawFrames(benchmark::State& state, const std::string& relative) {
    const auto path = std::filesystem::path(KELVARA_SHARED_DIR) / "corpus" / "riv" / relative;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        state.SkipWithError("corpus file not found");
        return;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    rive::gpu::RenderContext context(std::make_unique<CpuOnlyImpl>());
    auto file = rive::File::import(rive::Span<const uint8_t>(bytes.data(), bytes.size()), &context);
    auto artboard = file != nullptr ? file->artboardDefault() : nullptr;
    if (artboard == nullptr) {
        state.SkipWithError("no artboard");
        return;
    }
    auto animation = artboard->animationAt(0);
    constexpr int kSize = 256;
    rive::gpu::RenderContext::FrameDescriptor frame;
    frame.renderTargetWidth = kSize;
    frame.renderTargetHeight = kSize;
    frame.clearColor = 0xFF1E1E1E;
    for (auto _ : state) {
        if (animation != nullptr) {
            animation->advance(1.0f / 60.0f);
            animation->apply(1.0f);
        }
        artboard->advance(1.0f / 60.0f);
        context.beginFrame(frame);
        {
            rive::RiveRenderer renderer(&context);
            renderer.save();
            renderer.transform(rive::computeAlignment(rive::Fit::contain, rive::Alignment::center,
                                                      rive::AABB(0, 0, kSize, kSize), artboard->bounds()));
            artboard->draw(&renderer);
            renderer.restore();
        }
        benchmark::DoNotOptimize(context.flush({}));
    }
}

BENCHMARK_CAPTURE(drawFrames, santa, std::string("artwork/Santa_Claus.riv"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(drawFrames, planets, std::string("artwork/planets.riv"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(drawFrames, zombie_skins, std::string("unit/zombie_skins.riv"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(drawFrames, tape_meshes, std::string("artwork/tape.riv"))->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
