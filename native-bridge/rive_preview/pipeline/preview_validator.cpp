/*
 * Checks that a plan agrees with itself: paths are filled in, writing is allowed, and each phase
 * it knows has its matching capability. Findings go into the report's own list, and a check does
 * not stop the ones after it. Errors make the report fail, while a plan that would show nothing
 * visible only earns a warning. Phases for mesh skin, proxy ownership and animation isolation are
 * passed to separate checkers once their capability is present.
 */
#include "rive_preview/pipeline/preview_validator.hpp"

#include "rive_preview/pipeline/animation_state_isolation_checker.hpp"
#include "rive_preview/pipeline/mesh_skin_closure_checker.hpp"
#include "rive_preview/pipeline/proxy_ownership_checker.hpp"

namespace quorlin::rive_preview {

namespace {

// Reports and carries on, so several phases lacking their capability each leave an error.
void requireWritableCapability(const PreviewPlan& plan, const std::string& capability, Diagnostics& diagnostics) {
    if (!plan.canWriteCapability(capability)) {
        diagnostics.error("preview_validator.required_capability_not_writable",
                          "write phase requires a writable capability: " + capability);
    }
}

// Template copy, assets and proxy ownership are not in the list, so a plan with only those phases
// counts as having no visible output.
bool hasVisibleWritePhase(const PreviewPlan& plan) {
    static const char* const visiblePhases[] = {kRuntimeStreamPhase, kVisualsPhase, "write-drawable-layers",
                                                "write-mesh-skin", "write-animation-state-isolation"};
    for (const char* phase : visiblePhases) {
        if (plan.hasWritePhase(phase)) {
            return true;
        }
    }
    return false;
}

void checkWritablePlan(const PreviewPlan& plan, Diagnostics& diagnostics) {
    if (plan.writePhases.empty()) {
        diagnostics.error("preview_validator.empty_write_phases", "writable preview plan has no write phases");
    }
    if (plan.capabilities.empty()) {
        diagnostics.error("preview_validator.empty_capabilities", "writable preview plan has no capability results");
    }
    // Pairs of phase and the capability it needs; a pair whose phase is not planned is passed
    // over.
    static const char* const required[][2] = {
        {kCopyTemplatePhase, "TemplateCopy"}, {kRuntimeStreamPhase, "RevRuntimeStream"}, {kAssetsPhase, "Assets"}};
    for (const auto& phase : required) {
        if (plan.hasWritePhase(phase[0])) {
            requireWritableCapability(plan, phase[1], diagnostics);
        }
    }
    // Kept out of the table because it reports under its own code.
    if (plan.hasWritePhase(kVisualsPhase) && !plan.canWriteCapability("StaticVisual")) {
        diagnostics.error("preview_validator.missing_static_visual_capability",
                          "write-visuals phase requires StaticVisual capability");
    }
    // Only warnings, so the plan still passes. A plan with just the template copy gets
    // rev_runtime_stream_skipped if it has a RevRuntimeStream capability, writable or not, and
    // no_visible_output otherwise.
    if (!hasVisibleWritePhase(plan)) {
        if (plan.hasCapability("RevRuntimeStream")) {
            diagnostics.warning("preview_validator.rev_runtime_stream_skipped",
                                "rev-like ART runtime stream was detected, but runtime stream writing is not "
                                "validated yet; unsupported runtime objects are skipped");
        } else {
            diagnostics.warning("preview_validator.no_visible_output",
                                "no writable visible feature matched this rev; generation will keep a safe empty "
                                "runtime seed instead of failing or risking a crash");
        }
    }
    // Presence is tested here so that a missing capability gets the validator's own code; the
    // checker then judges the capability that is there.
    if (plan.hasWritePhase("write-mesh-skin")) {
        if (plan.hasCapability("MeshSkin")) {
            MeshSkinClosureChecker().check(plan, diagnostics);
        } else {
            diagnostics.error("preview_validator.missing_mesh_skin_capability",
                              "write-mesh-skin phase requires MeshSkin capability");
        }
    }
    if (plan.hasWritePhase("write-proxy-ownership")) {
        // Presence alone is enough to enter; whether the capability is writable is decided in the
        // checker, which adds its own error if not.
        if (plan.hasCapability("ProxyOwnership")) {
            ProxyOwnershipChecker().check(plan, diagnostics);
        } else {
            diagnostics.error("preview_validator.missing_proxy_ownership_capability",
                              "write-proxy-ownership phase requires ProxyOwnership capability");
        }
    }
    if (plan.hasWritePhase("write-animation-state-isolation")) {
        if (plan.hasCapability("AnimationStateIsolation")) {
            // Does not end the branch: the checker below runs even when this has reported an
            // error.
            requireWritableCapability(plan, "AnimationStateIsolation", diagnostics);
            // No keyed-track extraction exists yet: the empty rule set
            // makes the checker refuse the phase.
            AnimationStateIsolationChecker().check({}, AnimationStateIsolationRules{}, diagnostics);
        } else {
            diagnostics.error("preview_validator.missing_animation_state_isolation_capability",
                              "write-animation-state-isolation phase requires AnimationStateIsolation capability");
        }
    }
}

} // namespace

ValidationReport PreviewValidator::validateBeforeRender(const PreviewPlan& plan) const {
    ValidationReport report;
    Diagnostics& diagnostics = report.diagnostics;
    // The path checks run whether or not writing is allowed. A plan lacking only its output path,
    // with allowWrite false, gives two errors: empty_output and write_not_allowed.
    if (plan.sourcePath.empty()) {
        diagnostics.error("preview_validator.empty_source", "source path is empty");
    }
    if (plan.templatePath.empty()) {
        diagnostics.error("preview_validator.empty_template", "template path is empty");
    }
    if (plan.outputPath.empty()) {
        diagnostics.error("preview_validator.empty_output", "output path is empty");
    }
    // With writing switched off the phases will not run, so their checks are skipped and this one
    // error stands for them.
    if (!plan.allowWrite) {
        diagnostics.error("preview_validator.write_not_allowed", "preview plan does not allow writing or rendering");
    } else {
        checkWritablePlan(plan, diagnostics);
    }
    // Covers only this report; the pipeline tests its own list for errors of earlier stages.
    report.ok = diagnostics.ok();
    return report;
}

} // namespace quorlin::rive_preview
