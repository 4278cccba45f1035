#include "deep_inspect/deep_inspect_heuristics.hpp"

#include "deep_inspect/deep_inspect_heuristic_steps.hpp"

namespace kelvara::bridge::deep_inspect {

HeuristicInputs heuristicInputs(const DeepInspectRun& run) {
    HeuristicInputs n;
    n.REV = run.isRev();
    n.sR = run.tallies.skins;
    n.tR = run.tallies.tendons;
    n.wR = run.tallies.weights;
    n.blocks = run.resources.resourceBlocks;
    n.image = run.resources.imageAssets;
    n.png = run.resources.pngImages;
    n.webp = run.resources.webpImages;
    n.svg = run.resources.svgAssets;
    if (!n.REV)
        return n;

    const auto& w = run.weight;
    n.P = w.revSkinTranslationPairClusters;
    n.V = w.revDecodedWeightValueFields;
    n.I = w.revDecodedWeightIndexFields;
    n.S = w.revDecodedShortWeightIndexFields;
    n.S2 = w.revDecodedShortWeightIndexTwoFields;
    n.xy = w.revRawVertexXyClusters;
    n.xyuv = w.revRawVertexXyUvClusters;
    n.skinMatrix = w.revRawSkinMatrixClusters;
    n.tendonClosure = w.revRawTendonClosureClusters;
    n.mcl = w.revMeshChildLists;
    n.mcv = w.revMeshChildListVertices;
    n.mce = w.revMeshChildListEntryIds;
    n.sml = w.revSkinnedMeshChildLists;
    n.sme = w.revSkinnedMeshChildListEntryIds;
    n.eW = w.explicitWeight;
    n.dW = w.defaultOnlyWeight;
    n.eWI = w.revExplicitWeightInfluenceSlots;
    n.eWB = w.revExplicitWeightBothFields;
    n.topSlot = w.revMaxWeightBoneSlotIndex;
    n.wvo = w.revWeightVertexOwners;

    const auto& s = run.signals;
    n.aA = s.animationNameAnchors;
    n.uA = s.uniqueAnimationNames;
    n.rL = s.rawLinearAnimationBlocks;
    n.urL = s.rawUniqueLinearAnimationNames;
    n.smA = s.stateMachineNameAnchors;
    n.uSM = s.uniqueStateMachineNames;
    n.skel = run.skeletonNameAnchors;
    n.meshAnchors = run.meshNameAnchors;

    const auto& k = run.keyframes;
    n.U = k.revTimelineUnreferencedNamedAnimationBlocks;
    n.TAB = k.revTimelineAnimationBlocks;
    n.TUA = k.revTimelineUniqueAnimationRefs;
    n.uKO = k.revTimelineUniqueKeyedObjectRefs;
    n.aKO = k.revTimelineAcceptedKeyedObjectRefs;
    n.dtKO = k.revTimelineAcceptedDrawTargetKeyedObjectRefs;
    n.uKP = k.revTimelineUniqueKeyedPropertyRefs;
    n.dtKP = k.revTimelineDrawTargetKeyedPropertyRefs;
    n.ALCK = k.revAcceptedLengthCodedKeyFrames;
    n.DV = k.revDefaultValueKeyFrames;
    n.SDB = k.revStandardDefaultBoolKeyFrames;
    n.cnDV = k.revClosedNonstandardDefaultValueKeyFrames;
    n.cnDB = k.revClosedNonstandardDefaultBoolKeyFrames;
    n.cnDI = k.revClosedNonstandardDefaultIdKeyFrames;
    n.cSKO = k.revClosedShortKeyedObjects;
    n.cSKP = k.revClosedShortKeyedProperties;
    n.cnKO = k.revClosedNonstandardKeyedObjects;
    n.pSE = k.revPairedShortExplicitValueKeyFrames;
    n.cSE = k.revClosedShortExplicitValueKeyFrames;
    n.LCC = k.revLengthCodedFieldCandidates;
    n.LCI = k.revLengthCodedCandidatesInsideRawBlocks;
    n.rawLCKP = k.revRawLengthCodedKeyedProperties;
    n.RUAK = k.revRawUniqueAnimationRefsFromKeyedObjects;
    n.KOunk = k.revRawKeyedObjectsWithUnknownAnimation;
    n.KOgt12 = k.revRawKnownAnimationKeyedObjectsHeaderGt12;
    n.H4KO = k.revRawUniqueKeyedObjectRefsFromPropertiesHeader4;
    n.H4KP = k.revRawKeyedPropertyRefsHeader4;
    n.H58KO = k.revRawUniqueKeyedObjectRefsFromPropertiesHeader5To8;
    n.H58KP = k.revRawKeyedPropertyRefsHeader5To8;
    n.DU = k.revDiscardedUnownedKeyFrames;
    return n;
}

void applyCountHeuristics(const HeuristicInputs& n, Counters& c, rp::Diagnostics& d) {
    if (!n.REV) {
        c.tendon = n.tR;
        c.skin = n.sR;
        return;
    }
    if (n.skel == 0 && n.meshAnchors == 0 && n.skinMatrix == 1) {
        c.tendon = n.tendonClosure != 1 ? n.tendonClosure : 0;
        c.skin = n.tendonClosure != 1 ? 1 : 0;
    } else {
        c.tendon = n.tendonClosure;
        c.skin = n.skinMatrix != 0 ? n.skinMatrix : (n.tendonClosure != 0 ? 1 : 0);
    }

    HeuristicPass pass{n, c, d};
    applyMeshlessClosures(pass);
    applySingleSkinReshaping(pass);
    applyTimelineHelperTails(pass);
    applyMeshChildListClosures(pass);
    applyTimelineClosures(pass);
    applyLateAlignmentRules(pass);
}

} // namespace kelvara::bridge::deep_inspect
