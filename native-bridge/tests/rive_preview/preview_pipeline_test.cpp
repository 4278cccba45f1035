/*
 * Runs complete preview builds on files in a scratch folder and checks the returned result, the
 * bytes on disk and the diagnostic codes. A test prepares a request, changes the path it is about,
 * calls buildPreview and inspects the outcome. The source decides the classification: a header
 * with the ART marker makes a stream candidate, a PNG behind another marker gives a static picture
 * preview, and a source with neither gives an empty one. Missing, endless or clashing paths then
 * show which failures stop the build and which leave the template copy standing.
 */
#include "rive_preview/pipeline/preview_pipeline.hpp"

#include "rive_preview/core/hash.hpp"
#include "rive_preview/model/json_writer.hpp"

#include "preview_fixture.hpp"

#include "rive/file.hpp"
#include "rive/no_op_factory.hpp"

#include <gtest/gtest.h>

#include <algorithm>

using namespace quorlin::rive_preview;
using kelvara::test::Bytes;
using kelvara::test::codesOf;
using kelvara::test::fileExists;
using kelvara::test::readBytes;
using kelvara::test::revLikeArt;
using kelvara::test::ScratchDir;

namespace {

using Codes = std::vector<std::string>;

const Bytes& kSeed = kelvara::test::kRuntimeSeed;
const char* const kArtProbe = "runtime_record_parser.rev_like_art_probe";

class PreviewPipelineTest : public ::testing::Test {
protected:
    // Source and template exist on disk when this returns, but neither the output nor its folder
    // "out" does, so a successful build has to create both. The file names are fixed, so a second
    // call within one test would overwrite the first inputs.
    PreviewRequest request(const Bytes& source, const Bytes& templ = kSeed) {
        PreviewRequest r;
        r.sourcePath = scratch.write("source.rev", source);
        r.templatePath = scratch.write("template.riv", templ);
        r.outputPath = scratch.path("out/preview.riv");
        return r;
    }

    ScratchDir scratch;
};

void expectNoRawfile(const PreviewResult& result) {
    EXPECT_TRUE(result.rawfilePath.empty());
    EXPECT_TRUE(result.reportPath.empty());
    EXPECT_TRUE(result.rawfileSha256.empty());
}

std::size_t countOf(const Codes& codes, const std::string& code) {
    return static_cast<std::size_t>(std::count(codes.begin(), codes.end(), code));
}

bool importsWithTheRuntime(const Bytes& bytes) {
    // Declared before the file so that it is destroyed after it.
    rive::NoOpFactory factory;
    // Starting from malformed means that an import which never sets the status cannot pass for a
    // success.
    rive::ImportResult result = rive::ImportResult::malformed;
    const auto file = rive::File::import(rive::Span<const std::uint8_t>(bytes.data(), bytes.size()), &factory, &result);
    return result == rive::ImportResult::success && file != nullptr;
}

// A source of no known kind that still reads cleanly: a rev-like header
// whose marker is not "ART", then some bytes.
Bytes plainSource(const std::string& tail) {
    kelvara::test::RevFixture fixture;
    fixture.revHeader(1, 0, 9, "XYZ").text(tail);
    return fixture.bytes();
}

// Takes its bytes by value, so the caller's copy stays as it was. Empty input gives a bare PNG,
// which serves as a separate picture file.
Bytes withPng(Bytes bytes) {
    const Bytes png = kelvara::test::pngOfSize(720, 520);
    bytes.insert(bytes.end(), png.begin(), png.end());
    return bytes;
}

} // namespace

TEST_F(PreviewPipelineTest, GuardRefusalReturnsAtOnce) {
    PreviewRequest r = request(revLikeArt(kelvara::test::importableBody()));
    const std::string source = r.sourcePath;
    // This spells the source's own path by a detour through a folder that was never created;
    // comparing the two strings alone would not reveal the clash.
    r.outputPath = scratch.path("sub/../source.rev");
    const PreviewResult result = PreviewPipeline().buildPreview(r);
    EXPECT_FALSE(result.ok);
    // The path is reported as requested, with the detour still in it.
    EXPECT_EQ(result.outputPath, r.outputPath);
    EXPECT_EQ(codesOf(result.diagnostics), Codes{"template_guard.source_overwrite"});
    // The guard comes before classification and hashing, so both fields stay empty and its code is
    // the only diagnostic.
    EXPECT_TRUE(result.classificationCode.empty());
    EXPECT_TRUE(result.outputSha256.empty());
    EXPECT_EQ(readBytes(source), revLikeArt(kelvara::test::importableBody()));

    r.outputPath.clear();
    EXPECT_EQ(codesOf(PreviewPipeline().buildPreview(r).diagnostics), Codes{"template_guard.empty_output"});
}

TEST_F(PreviewPipelineTest, UnreadableSourceIsClassifiedButNotWritten) {
    PreviewRequest r = request({});
    r.sourcePath = scratch.path("missing.rev");
    const PreviewResult result = PreviewPipeline().buildPreview(r);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.classificationCode, "PARTIAL_SAFE_EMPTY_PREVIEW");
    EXPECT_EQ(result.classificationStatus, "partial");
    // The full list is compared, so order counts. The failed read appears on both sides of the
    // detector's entry, and the two probe writers still report although writing is disabled.
    EXPECT_EQ(codesOf(result.diagnostics),
              (Codes{"file.read_failed", "capability_detector.complete", "file.read_failed",
                     "preview_planner.write_disabled", "mesh_skin_writer.probe_only", "keyframe_writer.probe_only",
                     "preview_validator.write_not_allowed"}));
    // Index 4 is the mesh_skin_writer.probe_only entry from the list above; without a source it
    // has counted no records.
    EXPECT_NE(result.diagnostics.entries()[4].message.find("records=0 mesh=0"), std::string::npos);
    EXPECT_FALSE(fileExists(r.outputPath));
    EXPECT_TRUE(result.outputSha256.empty());
    expectNoRawfile(result);
}

TEST_F(PreviewPipelineTest, RevLikeStreamIsWrappedAndImports) {
    const PreviewRequest r = request(revLikeArt(kelvara::test::importableBody()));
    const PreviewResult result = PreviewPipeline().buildPreview(r);
    ASSERT_TRUE(result.ok) << codesOf(result.diagnostics).back();
    EXPECT_EQ(result.classificationCode, "B_RUNTIME_STREAM_DIRECT_WRAP_CANDIDATE");
    EXPECT_EQ(result.classificationStatus, "candidate");
    EXPECT_EQ(result.outputPath, r.outputPath);
    const Bytes written = readBytes(r.outputPath);
    EXPECT_EQ(result.outputSha256, Hash::sha256(written));
    EXPECT_EQ(result.outputSha256.size(), 64u);
    EXPECT_TRUE(importsWithTheRuntime(written));
    // After a success no file with ".tmp" added to the output name may be left beside it.
    EXPECT_FALSE(fileExists(r.outputPath + ".tmp"));
    expectNoRawfile(result);

    // Both probes parse the source: one ART probe line before the writer's own.
    const Codes codes = codesOf(result.diagnostics);
    // Splitting the codes at the first attempted phase keeps entries from the writer's own parsing
    // out of the count below.
    const auto writerStart = std::find(codes.begin(), codes.end(), "riv_writer.phase_attempted");
    ASSERT_NE(writerStart, codes.end());
    const Codes beforeWriter(codes.begin(), writerStart);
    EXPECT_EQ(countOf(beforeWriter, kArtProbe), 1u);
    const auto mesh = std::find(codes.begin(), codes.end(), "mesh_skin_writer.probe_only");
    const auto keyframes = std::find(codes.begin(), codes.end(), "keyframe_writer.probe_only");
    EXPECT_LT(mesh, keyframes);
    EXPECT_EQ(codes.back(), "riv_writer.phase_succeeded");
}

TEST_F(PreviewPipelineTest, RejectedStreamFallsBackAndKeepsTheClassification) {
    // After the type byte 01, the bytes 80 80 04 stand where a property key belongs. Read as a
    // varuint with the low 7 bits first they give 4 << 14 = 65536, and the runtime refuses the
    // stream.
    PreviewRequest r = request(revLikeArt({0x17, 0x00, 0x01, 0x80, 0x80, 0x04, 0x01, 0x00}));
    // The source holds no picture, so the fallback gets one from a file of its own.
    r.resourceSourcePath = scratch.write("images.bin", withPng({}));
    const PreviewResult result = PreviewPipeline().buildPreview(r);
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(result.classificationCode, "B_RUNTIME_STREAM_DIRECT_WRAP_CANDIDATE");
    const Codes codes = codesOf(result.diagnostics);
    EXPECT_EQ(countOf(codes, "riv_writer.phase_diagnostic.runtime_stream_writer.import_failed"), 1u);
    EXPECT_EQ(countOf(codes, "asset_writer.assets_written"), 1u);
    const Bytes written = readBytes(r.outputPath);
    // The output begins with the template, so nothing of the refused stream is left at its front.
    EXPECT_TRUE(std::equal(kSeed.begin(), kSeed.end(), written.begin()));
    EXPECT_EQ(result.outputSha256, Hash::sha256(written));
}

TEST_F(PreviewPipelineTest, FailedWriteOfAStreamPlanIsReclassified) {
    PreviewRequest r = request(revLikeArt({0x17, 0x00, 0x01, 0x80, 0x80, 0x04, 0x01, 0x00}));
    // The stream is refused as in the test before, and now the template to fall back on is missing
    // too, so the write as a whole fails.
    r.templatePath = scratch.path("missing-template.riv");
    const PreviewResult result = PreviewPipeline().buildPreview(r);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.classificationCode, "C_RUNTIME_STREAM_NEEDS_MIGRATION");
    EXPECT_EQ(result.classificationStatus, "blocked");
    EXPECT_EQ(result.classificationReason, "header/ToC wrapping reached runtime import preflight but the object "
                                           "stream is not directly accepted by the current runtime");
    // The new classification is announced as the last entry and only as info; the errors that
    // caused it come earlier in the list.
    const Diagnostic& last = result.diagnostics.entries().back();
    EXPECT_EQ(last.code, "preview_classifier.reclassified");
    EXPECT_EQ(last.severity, DiagnosticSeverity::info);
    EXPECT_EQ(last.message, "C_RUNTIME_STREAM_NEEDS_MIGRATION: " + result.classificationReason);
    EXPECT_TRUE(result.outputSha256.empty());
}

TEST_F(PreviewPipelineTest, FailedWriteWithoutAStreamKeepsThePlanClassification) {
    // The marker is not ART, so there is no stream to blame: the same missing template leaves the
    // classification alone, and no reclassified entry follows the read failure.
    PreviewRequest r = request(withPng(plainSource("images")));
    r.templatePath = scratch.path("missing-template.riv");
    const PreviewResult result = PreviewPipeline().buildPreview(r);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.classificationCode, "A_STATIC_ASSET_PREVIEW");
    EXPECT_EQ(codesOf(result.diagnostics).back(), "file.read_failed");
}

// A /proc file passes as a regular file of size 0 and may never end: as the
// source or the template it is read to the limit for unsized files and
// refused, and nothing is written; as the resource source it fails the
// picture phases only, and the template copy stands.
TEST_F(PreviewPipelineTest, EndlessProcFilesAsInputsEndInARefusal) {
    const std::string endless = "/proc/self/pagemap";
    // A code can arrive inside a longer one, as
    // riv_writer.phase_diagnostic.runtime_stream_writer.import_failed does, so only its end is
    // compared.
    const auto refusedRead = [](const PreviewResult& result) {
        const auto& entries = result.diagnostics.entries();
        return std::any_of(entries.begin(), entries.end(), [](const Diagnostic& entry) {
            const std::string suffix = "file.too_large";
            // The length check must come first: for a code shorter than the 14 characters of the
            // suffix the unsigned subtraction would wrap, and compare would throw.
            return entry.code.size() >= suffix.size() &&
                   entry.code.compare(entry.code.size() - suffix.size(), suffix.size(), suffix) == 0;
        });
    };
    {
        PreviewRequest r = request(withPng(plainSource("images")));
        r.sourcePath = endless;
        const PreviewResult result = PreviewPipeline().buildPreview(r);
        EXPECT_FALSE(result.ok);
        EXPECT_TRUE(refusedRead(result));
        EXPECT_FALSE(fileExists(r.outputPath));
    }
    {
        PreviewRequest r = request(withPng(plainSource("images")));
        r.templatePath = endless;
        const PreviewResult result = PreviewPipeline().buildPreview(r);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(codesOf(result.diagnostics).back(), "file.too_large");
        EXPECT_FALSE(fileExists(r.outputPath));
    }
    {
        PreviewRequest r = request(withPng(plainSource("images")));
        r.resourceSourcePath = endless;
        const PreviewResult result = PreviewPipeline().buildPreview(r);
        EXPECT_TRUE(result.ok);
        EXPECT_TRUE(refusedRead(result));
        // The source carries a PNG of its own, yet the output is the bare template: a resource
        // source that cannot be read is not replaced by the source.
        EXPECT_EQ(readBytes(r.outputPath), kSeed);
    }
}

TEST_F(PreviewPipelineTest, CorpusTemplateSeedsAnEmptyPreview) {
    // This comes first because corpusTemplatePath returns an empty path when there is no corpus
    // folder.
    KELVARA_REQUIRE_CORPUS();
    PreviewRequest r = request(plainSource("nothing"));
    r.templatePath = kelvara::test::corpusTemplatePath();
    const Bytes templ = readBytes(r.templatePath);
    // readBytes gives an empty list for a file it cannot open, and two empty lists would pass the
    // comparison below.
    ASSERT_FALSE(templ.empty());
    const PreviewResult result = PreviewPipeline().buildPreview(r);
    ASSERT_TRUE(result.ok) << JsonWriter::previewResultToJson(result);
    EXPECT_EQ(result.classificationCode, "PARTIAL_SAFE_EMPTY_PREVIEW");
    // The build succeeds, and this entry is what tells the caller that the preview shows nothing.
    EXPECT_NE(kelvara::test::findEntry(result.diagnostics, "preview_validator.no_visible_output"), nullptr);
    const Bytes written = readBytes(r.outputPath);
    EXPECT_EQ(written, templ);
    EXPECT_EQ(result.outputSha256, Hash::sha256(templ));
    EXPECT_TRUE(importsWithTheRuntime(written));
}

TEST_F(PreviewPipelineTest, CorpusTemplateWithAStaticImage) {
    KELVARA_REQUIRE_CORPUS();
    PreviewRequest r = request(withPng(plainSource("x")));
    r.templatePath = kelvara::test::corpusTemplatePath();
    const Bytes templ = readBytes(r.templatePath);
    const PreviewResult result = PreviewPipeline().buildPreview(r);
    ASSERT_TRUE(result.ok) << JsonWriter::previewResultToJson(result);
    EXPECT_EQ(result.classificationCode, "A_STATIC_ASSET_PREVIEW");
    const Bytes written = readBytes(r.outputPath);
    // A fatal check, because the read at index templ.size() below is only in range if bytes were
    // appended.
    ASSERT_GT(written.size(), templ.size() + 63);
    // The picture phases append, so the template must survive unchanged at the front.
    EXPECT_TRUE(std::equal(templ.begin(), templ.end(), written.begin()));
    EXPECT_EQ(written[templ.size()], 0x64);
    EXPECT_EQ(result.outputSha256, Hash::sha256(written));
    // Template, image record and assets together still import.
    EXPECT_TRUE(importsWithTheRuntime(written));
}
