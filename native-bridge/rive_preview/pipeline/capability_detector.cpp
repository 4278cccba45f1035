/*
 * Translates evidence about a source into a capability list of fixed order, each entry carrying a
 * reason and, where given, the names of components it depends on. The list has five entries, or
 * six for a rev file. Consumers look entries up by name, as AssetWriter does with "Assets" and
 * MeshSkinClosureChecker with "MeshSkin", so these strings must change together with their users.
 */
#include "rive_preview/pipeline/capability_detector.hpp"

namespace quorlin::rive_preview {

std::vector<CapabilityResult> CapabilityDetector::detect(const EvidenceModel& evidence,
                                                         Diagnostics& diagnostics) const {
    std::vector<CapabilityResult> capabilities;

    // Both outcomes add an entry, so a lookup for "Assets" finds a reason even when the source has
    // no resources.
    if (evidence.hasResources()) {
        CapabilityResult assets =
            CapabilityResult::partial("Assets", EvidenceLevel::inferred, FallbackMode::staticOnly,
                                      "resource blocks were detected, but runtime asset ownership is not verified yet");
        assets.addDependency("RevResourceReader");
        capabilities.push_back(std::move(assets));
    } else {
        capabilities.push_back(CapabilityResult::unsupported("Assets", "no embedded resource block was detected"));
    }

    // No unsupported entry is added for other file kinds: there the name is absent from the list.
    if (evidence.fileKind == FileKind::rev) {
        CapabilityResult stream = CapabilityResult::partial(
            "RevRuntimeStream", EvidenceLevel::inferred, FallbackMode::skip,
            "rev-like ART runtime stream can be wrapped as a RIVE candidate when no safer static image preview is "
            "available");
        stream.addDependency("RuntimeHeaderWriter");
        stream.addDependency("RuntimePropertyToCWriter");
        capabilities.push_back(std::move(stream));
    }

    // Timeline is unsupported either way; the evidence changes only the reason and the
    // dependencies.
    if (evidence.hasAnimations()) {
        CapabilityResult timeline = CapabilityResult::unsupported(
            "Timeline", "animation names were detected, but keyframe/runtime closure parsing is not implemented yet");
        timeline.addDependency("RuntimeRecordParser");
        timeline.addDependency("KeyframeWriter");
        capabilities.push_back(std::move(timeline));
    } else {
        capabilities.push_back(CapabilityResult::unsupported("Timeline", "no animation name evidence was detected"));
    }

    // From here on the entries do not depend on the evidence: they are unsupported for every
    // source.
    capabilities.push_back(
        CapabilityResult::unsupported("MeshSkin", "mesh/skin/tendon/weight closure parsing is not implemented yet"));
    capabilities.push_back(
        CapabilityResult::unsupported("ProxyOwnership", "proxy ownership checks are not implemented yet"));
    CapabilityResult isolation = CapabilityResult::unsupported(
        "AnimationStateIsolation", "animation-switch state isolation requires runtime keyed-track parsing");
    isolation.addDependency("RuntimeRecordParser");
    isolation.addDependency("KeyedDoubleTrackExtractor");
    capabilities.push_back(std::move(isolation));

    diagnostics.info("capability_detector.complete", "capability detection completed with conservative defaults");
    return capabilities;
}

} // namespace quorlin::rive_preview
