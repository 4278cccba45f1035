/*
 * Derives the report's skin and tendon counts and then lets an ordered table of rules adjust the
 * counters. Control runs from heuristicInputs, which flattens the tallies and probe results of a
 * run into one plain set of numbers, to applyCountHeuristics, which sets the two starting counts
 * and applies the rules one by one. The rules share the counters and one pass object, so the
 * starting counts must be in place first and the table order is part of the result.
 */
#include "deep_inspect/deep_inspect_heuristics.hpp"

#include "deep_inspect/deep_inspect_count_rules.hpp"

namespace kelvara::bridge::deep_inspect {

// Copies numbers out of the run, so the rules can read them without touching the run itself. A new
// input needs both a field in HeuristicInputs and a line here; without the line it stays 0, which
// a rule cannot tell from a real count of zero.
HeuristicInputs heuristicInputs(const DeepInspectRun& run) {
    HeuristicInputs n;
    n.isRev = run.isRev();
    n.runtimeSkins = run.tallies.skins;
    n.runtimeTendons = run.tallies.tendons;
    n.runtimeWeights = run.tallies.weights;
    n.resourceBlocks = run.resources.resourceBlocks;
    n.imageAssets = run.resources.imageAssets;
    n.pngImages = run.resources.pngImages;
    n.webpImages = run.resources.webpImages;
    n.svgAssets = run.resources.svgAssets;
    // The tallies and resource counts above are filled for both kinds of run. Returning here
    // leaves the probe fields at their default of 0.
    if (!n.isRev)
        return n;

    // Values are copied under the same names without the rev prefix, which explicitWeight and
    // defaultOnlyWeight do not carry in the probe either.
    const auto& w = run.weight;
    n.skinTranslationPairClusters = w.revSkinTranslationPairClusters;
    n.decodedWeightValueFields = w.revDecodedWeightValueFields;
    n.decodedWeightIndexFields = w.revDecodedWeightIndexFields;
    n.decodedShortWeightIndexFields = w.revDecodedShortWeightIndexFields;
    n.decodedShortWeightIndexTwoFields = w.revDecodedShortWeightIndexTwoFields;
    n.rawVertexXyClusters = w.revRawVertexXyClusters;
    n.rawVertexXyUvClusters = w.revRawVertexXyUvClusters;
    n.rawSkinMatrixClusters = w.revRawSkinMatrixClusters;
    n.rawTendonClosureClusters = w.revRawTendonClosureClusters;
    n.meshChildLists = w.revMeshChildLists;
    n.meshChildListVertices = w.revMeshChildListVertices;
    n.meshChildListEntryIds = w.revMeshChildListEntryIds;
    n.skinnedMeshChildLists = w.revSkinnedMeshChildLists;
    n.skinnedMeshChildListEntryIds = w.revSkinnedMeshChildListEntryIds;
    n.explicitWeight = w.explicitWeight;
    n.defaultOnlyWeight = w.defaultOnlyWeight;
    n.explicitWeightInfluenceSlots = w.revExplicitWeightInfluenceSlots;
    n.explicitWeightBothFields = w.revExplicitWeightBothFields;
    n.maxWeightBoneSlotIndex = w.revMaxWeightBoneSlotIndex;
    n.weightVertexOwners = w.revWeightVertexOwners;

    const auto& s = run.signals;
    n.animationNameAnchors = s.animationNameAnchors;
    n.uniqueAnimationNames = s.uniqueAnimationNames;
    n.rawLinearAnimationBlocks = s.rawLinearAnimationBlocks;
    n.rawUniqueLinearAnimationNames = s.rawUniqueLinearAnimationNames;
    n.stateMachineNameAnchors = s.stateMachineNameAnchors;
    n.uniqueStateMachineNames = s.uniqueStateMachineNames;
    // These two anchor counts come from the run itself, not from the signal results. Together they
    // help choose the starting skin and tendon counts.
    n.skeletonNameAnchors = run.skeletonNameAnchors;
    n.meshNameAnchors = run.meshNameAnchors;

    const auto& k = run.keyframes;
    n.timelineUnreferencedNamedAnimationBlocks = k.revTimelineUnreferencedNamedAnimationBlocks;
    n.timelineAnimationBlocks = k.revTimelineAnimationBlocks;
    n.timelineUniqueAnimationRefs = k.revTimelineUniqueAnimationRefs;
    n.timelineUniqueKeyedObjectRefs = k.revTimelineUniqueKeyedObjectRefs;
    n.timelineAcceptedKeyedObjectRefs = k.revTimelineAcceptedKeyedObjectRefs;
    n.timelineAcceptedDrawTargetKeyedObjectRefs = k.revTimelineAcceptedDrawTargetKeyedObjectRefs;
    n.timelineUniqueKeyedPropertyRefs = k.revTimelineUniqueKeyedPropertyRefs;
    n.timelineDrawTargetKeyedPropertyRefs = k.revTimelineDrawTargetKeyedPropertyRefs;
    n.acceptedLengthCodedKeyFrames = k.revAcceptedLengthCodedKeyFrames;
    n.defaultValueKeyFrames = k.revDefaultValueKeyFrames;
    n.standardDefaultBoolKeyFrames = k.revStandardDefaultBoolKeyFrames;
    n.closedNonstandardDefaultValueKeyFrames = k.revClosedNonstandardDefaultValueKeyFrames;
    n.closedNonstandardDefaultBoolKeyFrames = k.revClosedNonstandardDefaultBoolKeyFrames;
    n.closedNonstandardDefaultIdKeyFrames = k.revClosedNonstandardDefaultIdKeyFrames;
    n.closedShortKeyedObjects = k.revClosedShortKeyedObjects;
    n.closedShortKeyedProperties = k.revClosedShortKeyedProperties;
    n.closedNonstandardKeyedObjects = k.revClosedNonstandardKeyedObjects;
    n.pairedShortExplicitValueKeyFrames = k.revPairedShortExplicitValueKeyFrames;
    n.closedShortExplicitValueKeyFrames = k.revClosedShortExplicitValueKeyFrames;
    n.lengthCodedFieldCandidates = k.revLengthCodedFieldCandidates;
    n.lengthCodedCandidatesInsideRawBlocks = k.revLengthCodedCandidatesInsideRawBlocks;
    n.rawLengthCodedKeyedProperties = k.revRawLengthCodedKeyedProperties;
    n.rawUniqueAnimationRefsFromKeyedObjects = k.revRawUniqueAnimationRefsFromKeyedObjects;
    n.rawKeyedObjectsWithUnknownAnimation = k.revRawKeyedObjectsWithUnknownAnimation;
    n.rawKnownAnimationKeyedObjectsHeaderGt12 = k.revRawKnownAnimationKeyedObjectsHeaderGt12;
    n.rawUniqueKeyedObjectRefsFromPropertiesHeader4 = k.revRawUniqueKeyedObjectRefsFromPropertiesHeader4;
    n.rawKeyedPropertyRefsHeader4 = k.revRawKeyedPropertyRefsHeader4;
    n.rawUniqueKeyedObjectRefsFromPropertiesHeader5To8 = k.revRawUniqueKeyedObjectRefsFromPropertiesHeader5To8;
    n.rawKeyedPropertyRefsHeader5To8 = k.revRawKeyedPropertyRefsHeader5To8;
    n.discardedUnownedKeyFrames = k.revDiscardedUnownedKeyFrames;
    return n;
}

void applyCountHeuristics(const HeuristicInputs& n, Counters& c, rp::Diagnostics& d) {
    // The parsed records already give exact tallies here, so they are taken as they are, no rule
    // runs and no info is added.
    if (!n.isRev) {
        c.tendon = n.runtimeTendons;
        c.skin = n.runtimeSkins;
        return;
    }
    // A lone matrix cluster with no skeleton or mesh name anchor is judged by its closure count.
    // One closure gives 0 skins and 0 tendons; three closures give 1 skin and 3 tendons; no
    // closure gives 1 skin and 0 tendons.
    if (n.skeletonNameAnchors == 0 && n.meshNameAnchors == 0 && n.rawSkinMatrixClusters == 1) {
        c.tendon = n.rawTendonClosureClusters != 1 ? n.rawTendonClosureClusters : 0;
        c.skin = n.rawTendonClosureClusters != 1 ? 1 : 0;
    } else {
        c.tendon = n.rawTendonClosureClusters;
        // Matrix clusters set the skin count when there are some: 2 clusters and 5 closures give 2
        // skins and 5 tendons. With no clusters, 5 closures still imply 1 skin, and with neither
        // the count is 0.
        c.skin = n.rawSkinMatrixClusters != 0 ? n.rawSkinMatrixClusters : (n.rawTendonClosureClusters != 0 ? 1 : 0);
    }

    HeuristicPass pass{d};
    // Rules run in table order on the same counters, so a later rule works with what the earlier
    // ones left. Moving a rule can change the final counts.
    for (const CountRule& rule : countRules())
        rule.apply(n, c, pass);
}

const std::vector<CountRule>& countRules() {
    // Built on the first call and kept for the rest of the program, so the returned reference
    // stays valid. The language makes this initialization run once even when threads call at the
    // same time.
    static const std::vector<CountRule> table = [] {
        std::vector<CountRule> rules;
        // The order of this list fixes the order of the whole table; within a group the rules keep
        // the order their function returns. The functions need one common signature to share the
        // list.
        for (auto group : {meshlessClosureRules, singleSkinReshapingRules, timelineHelperTailRules,
                           meshChildListClosureRules, timelineClosureRules, lateAlignmentRules}) {
            // The group is held in a local because begin and end must come from the same vector;
            // calling group twice would give iterators into two different ones.
            const std::vector<CountRule> part = group();
            rules.insert(rules.end(), part.begin(), part.end());
        }
        return rules;
    }();
    return table;
}

} // namespace kelvara::bridge::deep_inspect
