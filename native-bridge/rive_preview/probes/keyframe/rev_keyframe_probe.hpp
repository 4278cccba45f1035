/*
 * Keeps the keyframe evidence in a plain record whose members and report keys come from one macro
 * list. A row added to the list therefore reaches the record and the main report table together,
 * and the order of rows sets the order in both. The probe fills a record and returns it by value;
 * a report then walks the key tables and reads each counter through its member pointer, without
 * naming the fields. The second table is written by hand, so a new row does not appear there by
 * itself.
 */
#pragma once

#include "rive_preview/core/diagnostics.hpp"

#include <cstdint>
#include <vector>

namespace quorlin::rive_preview {

// The one list of the keyframe summary's fields, in record order: type, name
// and the key under which the deep inspection report prints it (nullptr for
// the three it does not print). The record and the report's key list expand
// it. Groups, in order: raw animation blocks and keyed records before any
// ownership test; closed ownership and keyframe acceptance; ownership of the
// de-duplicated keyframes.
#define QUORLIN_REV_KEYFRAME_PROBE_SUMMARY_FIELDS(X)                                                                 \
    X(U64, revTimelineAnimationBlocks, "revTimelineAnimationBlocks")                                                 \
    X(U64, revRawUniqueAnimationBlockNames, nullptr)                                                                 \
    X(U64, revRawLengthCodedKeyedObjects, "revRawLengthCodedKeyedObjects")                                           \
    X(U64, revRawLengthCodedKeyedProperties, "revRawLengthCodedKeyedProperties")                                     \
    X(U64, revRawUniqueAnimationRefsFromKeyedObjects, "revRawUniqueAnimationRefsFromKeyedObjects")                   \
    X(U64, revRawKeyedObjectsWithKnownAnimation, "revRawKeyedObjectsWithKnownAnimation")                             \
    X(U64, revRawKeyedObjectsWithUnknownAnimation, "revRawKeyedObjectsWithUnknownAnimation")                         \
    X(U64, revRawKnownAnimationKeyedObjectsHeaderLt4, "revRawKnownAnimationKeyedObjectsHeaderLt4")                   \
    X(U64, revRawKnownAnimationKeyedObjectsHeader4, "revRawKnownAnimationKeyedObjectsHeader4")                       \
    X(U64, revRawKnownAnimationKeyedObjectsHeader5To8, "revRawKnownAnimationKeyedObjectsHeader5To8")                 \
    X(U64, revRawKnownAnimationKeyedObjectsHeader9To12, "revRawKnownAnimationKeyedObjectsHeader9To12")               \
    X(U64, revRawKnownAnimationKeyedObjectsHeaderGt12, "revRawKnownAnimationKeyedObjectsHeaderGt12")                 \
    X(U64, revRawKeyedPropertiesWithKnownKeyedObject, "revRawKeyedPropertiesWithKnownKeyedObject")                   \
    X(U64, revRawKeyedPropertiesWithUnknownKeyedObject, "revRawKeyedPropertiesWithUnknownKeyedObject")               \
    X(U64, revRawUniqueAnimationRefsFromPropertyReferencedKeyedObjects,                                              \
      "revRawUniqueAnimationRefsFromPropertyReferencedKeyedObjects")                                                 \
    X(U64, revRawKeyedPropertyRefsHeaderLt4, "revRawKeyedPropertyRefsHeaderLt4")                                     \
    X(U64, revRawKeyedPropertyRefsHeader4, "revRawKeyedPropertyRefsHeader4")                                         \
    X(U64, revRawKeyedPropertyRefsHeader5To8, "revRawKeyedPropertyRefsHeader5To8")                                   \
    X(U64, revRawKeyedPropertyRefsHeader9To12, "revRawKeyedPropertyRefsHeader9To12")                                 \
    X(U64, revRawKeyedPropertyRefsHeaderGt12, "revRawKeyedPropertyRefsHeaderGt12")                                   \
    X(U64, revRawUniqueKeyedObjectRefsFromPropertiesHeaderLt4,                                                       \
      "revRawUniqueKeyedObjectRefsFromPropertiesHeaderLt4")                                                          \
    X(U64, revRawUniqueKeyedObjectRefsFromPropertiesHeader4, "revRawUniqueKeyedObjectRefsFromPropertiesHeader4")     \
    X(U64, revRawUniqueKeyedObjectRefsFromPropertiesHeader5To8,                                                      \
      "revRawUniqueKeyedObjectRefsFromPropertiesHeader5To8")                                                         \
    X(U64, revRawUniqueKeyedObjectRefsFromPropertiesHeader9To12,                                                     \
      "revRawUniqueKeyedObjectRefsFromPropertiesHeader9To12")                                                        \
    X(U64, revRawUniqueKeyedObjectRefsFromPropertiesHeaderGt12,                                                      \
      "revRawUniqueKeyedObjectRefsFromPropertiesHeaderGt12")                                                         \
    X(U64, revTimelineKeyedObjectBlocks, "revTimelineKeyedObjectBlocks")                                             \
    X(U64, revTimelineKeyedPropertyBlocks, "revTimelineKeyedPropertyBlocks")                                         \
    X(U64, revLengthCodedFieldCandidates, "revLengthCodedFieldCandidates")                                           \
    X(U64, revLengthCodedCandidatesInsideRawBlocks, "revLengthCodedCandidatesInsideRawBlocks")                       \
    X(U64, revAcceptedLengthCodedKeyFrames, "revAcceptedLengthCodedKeyFrames")                                       \
    X(U64, revAcceptedExplicitValueKeyFrames, "revTimelineExplicitOwnedKeyFrames")                                   \
    X(U64, revPairedShortExplicitValueKeyFrames, "revPairedShortExplicitValueKeyFrames")                             \
    X(U64, revClosedShortExplicitValueKeyFrames, "revClosedShortExplicitValueKeyFrames")                             \
    X(U64, revClosedNonstandardExplicitValueKeyFrames, "revClosedNonstandardExplicitValueKeyFrames")                 \
    X(U64, revDefaultValueKeyFrames, "revDefaultValueKeyFrames")                                                     \
    X(U64, revClosedShortDefaultValueKeyFrames, "revClosedShortDefaultValueKeyFrames")                               \
    X(U64, revStandardDefaultBoolKeyFrames, "revStandardDefaultBoolKeyFrames")                                       \
    X(U64, revClosedNonstandardDefaultValueKeyFrames, "revClosedNonstandardDefaultValueKeyFrames")                   \
    X(U64, revClosedNonstandardDefaultBoolKeyFrames, "revClosedNonstandardDefaultBoolKeyFrames")                     \
    X(U64, revClosedNonstandardDefaultIdKeyFrames, "revClosedNonstandardDefaultIdKeyFrames")                         \
    X(U64, revClosedNonstandardSingleFieldDefaultBoolKeyFrames,                                                      \
      "revClosedNonstandardSingleFieldDefaultBoolKeyFrames")                                                         \
    X(U64, revDiscardedUnownedKeyFrames, "revDiscardedUnownedKeyFrames")                                             \
    X(U64, revTimelineOwnedKeyFrames, "revTimelineOwnedKeyFrames")                                                   \
    X(U64, revTimelineOwnedKeyFramesWithKnownAnimation, nullptr)                                                     \
    X(U64, revTimelineUniqueAnimationRefs, "revTimelineUniqueAnimationRefs")                                         \
    X(U64, revTimelineUnreferencedNamedAnimationBlocks, "revTimelineUnreferencedNamedAnimationBlocks")               \
    X(U64, revTimelineUniqueKeyedObjectRefs, "revTimelineUniqueKeyedObjectRefs")                                     \
    X(U64, revTimelineAcceptedKeyedObjectRefs, "revTimelineAcceptedKeyedObjectRefs")                                 \
    X(U64, revTimelineAcceptedNonDrawTargetKeyedObjectRefs, "revTimelineAcceptedNonDrawTargetKeyedObjectRefs")       \
    X(U64, revTimelineAcceptedDrawTargetKeyedObjectRefs, "revTimelineAcceptedDrawTargetKeyedObjectRefs")             \
    X(U64, revTimelineUniqueKeyedPropertyRefs, "revTimelineUniqueKeyedPropertyRefs")                                 \
    X(U64, revTimelineDrawTargetKeyedPropertyRefs, "revTimelineDrawTargetKeyedPropertyRefs")                         \
    X(U64, revClosedShortKeyedObjects, "revClosedShortKeyedObjects")                                                 \
    X(U64, revClosedShortKeyedProperties, "revClosedShortKeyedProperties")                                           \
    X(U64, revClosedNonstandardKeyedObjects, "revClosedNonstandardKeyedObjects")                                     \
    X(U64, revClosedNonstandardKeyedProperties, "revClosedNonstandardKeyedProperties")                               \
    X(U64, revTimelineUnresolvedProperties, "revTimelineUnresolvedProperties")                                       \
    X(U64, revTimelineUnresolvedKeyFrames, "revTimelineUnresolvedKeyFrames")                                         \
    X(Flag, revSingleNameManyRawAnimationDropApplied, nullptr)                                                       \
    X(U64, revSingleNameManyRawAnimationDroppedKeyFrames, "revSingleNameManyRawAnimationDroppedKeyFrames")

// Keyframe, keyed-property and keyed-object evidence recovered from the raw
// bytes of a revision file. Header buckets: Lt4 (0-3 bytes), 4, 5To8, 9To12, Gt12.
struct RevKeyFrameProbeSummary {
    using U64 = std::uint64_t;
    using Flag = bool;

// Turns a row into one member and ignores its report key. The empty braces start counters at zero
// and the flag at false, so the passes can increment a new summary without a reset. The type names
// U64 and Flag are aliases inside this struct; an expansion outside it has to drop the type
// argument or qualify it. The report table's expansion drops it and relies on the type of the
// member pointer instead.
#define QUORLIN_REV_KEYFRAME_PROBE_DECLARE_FIELD(type, name, reportKey) type name{};
    // The first row expands to a std::uint64_t member named revTimelineAnimationBlocks with an
    // initial value of zero. The header buckets occur in three runs of five rows, each in the
    // order Lt4, 4, 5To8, 9To12, Gt12, which is also the order of the indexes 0 to 4 returned by
    // headerBucket. A row of a new type would need an alias above and a matching addReportField
    // overload, since the report table passes each member's pointer to that function.
    QUORLIN_REV_KEYFRAME_PROBE_SUMMARY_FIELDS(QUORLIN_REV_KEYFRAME_PROBE_DECLARE_FIELD)
#undef QUORLIN_REV_KEYFRAME_PROBE_DECLARE_FIELD
};

// One counter of the summary under a key the deep inspection report prints it with.
struct RevKeyFrameProbeReportField {
    // Borrowed, not owned: the text must outlive the table entry. The existing tables use string
    // literals, which last as long as the program, whereas a pointer into a temporary string would
    // dangle. The key need not equal the member's name, and several entries may point to one
    // counter under different keys. Rows with a null key are filtered out before they reach the
    // main table, so a reader of that table need not test for null.
    const char* key;
    // Names a counter without holding a value or tying the entry to one summary, so the same
    // static table serves any number of them; the value is read as summary.*member. The type
    // admits std::uint64_t members alone, and the bool flag cannot be stored here. Because the
    // compiler checks the pointer, renaming a member breaks the build instead of silently
    // detaching a key.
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
    // The probe holds no state, so each call starts from a zeroed summary and nothing carries over
    // from an earlier buffer. The result has no success flag; a caller has to judge by the
    // counters and the diagnostics. The search passes do not receive the diagnostics: messages are
    // appended in one last step, after the counters are complete. The raw counters and the
    // ownership counters answer different questions, and a record may be counted among the raw
    // ones yet fail to close its chain.
    RevKeyFrameProbeSummary analyze(const std::vector<std::uint8_t>& bytes, Diagnostics& diagnostics) const;
};

} // namespace quorlin::rive_preview
