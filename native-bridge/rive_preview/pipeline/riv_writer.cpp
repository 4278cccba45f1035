#include "rive_preview/pipeline/riv_writer.hpp"

#include "rive_preview/pipeline/asset_writer.hpp"
#include "rive_preview/core/file_io.hpp"
#include "rive_preview/pipeline/riv_template_copier.hpp"
#include "rive_preview/pipeline/runtime_stream_writer.hpp"
#include "rive_preview/pipeline/static_visual_writer.hpp"

#include <string>

namespace quorlin::rive_preview {

namespace {

void phaseAttempted(Diagnostics& diagnostics, const std::string& phase) {
    diagnostics.info("riv_writer.phase_attempted", "attempting write phase: " + phase);
}

void phaseSucceeded(Diagnostics& diagnostics, const std::string& phase) {
    diagnostics.info("riv_writer.phase_succeeded", "write phase succeeded: " + phase);
}

// A failed phase never fails the preview: its errors travel on as warnings.
void phaseFailedButContinued(Diagnostics& diagnostics, const std::string& phase, const Diagnostics& inner) {
    diagnostics.warning("riv_writer.phase_failed_nonfatal",
                        "write phase failed but preview generation will continue with the safest available "
                        "output: " +
                            phase);
    for (const Diagnostic& entry : inner.entries()) {
        std::string code = "riv_writer.phase_diagnostic." + entry.code;
        std::string message = "[" + phase + "] " + entry.message;
        if (entry.severity == DiagnosticSeverity::info) {
            diagnostics.info(std::move(code), std::move(message));
        } else {
            diagnostics.warning(std::move(code), std::move(message));
        }
    }
}

void phaseSkipped(Diagnostics& diagnostics, const std::string& phase, const std::string& reason) {
    diagnostics.warning("riv_writer.phase_skipped", "write phase skipped: " + phase + "; " + reason);
}

template <typename PhaseWriter>
void runOptionalPhase(const PreviewPlan& plan, Diagnostics& diagnostics, const char* phase,
                      const char* skipReason, PhaseWriter&& writePhase) {
    if (!plan.hasWritePhase(phase)) {
        phaseSkipped(diagnostics, phase, skipReason);
        return;
    }
    phaseAttempted(diagnostics, phase);
    Diagnostics inner;
    if (writePhase(inner) && inner.ok()) {
        diagnostics.merge(inner);
        phaseSucceeded(diagnostics, phase);
    } else {
        phaseFailedButContinued(diagnostics, phase, inner);
    }
}

} // namespace

PreviewResult RivWriter::write(const PreviewPlan& plan) const {
    PreviewResult result;
    result.outputPath = plan.outputPath;
    Diagnostics& diagnostics = result.diagnostics;
    if (!plan.allowWrite) {
        diagnostics.error("riv_writer.write_not_allowed", "preview plan does not allow writing output");
        return result;
    }

    bool streamWritten = false;
    if (plan.hasWritePhase(kRuntimeStreamPhase)) {
        phaseAttempted(diagnostics, kRuntimeStreamPhase);
        Diagnostics inner;
        if (RuntimeStreamWriter().writeRuntimeStream(plan, inner) && inner.ok()) {
            diagnostics.merge(inner);
            result.ok = true;
            phaseSucceeded(diagnostics, kRuntimeStreamPhase);
            streamWritten = true;
        } else {
            phaseFailedButContinued(diagnostics, kRuntimeStreamPhase, inner);
        }
    }

    if (!streamWritten) {
        phaseAttempted(diagnostics, kCopyTemplatePhase);
        result.ok = RivTemplateCopier().copyTemplate(plan.templatePath, plan.outputPath, diagnostics);
        if (!result.ok) {
            return result;
        }
        phaseSucceeded(diagnostics, kCopyTemplatePhase);
        runOptionalPhase(plan, diagnostics, kVisualsPhase,
                         "no supported visible writer phase was planned for this source",
                         [&](Diagnostics& inner) { return StaticVisualWriter().writeStaticVisuals(plan, inner); });
        runOptionalPhase(plan, diagnostics, kAssetsPhase, "no supported asset writer phase was planned for this source",
                         [&](Diagnostics& inner) { return AssetWriter().writeAssets(plan, inner); });
    }

    FileIo::sha256OfFile(plan.outputPath, result.outputSha256, diagnostics);
    result.ok = diagnostics.ok();
    return result;
}

} // namespace quorlin::rive_preview
