/*
 * Builds the whole preview in one memory buffer and writes it to disk once at the end. The runtime
 * stream is tried first and, if accepted, is the complete output; otherwise the template is copied
 * and the visuals and assets phases append to it. Each phase except the template copy reports into
 * an inner list, so its failure can be turned into warnings and the buffer put back. Only a failed
 * template copy or a failed final write ends in an error once writing has been allowed.
 */
#include "rive_preview/pipeline/riv_writer.hpp"

#include "rive_preview/pipeline/asset_writer.hpp"
#include "rive_preview/core/file_io.hpp"
#include "rive_preview/core/hash.hpp"
#include "rive_preview/pipeline/riv_template_copier.hpp"
#include "rive_preview/pipeline/runtime_stream_writer.hpp"
#include "rive_preview/pipeline/static_visual_writer.hpp"

#include <cstdint>
#include <string>
#include <vector>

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
    // Errors are lowered to warnings because the final result is taken from diagnostics.ok(). An
    // inner error with code "a.b" becomes the warning "riv_writer.phase_diagnostic.a.b".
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

// The optional phases only append: a failed one is undone by cutting the
// output back to where it began.
template <typename PhaseWriter>
void runOptionalPhase(const PreviewPlan& plan, std::vector<std::uint8_t>& output, Diagnostics& diagnostics,
                      const char* phase, const char* skipReason, PhaseWriter&& writePhase) {
    // A phase left out of the plan is reported as a warning, which does not affect the result.
    if (!plan.hasWritePhase(phase)) {
        phaseSkipped(diagnostics, phase, skipReason);
        return;
    }
    phaseAttempted(diagnostics, phase);
    Diagnostics inner;
    const std::size_t before = output.size();
    // Both tests are needed: a phase that returns true but has logged an error is undone as well.
    if (writePhase(inner) && inner.ok()) {
        diagnostics.merge(inner);
        phaseSucceeded(diagnostics, phase);
    } else {
        // If the output held 100 bytes and the phase added 40 before failing, this cuts it back to
        // 100. Changes to the first 100 bytes would not be undone, so a phase must leave them
        // alone.
        output.resize(before);
        phaseFailedButContinued(diagnostics, phase, inner);
    }
}

} // namespace

// Reads the input files itself; a caller that already holds PreviewInputs uses the other overload
// and avoids a second read.
PreviewResult RivWriter::write(const PreviewPlan& plan) const {
    return write(plan, PreviewInputs::of(plan));
}

PreviewResult RivWriter::write(const PreviewPlan& plan, const PreviewInputs& inputs) const {
    PreviewResult result;
    result.outputPath = plan.outputPath;
    Diagnostics& diagnostics = result.diagnostics;
    if (!plan.allowWrite) {
        diagnostics.error("riv_writer.write_not_allowed", "preview plan does not allow writing output");
        return result;
    }

    // Stays in memory until the end, so returning early leaves the file at outputPath untouched.
    std::vector<std::uint8_t> output;
    bool streamWritten = false;
    if (plan.hasWritePhase(kRuntimeStreamPhase)) {
        phaseAttempted(diagnostics, kRuntimeStreamPhase);
        Diagnostics inner;
        // On success the template and the optional phases are skipped, since the stream is the
        // whole file.
        if (RuntimeStreamWriter().writeRuntimeStream(inputs.source(), output, inner) && inner.ok()) {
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
        // A rejected stream may have left bytes behind, and the fallback has to start from an
        // empty buffer.
        output.clear();
        // Reports straight into diagnostics, unlike the other phases: without the template there
        // is nothing left to fall back on, so its error is final.
        result.ok = RivTemplateCopier().copyTemplate(inputs.templateFile(), output, diagnostics);
        if (!result.ok) {
            return result;
        }
        phaseSucceeded(diagnostics, kCopyTemplatePhase);
        // Visuals run before assets whatever their order in plan.writePhases, and assets are
        // appended to whatever visuals left.
        runOptionalPhase(plan, output, diagnostics, kVisualsPhase,
                         "no supported visible writer phase was planned for this source", [&](Diagnostics& inner) {
                             return StaticVisualWriter().writeStaticVisuals(plan, inputs.resource(), output, inner);
                         });
        runOptionalPhase(plan, output, diagnostics, kAssetsPhase,
                         "no supported asset writer phase was planned for this source", [&](Diagnostics& inner) {
                             return AssetWriter().writeAssets(plan, inputs.resource(), output, inner);
                         });
    }

    // One write of the whole preview: readers and other writers of the
    // output see the old file or this one, never a mix.
    if (FileIo::writeAllBytesAtomic(plan.outputPath, output, diagnostics, inputs.protectedInputs())) {
        // Hashes the same bytes that were just written; after a failed write the field keeps its
        // initial value.
        result.outputSha256 = Hash::sha256(output);
    }
    // Replaces the value set by the stream or template step, so a failed write also makes the
    // result false; warnings do not count.
    result.ok = diagnostics.ok();
    return result;
}

} // namespace quorlin::rive_preview
