// The corpus's first frames drawn by both renderers of the GL context against
// the reference player's frames: the GL renderer must draw every frame the
// CPU renderer draws within the strict frame measure.
#include "gl_frame_capture.hpp"
#include "render/gl/gl_proc_lookup.hpp"
#include "headless_egl.h"
#include "render_helpers.hpp"
#include "support/corpus.hpp"

#include "rive/artboard_instance.hpp"
#include "rive/assets/image_decoder.hpp"
#include "rive/file.hpp"
#include "rive/gl/gl_loader.hpp"
#include "rive/gpu/render_context_gl_impl.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <map>
#include <string>
#include <vector>

using namespace kelvara::bridge;

namespace {

using FrameRenderer = rive::gpu::RenderContextGLImpl::FrameRenderer;
// Width and height of each drawn frame. A reference image with another number of bytes cannot
// match.
constexpr int kSize = 256;

// The strict frame measure: a pixel is off when a channel differs by more
// than 48; a frame matches when at most 0.1% of its pixels plus 10% of the
// reference's non-background pixels are off (background: its most frequent
// colour).
bool matchesStrictly(const std::vector<uint8_t>& ours, const rive::DecodedImage& golden) {
    // Also turns the empty result of a failed draw into a mismatch with any reference that has
    // pixels.
    if (ours.size() != golden.rgba.size())
        return false;
    std::map<uint32_t, size_t> colours;
    size_t off = 0;
    for (size_t i = 0; i + 3 < ours.size(); i += 4) {
        const uint8_t* g = &golden.rgba[i];
        // Packs the reference pixel into one key. Alpha is widened before its shift, because 255
        // << 24 does not fit a signed int.
        colours[static_cast<uint32_t>(g[0]) | g[1] << 8 | g[2] << 16 | static_cast<uint32_t>(g[3]) << 24]++;
        for (int c = 0; c < 4; ++c) {
            if (std::abs(static_cast<int>(ours[i + c]) - static_cast<int>(g[c])) > 48) {
                ++off;
                // One channel is enough, so a pixel counts once however many of its channels are
                // off.
                break;
            }
        }
    }
    size_t background = 0;
    for (const auto& [colour, count] : colours)
        background = std::max(background, count);
    const size_t pixels = ours.size() / 4;
    // With 65536 pixels of which 60000 are background, the limit is 65.5 + 553.6 = 619.1, so 619
    // pixels may be off and 620 may not. A reference of a single colour leaves just the 65.
    return static_cast<double>(off) <= 0.001 * pixels + 0.1 * static_cast<double>(pixels - background);
}


// Draws through a context made for this call alone, so neither renderer inherits state from the
// other. A context, file or artboard that cannot be made gives an empty frame, which the measure
// then counts as no match.
std::vector<uint8_t> firstFrame(FrameRenderer frameRenderer, const std::vector<unsigned char>& bytes) {
    rive::gpu::RenderContextGLImpl::ContextOptions options;
    options.frameRenderer = frameRenderer;
    auto context = rive::gpu::RenderContextGLImpl::MakeContext(options);
    if (context == nullptr)
        return {};
    // The context serves as the factory for the file's resources. It is declared before the file
    // and the artboard, so it is destroyed after both.
    auto file = rive::File::import(rive::Span<const uint8_t>(bytes.data(), bytes.size()), context.get());
    std::unique_ptr<rive::ArtboardInstance> artboard = file != nullptr ? file->artboardDefault() : nullptr;
    if (artboard == nullptr)
        return {};
    kelvara::test::poseAtStart(*artboard);
    return kelvara::test::drawToTexture(*context, kSize, kSize, [&](rive::Renderer& renderer) {
        renderer.save();
        // Scales the artboard evenly to fit the square and centres it: bounds of 512 by 256 are
        // halved, leaving 64 pixels free above and below.
        renderer.transform(rive::computeAlignment(rive::Fit::contain, rive::Alignment::center,
                                                  rive::AABB(0, 0, kSize, kSize), artboard->bounds()));
        artboard->draw(&renderer);
        renderer.restore();
    });
}

TEST(GlRenderCorpus, GlRendererMatchesTheReferenceWhereverTheCpuRendererDoes) {
    KELVARA_REQUIRE_CORPUS();
    HeadlessEgl egl{};
    const char* failure = headlessEglOpen(&egl);
    ASSERT_EQ(failure, nullptr) << failure;
    ASSERT_EQ(rive::gl::gladLoadCustomLoader(gl_get_proc), 1);
    size_t compared = 0, cpuMatched = 0, glMatched = 0;
    std::vector<std::string> lost;
    for (const auto& riv : kelvara::test::corpusRivFiles()) {
        const auto relative = std::filesystem::relative(riv, kelvara::test::corpusRivDir());
        // The references mirror the folders of the corpus: a/b.riv is compared with a/b.t0.00.png.
        const auto goldenPath =
            kelvara::test::corpusGoldenDir() / relative.parent_path() / (relative.stem().string() + ".t0.00.png");
        // A file without a reference is left out of the compared count too.
        if (!std::filesystem::exists(goldenPath))
            continue;
        const auto goldenBytes = kelvara::test::readFileBytes(goldenPath);
        rive::DecodedImage golden;
        ASSERT_TRUE(rive::decodeImageBytes(rive::Span<const uint8_t>(goldenBytes.data(), goldenBytes.size()), golden));
        const auto bytes = kelvara::test::readFileBytes(riv);
        ++compared;
        const bool cpu = matchesStrictly(firstFrame(FrameRenderer::cpu, bytes), golden);
        const bool gl = matchesStrictly(firstFrame(FrameRenderer::gl, bytes), golden);
        cpuMatched += cpu;
        glMatched += gl;
        // Frames that both renderers miss are not held against the GL renderer; they show only in
        // the printed totals.
        if (cpu && !gl)
            lost.push_back(relative.string());
    }
    headlessEglClose(&egl);
    std::cout << "strict first-frame matches: CPU " << cpuMatched << ", GL " << glMatched << " of " << compared
              << "\n";
    // Without this, a corpus in which no reference was found would pass with nothing compared.
    ASSERT_GT(compared, 0u);
    std::string lostList;
    for (const auto& name : lost)
        lostList += "\n  " + name;
    EXPECT_TRUE(lost.empty()) << "matched by the CPU renderer only:" << lostList;
}

} // namespace
