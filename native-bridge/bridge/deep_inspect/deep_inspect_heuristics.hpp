#pragma once

#include "deep_inspect/deep_inspect_run.hpp"

#include <cstdint>

namespace kelvara::bridge::deep_inspect {

// What the count heuristics read, each under the name of the tally, probe
// field or report key it comes from; none of it changes while they run.
// Probe values are 0 in runs that are not revision runs.
struct HeuristicInputs {
    bool isRev = false;
    // Records of the runtime record stream.
    std::uint64_t runtimeSkins = 0;
    std::uint64_t runtimeTendons = 0;
    std::uint64_t runtimeWeights = 0;
    // Resource blocks and image assets.
    std::uint64_t resourceBlocks = 0;
    std::uint64_t imageAssets = 0;
    std::uint64_t pngImages = 0;
    std::uint64_t webpImages = 0;
    std::uint64_t svgAssets = 0;
    // The weight probe.
    std::uint64_t skinTranslationPairClusters = 0;
    std::uint64_t decodedWeightValueFields = 0;
    std::uint64_t decodedWeightIndexFields = 0;
    std::uint64_t decodedShortWeightIndexFields = 0;
    std::uint64_t decodedShortWeightIndexTwoFields = 0;
    std::uint64_t rawVertexXyClusters = 0;
    std::uint64_t rawVertexXyUvClusters = 0;
    std::uint64_t rawSkinMatrixClusters = 0;
    std::uint64_t rawTendonClosureClusters = 0;
    std::uint64_t meshChildLists = 0;
    std::uint64_t meshChildListVertices = 0;
    std::uint64_t meshChildListEntryIds = 0;
    std::uint64_t skinnedMeshChildLists = 0;
    std::uint64_t skinnedMeshChildListEntryIds = 0;
    std::uint64_t explicitWeight = 0;
    std::uint64_t defaultOnlyWeight = 0;
    std::uint64_t explicitWeightInfluenceSlots = 0;
    std::uint64_t explicitWeightBothFields = 0;
    std::uint64_t maxWeightBoneSlotIndex = 0;
    std::uint64_t weightVertexOwners = 0;
    // The signal probe and the name anchors.
    std::uint64_t animationNameAnchors = 0;
    std::uint64_t uniqueAnimationNames = 0;
    std::uint64_t rawLinearAnimationBlocks = 0;
    std::uint64_t rawUniqueLinearAnimationNames = 0;
    std::uint64_t stateMachineNameAnchors = 0;
    std::uint64_t uniqueStateMachineNames = 0;
    std::uint64_t skeletonNameAnchors = 0;
    std::uint64_t meshNameAnchors = 0;
    // The keyframe probe.
    std::uint64_t timelineUnreferencedNamedAnimationBlocks = 0;
    std::uint64_t timelineAnimationBlocks = 0;
    std::uint64_t timelineUniqueAnimationRefs = 0;
    std::uint64_t timelineUniqueKeyedObjectRefs = 0;
    std::uint64_t timelineAcceptedKeyedObjectRefs = 0;
    std::uint64_t timelineAcceptedDrawTargetKeyedObjectRefs = 0;
    std::uint64_t timelineUniqueKeyedPropertyRefs = 0;
    std::uint64_t timelineDrawTargetKeyedPropertyRefs = 0;
    std::uint64_t acceptedLengthCodedKeyFrames = 0;
    std::uint64_t defaultValueKeyFrames = 0;
    std::uint64_t standardDefaultBoolKeyFrames = 0;
    std::uint64_t closedNonstandardDefaultValueKeyFrames = 0;
    std::uint64_t closedNonstandardDefaultBoolKeyFrames = 0;
    std::uint64_t closedNonstandardDefaultIdKeyFrames = 0;
    std::uint64_t closedShortKeyedObjects = 0;
    std::uint64_t closedShortKeyedProperties = 0;
    std::uint64_t closedNonstandardKeyedObjects = 0;
    std::uint64_t pairedShortExplicitValueKeyFrames = 0;
    std::uint64_t closedShortExplicitValueKeyFrames = 0;
    std::uint64_t lengthCodedFieldCandidates = 0;
    std::uint64_t lengthCodedCandidatesInsideRawBlocks = 0;
    std::uint64_t rawLengthCodedKeyedProperties = 0;
    std::uint64_t rawUniqueAnimationRefsFromKeyedObjects = 0;
    std::uint64_t rawKeyedObjectsWithUnknownAnimation = 0;
    std::uint64_t rawKnownAnimationKeyedObjectsHeaderGt12 = 0;
    std::uint64_t rawUniqueKeyedObjectRefsFromPropertiesHeader4 = 0;
    std::uint64_t rawKeyedPropertyRefsHeader4 = 0;
    std::uint64_t rawUniqueKeyedObjectRefsFromPropertiesHeader5To8 = 0;
    std::uint64_t rawKeyedPropertyRefsHeader5To8 = 0;
    std::uint64_t discardedUnownedKeyFrames = 0;
};

HeuristicInputs heuristicInputs(const DeepInspectRun& run);

// Sets skin and tendon, then runs the count rules (deep_inspect_count_rules.hpp)
// over the counters in their fixed order; a rule that applies may append infos.
void applyCountHeuristics(const HeuristicInputs& inputs, Counters& counters, rp::Diagnostics& diagnostics);

inline void applyCountHeuristics(DeepInspectRun& run) {
    applyCountHeuristics(heuristicInputs(run), run.counters, run.diagnostics);
}

} // namespace kelvara::bridge::deep_inspect
