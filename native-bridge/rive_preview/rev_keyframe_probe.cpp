/*
 * Runs raw revision bytes through a fixed chain of scans and gathers the results as counters in
 * one summary. Animation blocks come first, because their locator and identities feed the later
 * steps; length-coded candidates and keyed records follow, then ownership is closed over them, and
 * default-value key frames are scanned last. Two constant tables pair report keys with pointers to
 * summary members, so code holding a summary can read each listed counter by key without naming
 * the member itself.
 */
#include "rive_preview/rev_keyframe_probe.hpp"

#include "rive_preview/rev_keyframe_probe_semantics.hpp"

namespace quorlin::rive_preview {

using S = RevKeyFrameProbeSummary;

// Each row pairs a key with a pointer to member; applying that pointer to a summary gives the
// counter. Key and member are separate: "revTimelineExplicitOwnedKeyFrames" reads
// revAcceptedExplicitValueKeyFrames, so renaming a member must not be taken as a reason to change
// its key, or the other way round.
const std::vector<RevKeyFrameProbeReportField>& revKeyFrameProbeReportFields() {
    // Built once, on the first call, and constant afterwards; C++ makes that initialization safe
    // when threads race to it. The vector keeps the rows in the order written here, so moving a
    // row changes what a caller walking the table sees.
    static const std::vector<RevKeyFrameProbeReportField> kFields = {
        {"revTimelineAnimationBlocks", &S::revTimelineAnimationBlocks},
        {"revRawLengthCodedKeyedObjects", &S::revRawLengthCodedKeyedObjects},
        {"revRawLengthCodedKeyedProperties", &S::revRawLengthCodedKeyedProperties},
        {"revRawUniqueAnimationRefsFromKeyedObjects", &S::revRawUniqueAnimationRefsFromKeyedObjects},
        {"revRawKeyedObjectsWithKnownAnimation", &S::revRawKeyedObjectsWithKnownAnimation},
        {"revRawKeyedObjectsWithUnknownAnimation", &S::revRawKeyedObjectsWithUnknownAnimation},
        {"revRawKnownAnimationKeyedObjectsHeaderLt4", &S::revRawKnownAnimationKeyedObjectsHeaderLt4},
        {"revRawKnownAnimationKeyedObjectsHeader4", &S::revRawKnownAnimationKeyedObjectsHeader4},
        {"revRawKnownAnimationKeyedObjectsHeader5To8", &S::revRawKnownAnimationKeyedObjectsHeader5To8},
        {"revRawKnownAnimationKeyedObjectsHeader9To12", &S::revRawKnownAnimationKeyedObjectsHeader9To12},
        {"revRawKnownAnimationKeyedObjectsHeaderGt12", &S::revRawKnownAnimationKeyedObjectsHeaderGt12},
        {"revRawKeyedPropertiesWithKnownKeyedObject", &S::revRawKeyedPropertiesWithKnownKeyedObject},
        {"revRawKeyedPropertiesWithUnknownKeyedObject", &S::revRawKeyedPropertiesWithUnknownKeyedObject},
        {"revRawUniqueAnimationRefsFromPropertyReferencedKeyedObjects",
         &S::revRawUniqueAnimationRefsFromPropertyReferencedKeyedObjects},
        {"revRawKeyedPropertyRefsHeaderLt4", &S::revRawKeyedPropertyRefsHeaderLt4},
        {"revRawKeyedPropertyRefsHeader4", &S::revRawKeyedPropertyRefsHeader4},
        {"revRawKeyedPropertyRefsHeader5To8", &S::revRawKeyedPropertyRefsHeader5To8},
        {"revRawKeyedPropertyRefsHeader9To12", &S::revRawKeyedPropertyRefsHeader9To12},
        {"revRawKeyedPropertyRefsHeaderGt12", &S::revRawKeyedPropertyRefsHeaderGt12},
        {"revRawUniqueKeyedObjectRefsFromPropertiesHeaderLt4", &S::revRawUniqueKeyedObjectRefsFromPropertiesHeaderLt4},
        {"revRawUniqueKeyedObjectRefsFromPropertiesHeader4", &S::revRawUniqueKeyedObjectRefsFromPropertiesHeader4},
        {"revRawUniqueKeyedObjectRefsFromPropertiesHeader5To8",
         &S::revRawUniqueKeyedObjectRefsFromPropertiesHeader5To8},
        {"revRawUniqueKeyedObjectRefsFromPropertiesHeader9To12",
         &S::revRawUniqueKeyedObjectRefsFromPropertiesHeader9To12},
        {"revRawUniqueKeyedObjectRefsFromPropertiesHeaderGt12",
         &S::revRawUniqueKeyedObjectRefsFromPropertiesHeaderGt12},
        {"revTimelineKeyedObjectBlocks", &S::revTimelineKeyedObjectBlocks},
        {"revTimelineKeyedPropertyBlocks", &S::revTimelineKeyedPropertyBlocks},
        {"revLengthCodedFieldCandidates", &S::revLengthCodedFieldCandidates},
        {"revLengthCodedCandidatesInsideRawBlocks", &S::revLengthCodedCandidatesInsideRawBlocks},
        {"revAcceptedLengthCodedKeyFrames", &S::revAcceptedLengthCodedKeyFrames},
        {"revTimelineExplicitOwnedKeyFrames", &S::revAcceptedExplicitValueKeyFrames},
        {"revPairedShortExplicitValueKeyFrames", &S::revPairedShortExplicitValueKeyFrames},
        {"revClosedShortExplicitValueKeyFrames", &S::revClosedShortExplicitValueKeyFrames},
        {"revClosedNonstandardExplicitValueKeyFrames", &S::revClosedNonstandardExplicitValueKeyFrames},
        {"revDefaultValueKeyFrames", &S::revDefaultValueKeyFrames},
        {"revClosedShortDefaultValueKeyFrames", &S::revClosedShortDefaultValueKeyFrames},
        {"revStandardDefaultBoolKeyFrames", &S::revStandardDefaultBoolKeyFrames},
        {"revClosedNonstandardDefaultValueKeyFrames", &S::revClosedNonstandardDefaultValueKeyFrames},
        {"revClosedNonstandardDefaultBoolKeyFrames", &S::revClosedNonstandardDefaultBoolKeyFrames},
        {"revClosedNonstandardDefaultIdKeyFrames", &S::revClosedNonstandardDefaultIdKeyFrames},
        {"revClosedNonstandardSingleFieldDefaultBoolKeyFrames",
         &S::revClosedNonstandardSingleFieldDefaultBoolKeyFrames},
        {"revDiscardedUnownedKeyFrames", &S::revDiscardedUnownedKeyFrames},
        {"revTimelineOwnedKeyFrames", &S::revTimelineOwnedKeyFrames},
        {"revTimelineUniqueAnimationRefs", &S::revTimelineUniqueAnimationRefs},
        {"revTimelineUnreferencedNamedAnimationBlocks", &S::revTimelineUnreferencedNamedAnimationBlocks},
        {"revTimelineUniqueKeyedObjectRefs", &S::revTimelineUniqueKeyedObjectRefs},
        {"revTimelineAcceptedKeyedObjectRefs", &S::revTimelineAcceptedKeyedObjectRefs},
        {"revTimelineAcceptedNonDrawTargetKeyedObjectRefs", &S::revTimelineAcceptedNonDrawTargetKeyedObjectRefs},
        {"revTimelineAcceptedDrawTargetKeyedObjectRefs", &S::revTimelineAcceptedDrawTargetKeyedObjectRefs},
        {"revTimelineUniqueKeyedPropertyRefs", &S::revTimelineUniqueKeyedPropertyRefs},
        {"revTimelineDrawTargetKeyedPropertyRefs", &S::revTimelineDrawTargetKeyedPropertyRefs},
        {"revClosedShortKeyedObjects", &S::revClosedShortKeyedObjects},
        {"revClosedShortKeyedProperties", &S::revClosedShortKeyedProperties},
        {"revClosedNonstandardKeyedObjects", &S::revClosedNonstandardKeyedObjects},
        {"revClosedNonstandardKeyedProperties", &S::revClosedNonstandardKeyedProperties},
        {"revTimelineUnresolvedProperties", &S::revTimelineUnresolvedProperties},
        {"revTimelineUnresolvedKeyFrames", &S::revTimelineUnresolvedKeyFrames},
        {"revSingleNameManyRawAnimationDroppedKeyFrames", &S::revSingleNameManyRawAnimationDroppedKeyFrames},
    };
    return kFields;
}

// Extra keys for counters that the main table already reports under another key. Three of them
// read revTimelineKeyedPropertyBlocks, so a summary holding 12 there yields 12 for the owned,
// explicit owned and resolved properties alike. No key here repeats one in the main table, which
// lets both be merged into one map without a clash.
const std::vector<RevKeyFrameProbeReportField>& revKeyFrameProbeFurtherReportKeys() {
    static const std::vector<RevKeyFrameProbeReportField> kFields = {
        {"revTimelineOwnedProperties", &S::revTimelineKeyedPropertyBlocks},
        {"revTimelineExplicitOwnedProperties", &S::revTimelineKeyedPropertyBlocks},
        {"revTimelineResolvedProperties", &S::revTimelineKeyedPropertyBlocks},
        {"revAcceptedExplicitValueKeyFrames", &S::revAcceptedExplicitValueKeyFrames},
        {"revTimelineResolvedKeyFrames", &S::revTimelineOwnedKeyFrames},
    };
    return kFields;
}

// Diagnostics are touched only by the last step; the scans before it receive none and hand on
// their results through return values and the summary. There is no early return, so empty input
// passes through the same steps.
RevKeyFrameProbeSummary RevKeyFrameProbe::analyze(const std::vector<std::uint8_t>& bytes,
                                                  Diagnostics& diagnostics) const {
    using namespace keyframe_probe;
    // Several steps below add to this one object, and the candidate loop increments a counter in
    // place, so it has to start from zero on each call.
    RevKeyFrameProbeSummary summary;

    // Later steps use both halves of this result: the blocks for locating positions, the
    // identities for matching keyed records to animations. It therefore has to precede all of
    // them.
    const RawAnimationBlocks blocks = dedupeRawAnimationBlocks(findRawAnimationBlocks(bytes), bytes.size(), summary);
    // Shared by the candidate scan and the default-value scan, so both place their finds against
    // the same deduplicated blocks.
    const BlockLocator locator(blocks.blocks);

    const KeyFrameCandidates candidates = scanLengthCodedKeyFrameCandidates(bytes, locator);
    // Counts every candidate, inside a block or not; the loop then counts those with a blockIndex.
    // With 10 candidates of which 7 have one, the counters read 10 and 7, and the difference of 3
    // lies outside the blocks.
    summary.revLengthCodedFieldCandidates = candidates.size();
    for (const auto& c : candidates) {
        if (c.blockIndex) {
            ++summary.revLengthCodedCandidatesInsideRawBlocks;
        }
    }

    const auto keyedProperties = scanLengthCodedKeyedPropertyCandidates(bytes);
    const auto keyedObjects = scanLengthCodedKeyedObjectCandidates(bytes);
    // Objects come before properties here, while closeOwnership takes properties first; keep that
    // in mind when editing either call.
    countRawKeyedRecords(keyedObjects, keyedProperties, blocks.identities, summary);

    const ClosedOwnership ownership =
        closeOwnership(candidates, keyedProperties, keyedObjects, blocks.identities, summary);
    // Needs the closed ownership as input, so it cannot move above closeOwnership.
    const DefaultKeyFrames defaults = scanDefaultValueKeyFrames(bytes, locator, ownership, summary);
    countOwnedKeyFrames(blocks, ownership, defaults, summary);

    // Comes after the last counting step so that the diagnostics are drawn from the finished
    // counters.
    appendKeyFrameProbeDiagnostics(summary, diagnostics);
    return summary;
}

} // namespace quorlin::rive_preview
