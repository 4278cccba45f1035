/*
 * Checks how the writer carries out a preview plan, phase by phase, and what it reports on the
 * way. Each test starts from a full plan in a scratch directory, changes one part of it and
 * compares the diagnostic codes in order with the bytes on disk. A runtime stream that succeeds
 * ends the work; if it fails, the template is copied and the visuals and assets are written on
 * top. Failures of the optional phases become warnings, while a template that cannot be read fails
 * the whole write.
 */
#include "rive_preview/pipeline/riv_writer.hpp"

#include "rive_preview/core/hash.hpp"

#include "preview_fixture.hpp"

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

// Partial, inferred support is the weakest level these tests give the writer, and it is enough for
// the phase to be attempted.
CapabilityResult writable(const std::string& name) {
    return CapabilityResult::partial(name, EvidenceLevel::inferred, FallbackMode::staticOnly, "test");
}

class RivWriterTest : public ::testing::Test {
protected:
    // A plan as the planner makes it for a rev-like source with an image.
    PreviewPlan fullPlan(const Bytes& source) {
        // Tests that need another route change fields of the returned plan. The source and
        // template files are already on disk by then, while the output path is only a name.
        PreviewPlan p;
        p.sourcePath = scratch.write("source.rev", source);
        p.templatePath = scratch.write("template.riv", kSeed);
        p.outputPath = scratch.path("out/preview.riv");
        p.allowWrite = true;
        p.addCapability(writable("Assets"));
        p.addCapability(writable("RevRuntimeStream"));
        p.addCapability(writable("StaticVisual"));
        p.addCapability(CapabilityResult::supported("TemplateCopy", EvidenceLevel::verified));
        // The stream phase stands first because its success makes the other three needless.
        for (const char* phase : {"write-runtime-stream", "copy-template", "write-visuals", "write-assets"}) {
            p.addWritePhase(phase);
        }
        return p;
    }

    ScratchDir scratch;
};

// Appends the PNG after the given bytes, so it can sit behind a rev-like stream or a runtime file;
// an empty start gives a file that is just the image.
Bytes withImage(const Bytes& start) {
    Bytes out = start;
    const Bytes png = kelvara::test::pngOfSize(720, 520);
    out.insert(out.end(), png.begin(), png.end());
    return out;
}

} // namespace

TEST_F(RivWriterTest, WriteNotAllowed) {
    PreviewPlan p = fullPlan(withImage(revLikeArt(kelvara::test::importableBody())));
    p.allowWrite = false;
    const PreviewResult result = RivWriter().write(p);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.outputPath, p.outputPath);
    // The permission is checked before any phase: this is the only entry, with no attempted phase
    // in front of it. The result still carries the planned output path.
    ASSERT_EQ(codesOf(result.diagnostics), Codes{"riv_writer.write_not_allowed"});
    EXPECT_EQ(result.diagnostics.entries()[0].message, "preview plan does not allow writing output");
    EXPECT_FALSE(fileExists(p.outputPath));
}

TEST_F(RivWriterTest, SuccessfulRuntimeStreamEndsTheWriting) {
    const PreviewPlan p = fullPlan(revLikeArt(kelvara::test::importableBody()));
    const PreviewResult result = RivWriter().write(p);
    EXPECT_TRUE(result.ok);
    // Four entries from one attempted phase: copy-template, write-visuals and write-assets were
    // planned too but leave no trace.
    EXPECT_EQ(codesOf(result.diagnostics),
              (Codes{"riv_writer.phase_attempted", "runtime_record_parser.rev_like_art_probe",
                     "runtime_stream_writer.wrapped", "riv_writer.phase_succeeded"}));
    EXPECT_EQ(result.diagnostics.entries()[0].message, "attempting write phase: write-runtime-stream");
    EXPECT_EQ(result.diagnostics.entries()[3].message, "write phase succeeded: write-runtime-stream");
    const Bytes written = readBytes(p.outputPath);
    EXPECT_EQ(std::string(written.begin(), written.begin() + 4), "RIVE");
    EXPECT_EQ(result.outputSha256, Hash::sha256(written));
    EXPECT_TRUE(result.classificationCode.empty());
    EXPECT_TRUE(result.rawfileSha256.empty());
}

TEST_F(RivWriterTest, FailedRuntimeStreamFallsBackToTheTemplateRoad) {
    // A runtime file as source: the stream phase refuses it, the image remains.
    const PreviewPlan p = fullPlan(withImage(kSeed));
    const PreviewResult result = RivWriter().write(p);
    EXPECT_TRUE(result.ok);
    // The failed phase first gets its own warning, then its inner diagnostic follows under the
    // riv_writer.phase_diagnostic prefix, with the phase name in brackets before the message. The
    // three remaining phases then run in order.
    EXPECT_EQ(codesOf(result.diagnostics),
              (Codes{"riv_writer.phase_attempted", "riv_writer.phase_failed_nonfatal",
                     "riv_writer.phase_diagnostic.runtime_stream_writer.not_rev_like_art",
                     "riv_writer.phase_attempted", "riv_writer.phase_succeeded", "riv_writer.phase_attempted",
                     "static_visual_writer.static_image_written", "riv_writer.phase_succeeded",
                     "riv_writer.phase_attempted", "asset_writer.assets_written", "riv_writer.phase_succeeded"}));
    const auto& entries = result.diagnostics.entries();
    EXPECT_EQ(entries[1].severity, DiagnosticSeverity::warning);
    EXPECT_EQ(entries[1].message, "write phase failed but preview generation will continue with the safest "
                                  "available output: write-runtime-stream");
    EXPECT_EQ(entries[2].severity, DiagnosticSeverity::warning);
    EXPECT_EQ(entries[2].message, "[write-runtime-stream] source is not a rev-like ART runtime stream");
    EXPECT_EQ(entries[3].message, "attempting write phase: copy-template");

    // Template bytes, then the 63-byte image record, then the assets.
    const Bytes written = readBytes(p.outputPath);
    // Must be strictly greater, because the byte at seed size plus 63 is read below.
    ASSERT_GT(written.size(), kSeed.size() + 63);
    EXPECT_TRUE(std::equal(kSeed.begin(), kSeed.end(), written.begin()));
    EXPECT_EQ(written[kSeed.size()], 0x64);
    EXPECT_EQ(written[kSeed.size() + 63], 0x17);
    EXPECT_EQ(result.outputSha256, Hash::sha256(written));
}

TEST_F(RivWriterTest, InnerInfosStayInfosWhenRecoded) {
    // A rev-like stream the preflight rejects: its parser info is re-coded as an info.
    PreviewPlan p = fullPlan(revLikeArt({0x17, 0x00, 0x01, 0x80, 0x80, 0x04, 0x01, 0x00}));
    p.resourceSourcePath = scratch.write("images.bin", withImage({}));
    const PreviewResult result = RivWriter().write(p);
    EXPECT_TRUE(result.ok);
    const Diagnostic* probe =
        kelvara::test::findEntry(result.diagnostics, "riv_writer.phase_diagnostic.runtime_record_parser.rev_like_art_probe");
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->severity, DiagnosticSeverity::info);
    // A search with rfind limited to position 0 matches only at the start, so this tests the
    // beginning of the message and leaves the parsed details open.
    EXPECT_EQ(probe->message.rfind("[write-runtime-stream] rev-like ART runtime stream probe parsed", 0), 0u);
    const Diagnostic* failed =
        kelvara::test::findEntry(result.diagnostics, "riv_writer.phase_diagnostic.runtime_stream_writer.import_failed");
    ASSERT_NE(failed, nullptr);
    EXPECT_EQ(failed->severity, DiagnosticSeverity::warning);
}

TEST_F(RivWriterTest, TemplateOnlyPlanReportsSkippedPhases) {
    PreviewPlan p = fullPlan(withImage(kSeed));
    p.writePhases = {}; // even without "copy-template" the template is copied
    const PreviewResult result = RivWriter().write(p);
    EXPECT_TRUE(result.ok);
    // The two optional phases are reported as skipped when they are not planned, but a missing
    // write-runtime-stream gives no entry.
    ASSERT_EQ(codesOf(result.diagnostics), (Codes{"riv_writer.phase_attempted", "riv_writer.phase_succeeded",
                                                  "riv_writer.phase_skipped", "riv_writer.phase_skipped"}));
    EXPECT_EQ(result.diagnostics.entries()[2].message,
              "write phase skipped: write-visuals; no supported visible writer phase was planned for this source");
    EXPECT_EQ(result.diagnostics.entries()[3].message,
              "write phase skipped: write-assets; no supported asset writer phase was planned for this source");
    EXPECT_EQ(readBytes(p.outputPath), kSeed);
    EXPECT_EQ(result.outputSha256, Hash::sha256(kSeed));
}

TEST_F(RivWriterTest, FailedLaterPhasesKeepTheEarlierOutput) {
    // No image anywhere: both optional phases fail, the template copy stays.
    PreviewPlan p = fullPlan(kSeed);
    // Leaving out the stream phase keeps its failure out of the expected codes, so only the two
    // image phases can fail.
    p.writePhases = {"copy-template", "write-visuals", "write-assets"};
    const PreviewResult result = RivWriter().write(p);
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(codesOf(result.diagnostics),
              (Codes{"riv_writer.phase_attempted", "riv_writer.phase_succeeded", "riv_writer.phase_attempted",
                     "riv_writer.phase_failed_nonfatal",
                     "riv_writer.phase_diagnostic.static_visual_writer.no_image_resources",
                     "riv_writer.phase_attempted", "riv_writer.phase_failed_nonfatal",
                     "riv_writer.phase_diagnostic.asset_writer.no_image_resources"}));
    // Neither failed phase may leave partial bytes behind: the file must still equal the template
    // exactly.
    EXPECT_EQ(readBytes(p.outputPath), kSeed);
}

TEST_F(RivWriterTest, MissingTemplateFailsTheWrite) {
    PreviewPlan p = fullPlan(withImage(kSeed));
    p.templatePath = scratch.path("missing.riv");
    const PreviewResult result = RivWriter().write(p);
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.outputSha256.empty());
    const Codes codes = codesOf(result.diagnostics);
    ASSERT_GE(codes.size(), 2u);
    // The stream phase is tried first and fails on this source, so only the last two codes are
    // compared. The size check above keeps the unsigned index from wrapping.
    EXPECT_EQ(codes[codes.size() - 2], "riv_writer.phase_attempted");
    // The read error keeps its own code, without the prefix given to failures the writer can
    // survive, because nothing is left to fall back on.
    EXPECT_EQ(codes.back(), "file.read_failed");
    EXPECT_FALSE(fileExists(p.outputPath));
}
