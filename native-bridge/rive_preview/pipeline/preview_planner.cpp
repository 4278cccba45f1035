/*
 * Turns evidence into a plan in three steps: collect capabilities, derive write phases from the
 * writable ones, then set the write switch from the diagnostics. The steps depend on their order,
 * because each later test asks the plan what the earlier steps put in it: the resource lookup may
 * add Assets, Assets brings StaticVisual, and both decide phases and classification. The resource
 * file is already in memory, so no path is opened here.
 */
#include "rive_preview/pipeline/preview_planner.hpp"

#include "rive_preview/pipeline/capability_detector.hpp"
#include "rive_preview/rev/image_resource_blocks.hpp"
#include "rive_preview/rev/rev_resource_reader.hpp"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace quorlin::rive_preview {

namespace {

// Overwrites all three fields together, so code, status and reason belong to the same class;
// callers that must not replace an earlier class test for an empty code first.
void classify(PreviewPlan& plan, std::string code, std::string status, std::string reason) {
    plan.classificationCode = std::move(code);
    plan.classificationStatus = std::move(status);
    plan.classificationReason = std::move(reason);
}

// The evidence showed no embedded image: the resource source may still hold one.
void lookAtResourceSource(PreviewPlan& plan, const InputFile& resource, Diagnostics& diagnostics) {
    // Messages of the scan stay in this list and are dropped; only a failed read is passed on.
    Diagnostics local;
    if (!resource.require(local)) {
        // The read error lands in the caller's list, so an unreadable resource source ends in a
        // plan with allowWrite false.
        diagnostics.merge(local);
        return;
    }
    const std::vector<RevResourceBlock> blocks = RevResourceReader().scanResources(resource.bytes(), local);
    // Also true for an empty block list, so a file without resource blocks leaves the plan as it
    // was.
    if (std::none_of(blocks.begin(), blocks.end(), isWritableImageBlock)) {
        return;
    }
    CapabilityResult assets = CapabilityResult::partial("Assets", EvidenceLevel::inferred, FallbackMode::staticOnly,
                                                        "resource source contains writable PNG/WebP blocks");
    assets.addDependency("RevResourceReader");
    // An Assets entry that is present but not writable is replaced in place, which avoids two
    // entries with one name. The return is needed because assets has been moved from and must not
    // be added again below.
    for (CapabilityResult& capability : plan.capabilities) {
        if (capability.name == "Assets") {
            capability = std::move(assets);
            return;
        }
    }
    plan.addCapability(std::move(assets));
}

// Several phases can be planned at once, so the first match in this order names the message:
// runtime stream, then visuals, then assets.
const char* copyTemplateMessage(const PreviewPlan& plan) {
    if (plan.hasWritePhase(kRuntimeStreamPhase)) {
        return "preview plan allows wrapping a rev-like ART runtime stream as a RIVE candidate";
    }
    if (plan.hasWritePhase(kVisualsPhase)) {
        return "preview plan allows writing a static visible preview from source image resources";
    }
    if (plan.hasWritePhase(kAssetsPhase)) {
        return "preview plan allows copying template and appending source image resources; mesh and animation "
               "writing remain disabled";
    }
    return "preview plan allows copying a safe empty runtime seed; unsupported visual features are skipped";
}

} // namespace

PreviewPlan PreviewPlanner::createPlan(const EvidenceModel& evidence, const std::string& templatePath,
                                       const std::string& outputPath, const std::string& resourceSourcePath,
                                       const InputFile& resource, Diagnostics& diagnostics) const {
    PreviewPlan plan;
    plan.sourcePath = evidence.sourcePath;
    plan.templatePath = templatePath;
    plan.outputPath = outputPath;
    // Filled in even when no resource source is named, so users of the plan find the source path
    // here instead of an empty string.
    plan.resourceSourcePath = resourceSourcePath.empty() ? evidence.sourcePath : resourceSourcePath;

    for (CapabilityResult& capability : CapabilityDetector().detect(evidence, diagnostics)) {
        plan.addCapability(std::move(capability));
    }

    // Asked after detection, since only the detected capabilities show whether Assets is already
    // writable.
    if (!plan.canWriteCapability("Assets") && !plan.resourceSourcePath.empty()) {
        lookAtResourceSource(plan, resource, diagnostics);
    }

    // Comes after the lookup, so pictures from the evidence and from the resource source are
    // treated alike.
    if (plan.canWriteCapability("Assets")) {
        CapabilityResult visual = CapabilityResult::partial(
            "StaticVisual", EvidenceLevel::inferred, FallbackMode::staticOnly,
            "source image resources can be shown as a static preview while mesh and animation writing are "
            "unavailable");
        visual.addDependency("RevResourceReader");
        visual.addDependency("StaticVisualWriter");
        plan.addCapability(std::move(visual));
    }

    // Added for each plan without a condition: the copy-template phase below is also
    // unconditional, and the validator demands this capability for it.
    CapabilityResult templateCopy = CapabilityResult::supported("TemplateCopy", EvidenceLevel::verified);
    templateCopy.addDependency("TemplateGuard");
    templateCopy.addDependency("RivTemplateCopier");
    plan.addCapability(std::move(templateCopy));

    // With RevRuntimeStream, StaticVisual and Assets all writable, the plan holds the runtime
    // stream, template copy, visuals and assets phases, and keeps class B from this block; the
    // later phases serve as the fallback.
    if (plan.canWriteCapability("RevRuntimeStream")) {
        classify(plan, "B_RUNTIME_STREAM_DIRECT_WRAP_CANDIDATE", "candidate",
                 "rev-like ART runtime stream will be tried first; if runtime preflight rejects it, generation falls "
                 "back to static supported parts");
        plan.addWritePhase(kRuntimeStreamPhase);
    }
    plan.addWritePhase(kCopyTemplatePhase);
    if (plan.canWriteCapability("StaticVisual")) {
        // Keeps the runtime stream class when one was set above.
        if (plan.classificationCode.empty()) {
            classify(plan, "A_STATIC_ASSET_PREVIEW", "supported",
                     "source contains PNG/WebP resources that can be shown as a safe static preview");
        }
        plan.addWritePhase(kVisualsPhase);
    }
    if (plan.canWriteCapability("Assets")) {
        plan.addWritePhase(kAssetsPhase);
    }
    // Only the template copy is planned, so the output will be the seed itself.
    if (!plan.hasWritePhase(kRuntimeStreamPhase) && !plan.hasWritePhase(kVisualsPhase) &&
        !plan.hasWritePhase(kAssetsPhase)) {
        classify(plan, "PARTIAL_SAFE_EMPTY_PREVIEW", "partial",
                 "no currently writable visual feature matched this rev; preview will copy the safe empty runtime "
                 "seed and report unsupported features");
    }
    // Still empty only when assets is planned without visuals or a runtime stream, as the other
    // cases were classified above.
    if (plan.classificationCode.empty()) {
        classify(plan, evidence.fileKind == FileKind::rev ? "E_UNSUPPORTED_REV_PREVIEW" : "E_UNSUPPORTED_FILE",
                 "unsupported", "no currently enabled rev preview class matched this file");
    }

    // Computed last, so that errors from detection and the resource lookup count too; the
    // validator turns a false value into an error.
    plan.allowWrite = diagnostics.ok();
    if (plan.allowWrite) {
        diagnostics.info("preview_classifier.classified",
                         plan.classificationCode + ": " + plan.classificationReason);
        diagnostics.info("preview_planner.copy_template_enabled", copyTemplateMessage(plan));
    } else {
        diagnostics.info("preview_planner.write_disabled",
                         "preview plan is not writable because diagnostics already contain errors");
    }
    return plan;
}

} // namespace quorlin::rive_preview
