/*
 * Carries one request from the output-path guard to the written preview, each stage handing its
 * product to the next: inputs become evidence, evidence a plan, and a validated plan the output.
 * One diagnostics list, owned by the result, runs through the stages, and an error in it from
 * reading or planning stops the road before the writer. The two probe writers report into lists of
 * their own, so their findings can be filtered first.
 */
#include "rive_preview/pipeline/preview_pipeline.hpp"

#include "rive_preview/pipeline/keyframe_writer.hpp"
#include "rive_preview/pipeline/mesh_skin_writer.hpp"
#include "rive_preview/pipeline/preview_inputs.hpp"
#include "rive_preview/pipeline/preview_planner.hpp"
#include "rive_preview/pipeline/preview_validator.hpp"
#include "rive_preview/rev/rev_reader.hpp"
#include "rive_preview/pipeline/riv_writer.hpp"
#include "rive_preview/pipeline/template_guard.hpp"

#include <algorithm>

namespace quorlin::rive_preview {

namespace {

const char* const kArtProbeCode = "runtime_record_parser.rev_like_art_probe";

// Compares code and message only; severity does not matter.
bool alreadyHolds(const Diagnostics& diagnostics, const Diagnostic& entry) {
    const auto& entries = diagnostics.entries();
    return std::any_of(entries.begin(), entries.end(), [&](const Diagnostic& existing) {
        return existing.code == entry.code && existing.message == entry.message;
    });
}

// The probes' infos and warnings reach the result, their errors do not: a
// probe cannot stop the road. Both probes parse the same source, so the
// second copy of the ART probe line is dropped.
void copyProbeDiagnostics(const Diagnostics& probes, Diagnostics& diagnostics) {
    for (const Diagnostic& entry : probes.entries()) {
        // The lookup is made in the destination, so a matching line that was there before the
        // probes also suppresses both copies.
        if (entry.code == kArtProbeCode && alreadyHolds(diagnostics, entry)) {
            continue;
        }
        // An entry that is neither warning nor info matches no branch and is dropped here.
        if (entry.severity == DiagnosticSeverity::warning) {
            diagnostics.warning(entry.code, entry.message);
        } else if (entry.severity == DiagnosticSeverity::info) {
            diagnostics.info(entry.code, entry.message);
        }
    }
}

} // namespace

PreviewResult PreviewPipeline::buildPreview(const PreviewRequest& request) const {
    PreviewResult result;
    result.outputPath = request.outputPath;
    Diagnostics& diagnostics = result.diagnostics;

    // A refused path ends the road with the guard's messages and no classification in the result.
    if (!TemplateGuard().checkOutputPath(request.sourcePath, request.templatePath, request.outputPath,
                                         request.resourceSourcePath, diagnostics)) {
        return result;
    }

    // Each input is read once, here; every later stage works on these bytes.
    const PreviewInputs inputs(request.sourcePath, request.templatePath, request.resourceSourcePath);
    const EvidenceModel evidence = RevReader().readEvidence(inputs.source(), diagnostics);
    const PreviewPlan plan = PreviewPlanner().createPlan(evidence, request.templatePath, request.outputPath,
                                                         request.resourceSourcePath, inputs.resource(), diagnostics);
    // Copied before validation, so a plan that is refused below still tells how the file was
    // classified.
    result.classificationCode = plan.classificationCode;
    result.classificationStatus = plan.classificationStatus;
    result.classificationReason = plan.classificationReason;

    // The return values of both probes are ignored; only their messages are used.
    Diagnostics meshSkinProbe;
    MeshSkinWriter().writeMeshSkinClosure(inputs.source(), meshSkinProbe);
    Diagnostics keyframeProbe;
    KeyframeWriter().writeKeyframes(inputs.source(), keyframeProbe);
    Diagnostics probes;
    probes.merge(meshSkinProbe);
    probes.merge(keyframeProbe);
    copyProbeDiagnostics(probes, diagnostics);

    const ValidationReport report = PreviewValidator().validateBeforeRender(plan);
    diagnostics.merge(report.diagnostics);
    // The report covers the validator's own findings, while diagnostics also holds errors of the
    // earlier stages; either one stops the write.
    if (!report.ok || !diagnostics.ok()) {
        result.ok = false;
        return result;
    }

    const PreviewResult written = RivWriter().write(plan, inputs);
    result.mergeDiagnostics(written.diagnostics);
    result.ok = written.ok && diagnostics.ok();
    result.outputPath = written.outputPath;
    result.outputSha256 = written.outputSha256;

    // Reached only when the write as a whole failed. If the stream is rejected but the template
    // fallback gets written, result.ok is true and the plan's class
    // B_RUNTIME_STREAM_DIRECT_WRAP_CANDIDATE stays.
    if (!result.ok && plan.hasWritePhase(kRuntimeStreamPhase)) {
        result.classificationCode = "C_RUNTIME_STREAM_NEEDS_MIGRATION";
        result.classificationStatus = "blocked";
        result.classificationReason = "header/ToC wrapping reached runtime import preflight but the object stream is "
                                      "not directly accepted by the current runtime";
        diagnostics.info("preview_classifier.reclassified",
                         result.classificationCode + ": " + result.classificationReason);
    }
    return result;
}

} // namespace quorlin::rive_preview
