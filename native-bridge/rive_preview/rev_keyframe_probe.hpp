#pragma once

#include "rive_preview/diagnostics.hpp"

#include <cstdint>
#include <vector>

namespace quorlin::rive_preview {

// Keyframe, keyed-property and keyed-object evidence recovered from the raw
// bytes of a revision file. Header buckets: Lt4 (0-3 bytes), 4, 5To8, 9To12, Gt12.
struct RevKeyFrameProbeSummary {
    // Raw animation blocks and keyed records, before any ownership test.
    std::uint64_t revTimelineAnimationBlocks = 0;
    std::uint64_t revRawUniqueAnimationBlockNames = 0;
    std::uint64_t revRawLengthCodedKeyedObjects = 0;
    std::uint64_t revRawLengthCodedKeyedProperties = 0;
    std::uint64_t revRawUniqueAnimationRefsFromKeyedObjects = 0;
    std::uint64_t revRawKeyedObjectsWithKnownAnimation = 0;
    std::uint64_t revRawKeyedObjectsWithUnknownAnimation = 0;
    std::uint64_t revRawKnownAnimationKeyedObjectsHeaderLt4 = 0;
    std::uint64_t revRawKnownAnimationKeyedObjectsHeader4 = 0;
    std::uint64_t revRawKnownAnimationKeyedObjectsHeader5To8 = 0;
    std::uint64_t revRawKnownAnimationKeyedObjectsHeader9To12 = 0;
    std::uint64_t revRawKnownAnimationKeyedObjectsHeaderGt12 = 0;
    std::uint64_t revRawKeyedPropertiesWithKnownKeyedObject = 0;
    std::uint64_t revRawKeyedPropertiesWithUnknownKeyedObject = 0;
    std::uint64_t revRawUniqueAnimationRefsFromPropertyReferencedKeyedObjects = 0;
    std::uint64_t revRawKeyedPropertyRefsHeaderLt4 = 0;
    std::uint64_t revRawKeyedPropertyRefsHeader4 = 0;
    std::uint64_t revRawKeyedPropertyRefsHeader5To8 = 0;
    std::uint64_t revRawKeyedPropertyRefsHeader9To12 = 0;
    std::uint64_t revRawKeyedPropertyRefsHeaderGt12 = 0;
    std::uint64_t revRawUniqueKeyedObjectRefsFromPropertiesHeaderLt4 = 0;
    std::uint64_t revRawUniqueKeyedObjectRefsFromPropertiesHeader4 = 0;
    std::uint64_t revRawUniqueKeyedObjectRefsFromPropertiesHeader5To8 = 0;
    std::uint64_t revRawUniqueKeyedObjectRefsFromPropertiesHeader9To12 = 0;
    std::uint64_t revRawUniqueKeyedObjectRefsFromPropertiesHeaderGt12 = 0;
    // Closed ownership and keyframe acceptance.
    std::uint64_t revTimelineKeyedObjectBlocks = 0;
    std::uint64_t revTimelineKeyedPropertyBlocks = 0;
    std::uint64_t revLengthCodedFieldCandidates = 0;
    std::uint64_t revLengthCodedCandidatesInsideRawBlocks = 0;
    std::uint64_t revAcceptedLengthCodedKeyFrames = 0;
    std::uint64_t revAcceptedExplicitValueKeyFrames = 0;
    std::uint64_t revPairedShortExplicitValueKeyFrames = 0;
    std::uint64_t revClosedShortExplicitValueKeyFrames = 0;
    std::uint64_t revClosedNonstandardExplicitValueKeyFrames = 0;
    std::uint64_t revDefaultValueKeyFrames = 0;
    std::uint64_t revClosedShortDefaultValueKeyFrames = 0;
    std::uint64_t revStandardDefaultBoolKeyFrames = 0;
    std::uint64_t revClosedNonstandardDefaultValueKeyFrames = 0;
    std::uint64_t revClosedNonstandardDefaultBoolKeyFrames = 0;
    std::uint64_t revClosedNonstandardDefaultIdKeyFrames = 0;
    std::uint64_t revClosedNonstandardSingleFieldDefaultBoolKeyFrames = 0;
    // Ownership of the de-duplicated keyframes.
    std::uint64_t revDiscardedUnownedKeyFrames = 0;
    std::uint64_t revTimelineOwnedKeyFrames = 0;
    std::uint64_t revTimelineOwnedKeyFramesWithKnownAnimation = 0;
    std::uint64_t revTimelineUniqueAnimationRefs = 0;
    std::uint64_t revTimelineUnreferencedNamedAnimationBlocks = 0;
    std::uint64_t revTimelineUniqueKeyedObjectRefs = 0;
    std::uint64_t revTimelineAcceptedKeyedObjectRefs = 0;
    std::uint64_t revTimelineAcceptedNonDrawTargetKeyedObjectRefs = 0;
    std::uint64_t revTimelineAcceptedDrawTargetKeyedObjectRefs = 0;
    std::uint64_t revTimelineUniqueKeyedPropertyRefs = 0;
    std::uint64_t revTimelineDrawTargetKeyedPropertyRefs = 0;
    std::uint64_t revClosedShortKeyedObjects = 0;
    std::uint64_t revClosedShortKeyedProperties = 0;
    std::uint64_t revClosedNonstandardKeyedObjects = 0;
    std::uint64_t revClosedNonstandardKeyedProperties = 0;
    std::uint64_t revTimelineUnresolvedProperties = 0;
    std::uint64_t revTimelineUnresolvedKeyFrames = 0;
    bool revSingleNameManyRawAnimationDropApplied = false;
    std::uint64_t revSingleNameManyRawAnimationDroppedKeyFrames = 0;
};

// One counter of the summary under a key the deep inspection report prints it with.
struct RevKeyFrameProbeReportField {
    const char* key;
    std::uint64_t RevKeyFrameProbeSummary::*member;
};

// The 57 counters the report reads, in record order, under their report keys
// (revAcceptedExplicitValueKeyFrames is read as "revTimelineExplicitOwnedKeyFrames").
const std::vector<RevKeyFrameProbeReportField>& revKeyFrameProbeReportFields();

// Further keys under which the report prints some of those counters again.
const std::vector<RevKeyFrameProbeReportField>& revKeyFrameProbeFurtherReportKeys();

// Recovers keyframes whose chain keyframe -> keyed property -> keyed object ->
// animation block closes, by pattern search over the bytes only.
class RevKeyFrameProbe {
public:
    RevKeyFrameProbeSummary analyze(const std::vector<std::uint8_t>& bytes, Diagnostics& diagnostics) const;
};

} // namespace quorlin::rive_preview
