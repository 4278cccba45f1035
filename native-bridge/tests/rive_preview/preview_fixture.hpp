#pragma once

// Files and byte builders shared by the preview pipeline tests: a scratch
// folder per test, rev-like ART sources whose bodies the runtime imports,
// pictures of a chosen size, and the corpus template.

#include "rev_fixture_builder.hpp"
#include "rive_preview/core/diagnostics.hpp"
#include "rive_preview/model/preview_plan.hpp"
#include "rive_preview/pipeline/asset_writer.hpp"
#include "rive_preview/pipeline/preview_inputs.hpp"
#include "rive_preview/pipeline/preview_planner.hpp"
#include "rive_preview/pipeline/runtime_stream_writer.hpp"
#include "rive_preview/pipeline/static_visual_writer.hpp"
#include "support/corpus.hpp"
#include "support/diagnostic_codes.hpp"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace kelvara::test {

using Bytes = std::vector<std::uint8_t>;

inline const quorlin::rive_preview::Diagnostic* findEntry(const quorlin::rive_preview::Diagnostics& diagnostics,
                                                          const std::string& code) {
    for (const auto& entry : diagnostics.entries()) {
        if (entry.code == code) {
            return &entry;
        }
    }
    return nullptr;
}

// A folder of its own under the system's temporary folder, removed at the end.
class ScratchDir {
public:
    ScratchDir() {
        std::random_device random;
        m_dir = std::filesystem::temp_directory_path() /
                ("kelvara_preview_" + std::to_string(random()) + std::to_string(random()));
        std::filesystem::create_directories(m_dir);
    }
    ~ScratchDir() {
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    std::string path(const std::string& name) const { return (m_dir / name).string(); }
    const std::filesystem::path& dir() const { return m_dir; }

    std::string write(const std::string& name, const Bytes& bytes) const {
        const std::string target = path(name);
        std::ofstream out(target, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return target;
    }

private:
    std::filesystem::path m_dir;
};

// The header of an empty runtime file: what the picture writers append to.
inline const Bytes kRuntimeSeed = {'R', 'I', 'V', 'E', 7, 0, 1, 0, 0x17, 0};

// A plan that may write `capability` (partly, inferred), reading `resource`
// as the source and appending to `output`.
inline quorlin::rive_preview::PreviewPlan writerPlan(ScratchDir& scratch, const std::string& capability,
                                                     const Bytes& resource, const Bytes& output = kRuntimeSeed) {
    using namespace quorlin::rive_preview;
    PreviewPlan p;
    p.sourcePath = scratch.write("source.rev", resource);
    p.outputPath = scratch.write("out.riv", output);
    p.allowWrite = true;
    p.addCapability(CapabilityResult::partial(capability, EvidenceLevel::inferred, FallbackMode::staticOnly, "test"));
    return p;
}

inline Bytes readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline bool fileExists(const std::string& path) {
    std::error_code ignored;
    return std::filesystem::exists(path, ignored);
}

// Body of a runtime stream the runtime imports: a backboard and one artboard
// named "A" (key 4 a string, keys 7 and 8 floats). The float bytes read as
// varuints of the same length, so the legacy field table cannot find more
// records in it and the registry's reading is the one kept.
inline Bytes importableBody() {
    return {0x17, 0x00, 0x01, 0x04, 0x01, 'A', 0x07, 0x80, 0x80, 0x80, 0x42, 0x08, 0x80, 0x80, 0x80, 0x42, 0x00};
}

// Rev-like header (version 1.2, the given file id, marker "ART") and a body.
inline Bytes revLikeArt(const Bytes& body, std::uint64_t fileId = 5) {
    RevFixture fixture;
    fixture.revHeader(1, 2, fileId);
    fixture.raw(body);
    return fixture.bytes();
}

// A PNG whose IHDR gives width x height, padded with an IDAT chunk so that
// the block reaches `minimumSize` bytes or more; ends with IEND.
inline Bytes pngOfSize(std::uint32_t width, std::uint32_t height, std::size_t padding = 0) {
    RevFixture fixture;
    fixture.pngSignature();
    RevFixture ihdr;
    ihdr.u32be(width).u32be(height).raw({8, 6, 0, 0, 0});
    fixture.pngChunk("IHDR", ihdr.bytes());
    fixture.pngChunk("IDAT", Bytes(padding, 0x11));
    fixture.pngChunk("IEND", {});
    return fixture.bytes();
}

inline void writeFile(const std::string& path, const Bytes& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline quorlin::rive_preview::InputFile inputOf(const std::string& path) {
    return quorlin::rive_preview::InputFile::read(path);
}

// The planner with its resource source read as the pipeline reads it.
inline quorlin::rive_preview::PreviewPlan createPlan(const quorlin::rive_preview::EvidenceModel& evidence,
                                                     const std::string& templatePath, const std::string& outputPath,
                                                     const std::string& resourceSourcePath,
                                                     quorlin::rive_preview::Diagnostics& diagnostics) {
    return quorlin::rive_preview::PreviewPlanner().createPlan(
        evidence, templatePath, outputPath, resourceSourcePath,
        inputOf(resourceSourcePath.empty() ? evidence.sourcePath : resourceSourcePath), diagnostics);
}

// Runs one write phase as the riv writer does, over the plan's files: the
// inputs read once and the output so far in memory, written back to the
// plan's output path when the phase succeeded.
template <typename Phase>
bool runPhase(const quorlin::rive_preview::PreviewPlan& plan, Phase&& phase) {
    const auto inputs = quorlin::rive_preview::PreviewInputs::of(plan);
    Bytes output = fileExists(plan.outputPath) ? readBytes(plan.outputPath) : Bytes();
    if (!phase(inputs, output)) {
        return false;
    }
    writeFile(plan.outputPath, output);
    return true;
}

inline bool writeStaticVisuals(const quorlin::rive_preview::PreviewPlan& plan,
                               quorlin::rive_preview::Diagnostics& diagnostics) {
    return runPhase(plan, [&](const quorlin::rive_preview::PreviewInputs& inputs, Bytes& output) {
        return quorlin::rive_preview::StaticVisualWriter().writeStaticVisuals(plan, inputs.resource(), output,
                                                                              diagnostics);
    });
}

inline bool writeAssets(const quorlin::rive_preview::PreviewPlan& plan, quorlin::rive_preview::Diagnostics& diagnostics) {
    return runPhase(plan, [&](const quorlin::rive_preview::PreviewInputs& inputs, Bytes& output) {
        return quorlin::rive_preview::AssetWriter().writeAssets(plan, inputs.resource(), output, diagnostics);
    });
}

inline bool writeRuntimeStream(const quorlin::rive_preview::PreviewPlan& plan,
                               quorlin::rive_preview::Diagnostics& diagnostics) {
    return runPhase(plan, [&](const quorlin::rive_preview::PreviewInputs& inputs, Bytes& output) {
        return quorlin::rive_preview::RuntimeStreamWriter().writeRuntimeStream(inputs.source(), output, diagnostics);
    });
}

// The template seed: a small runtime file from the corpus.
inline std::string corpusTemplatePath() {
    const std::filesystem::path dir = corpusRivDir();
    if (dir.empty()) {
        return {};
    }
    return (dir / "unit" / "library_export_test.riv").string();
}

} // namespace kelvara::test
