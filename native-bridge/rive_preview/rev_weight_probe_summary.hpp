/*
 * One macro list drives both the record and its traversal: each X(type, name) entry becomes a
 * member of RevWeightProbeSummary and later one visitor call with the name as text and the member
 * itself. A new field therefore needs one new entry, with a trailing backslash unless it is the
 * last, and a type word that the struct declares as an alias. Moving an entry moves the member and
 * its place in the visit together. The list macro stays defined after this header so that other
 * code can expand it, while the two small helper macros are undefined right after use.
 */
#pragma once

#include "rive_preview/rev_weight_probe_records.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace quorlin::rive_preview {

// The one list of the summary's fields, in the order the deep inspection
// report prints them; each field is named after its report key. Everything
// that needs the order (the record itself, the key list, the report) expands
// this list, so the order cannot drift between them.
#define QUORLIN_REV_WEIGHT_PROBE_SUMMARY_FIELDS(X)                                                  \
    X(U64, revRawVertexXyClusters)                                                                  \
    X(U64, revRawVertexXyUvClusters)                                                                \
    X(U64, revRawSkinMatrixClusters)                                                                \
    X(U64, revSkinTranslationPairClusters)                                                          \
    X(U64, revRawTendonClosureClusters)                                                             \
    X(U64, revMeshChildLists)                                                                       \
    X(U64, revMeshChildListVertices)                                                                \
    X(U64, revMeshChildListEntryIds)                                                                \
    X(U64, revCandidateMeshChildLists)                                                              \
    X(U64, revCandidateMeshChildListVertices)                                                       \
    X(U64, revCandidateMeshChildListEntryIds)                                                       \
    X(U64, revCandidateWeightItems)                                                                 \
    X(U64, revCandidateMeshChildListOwnerIds)                                                       \
    X(U64, revCandidateWeightOwnerItems)                                                            \
    X(OwnerFlagList, revCandidateOwnerFlags)                                                        \
    X(OwnerTagFlagList, revCandidateOwnerTagFlags)                                                  \
    X(U64, revCandidateNestedOwnerLists)                                                            \
    X(U64, revCandidateNestedOwnerItems)                                                            \
    X(TagList, revCandidateNestedOwnerTags)                                                         \
    X(TagList, revCandidateMeshChildListTags)                                                       \
    X(CandidateListList, candidateWeightLists)                                                      \
    X(Flag, revCandidateMeshChildListEvidenceLimitHit)                                              \
    X(U64, revCandidateOwnerType109Lists)                                                           \
    X(U64, revCandidateOwnerType109ListRefs)                                                        \
    X(Text, revCandidateOwnerType109ListSample)                                                     \
    X(U64, revUnnamedMeshChildLists)                                                                \
    X(U64, revUnnamedMeshChildListEntryIds)                                                         \
    X(U64, revUnnamedMeshChildListResolvedEntryIds)                                                 \
    X(U64, revUnnamedMeshChildListParentLinkedEntryIds)                                             \
    X(TagList, revUnnamedMeshChildListTags)                                                         \
    X(Text, revUnnamedMeshChildListSample)                                                          \
    X(U64, revExplicitWeightUnnamedOwnerChains)                                                     \
    X(U64, revExplicitWeightShapeOwnerChains)                                                       \
    X(ShapeOwnerList, revExplicitWeightShapeOwnerTags)                                              \
    X(U64, revSkinnedMeshChildLists)                                                                \
    X(U64, revSkinnedMeshChildListEntryIds)                                                         \
    X(U64, revSkinnedMeshOwnerIds)                                                                  \
    X(U64, revSkinnedMeshSkinOwnerIds)                                                              \
    X(U64, revWeightMeshOwners)                                                                     \
    X(U64, revWeightSkinOwners)                                                                     \
    X(U64, revWeightVertexOwners)                                                                   \
    X(U64, revSkinnedMeshChildListVertices)                                                         \
    X(U64, defaultOnlyWeight)                                                                       \
    X(U64, explicitWeight)                                                                          \
    X(U64, revExplicitWeightValueFields)                                                            \
    X(U64, revExplicitWeightIndexFields)                                                            \
    X(U64, revExplicitWeightBothFields)                                                             \
    X(U64, revExplicitWeightInfluenceSlots)                                                         \
    X(U64, revWeightBoneSlotOwners)                                                                 \
    X(U64, revWeightBoneInfluenceSlots)                                                             \
    X(U64, revWeightTendonGroupOwners)                                                              \
    X(U64, revWeightResolvedBoneItems)                                                              \
    X(U64, revWeightResolvedBoneInfluenceSlots)                                                     \
    X(U64, revWeightMissingTendonGroupItems)                                                        \
    X(U64, revWeightUnresolvedBoneSlotItems)                                                        \
    X(U64, revWeightDefaultOnlyBoneSlotItems)                                                       \
    X(BoneSlotList, revWeightUnresolvedBoneSlotHistogram)                                           \
    X(IdList, revWeightUnresolvedBoneGroupHistogram)                                                \
    X(IdList, revWeightMissingTendonGroupMeshOwnerHistogram)                                        \
    X(U64, revMaxWeightBoneSlotIndex)                                                               \
    X(U64, revWeightValueFieldCandidates)                                                           \
    X(U64, revWeightIndexFieldCandidates)                                                           \
    X(U64, revRawWeightPairedFieldClusters)                                                         \
    X(U64, revRawWeightComponentShellAllObjects)                                                    \
    X(U64, revRawWeightComponentShellDefaultObjects)                                                \
    X(U64, revRawWeightComponentShellValueFields)                                                   \
    X(U64, revRawWeightComponentShellIndexFields)                                                   \
    X(U64, revRawWeightComponentShellBothFields)                                                    \
    X(U64, revRawWeightComponentShellInfluenceSlots)                                                \
    X(U64, revRawWeightComponentShellBoneCandidateItems)                                            \
    X(U64, revRawWeightComponentShellBoneCandidateSlots)                                            \
    X(U64, revRawWeightComponentShellBoneCandidateResolvedSlots)                                    \
    X(U64, revRawWeightComponentShellBoneCandidateUnresolvedSlots)                                  \
    X(U64, revRawWeightComponentShellBoneCandidateMaxSlotIndex)                                     \
    X(Text, revRawWeightComponentShellBoneCandidateSample)                                          \
    X(U64, revRawWeightComponentShellAllParentIds)                                                  \
    X(U64, revRawWeightComponentShellAllResolvedParents)                                            \
    X(U64, revRawWeightComponentShellAllUniqueTypedParents)                                         \
    X(U64, revRawWeightComponentShellAllTypedParentOwnerLists)                                      \
    X(U64, revRawWeightComponentShellAllTypedParentOwnerListCoveredParents)                         \
    X(U64, revRawWeightComponentShellAllTypedParentOwnerListMissingParents)                         \
    X(U64, revRawWeightComponentShellAllTypedParentOwnerListExtraRefs)                              \
    X(Text, revRawWeightComponentShellAllTypedParentTypes)                                          \
    X(Text, revRawWeightComponentShellDefaultParentSample)                                          \
    X(U64, revRawWeightComponentShellObjects)                                                       \
    X(U64, revRawWeightComponentShellParentIds)                                                     \
    X(U64, revRawWeightComponentShellResolvedParents)                                               \
    X(U64, revRawWeightComponentShellComponentParents)                                              \
    X(U64, revRawWeightComponentShellAmbiguousParentIds)                                            \
    X(U64, revRawWeightComponentShellMaxParentHeaderHits)                                           \
    X(U64, revRawWeightComponentShellParentOwnerIds)                                                \
    X(U64, revRawWeightComponentShellDistinctParentOwnerIds)                                        \
    X(U64, revRawWeightComponentShellAmbiguousParentOwnerIds)                                       \
    X(U64, revRawWeightComponentShellMaxParentOwnerHeaderHits)                                      \
    X(U64, revRawWeightComponentShellUniqueTypedParents)                                            \
    X(U64, revRawWeightComponentShellTypedParentOwnerIds)                                           \
    X(U64, revRawWeightComponentShellDistinctTypedParentOwnerIds)                                   \
    X(U64, revRawWeightComponentShellTypedParentOwnerLists)                                         \
    X(U64, revRawWeightComponentShellTypedParentOwnerListRefs)                                      \
    X(U64, revRawWeightComponentShellTypedParentOwnerListCoveredParents)                            \
    X(U64, revRawWeightComponentShellTypedParentOwnerListMissingParents)                            \
    X(U64, revRawWeightComponentShellTypedParentOwnerListExtraRefs)                                 \
    X(U64, revRawWeightComponentShellTypedParentOwnerListResolvedRefs)                              \
    X(U64, revRawWeightComponentShellTypedParentOwnerListResolvedExtraRefs)                         \
    X(U64, revRawWeightComponentShellTypedParentOwnerListSampledCandidateEntries)                   \
    X(U64, revRawWeightComponentShellTypedParentOwnerListSampledCandidateEntryExtraRefs)            \
    X(U64, revRawWeightComponentShellTypedParentOwnerListSampledCandidateEntryMissingExtraRefs)     \
    X(Text, revRawWeightComponentShellParentTypes)                                                  \
    X(Text, revRawWeightComponentShellParentOwnerTypes)                                             \
    X(Text, revRawWeightComponentShellTypedParentTypes)                                             \
    X(Text, revRawWeightComponentShellTypedParentOwnerListRefTypes)                                 \
    X(Text, revRawWeightComponentShellTypedParentOwnerListCoveredParentTypes)                       \
    X(Text, revRawWeightComponentShellTypedParentOwnerListCoveredParentSample)                      \
    X(Text, revRawWeightComponentShellTypedParentOwnerListCoveredParentRanges)                      \
    X(Text, revRawWeightComponentShellTypedParentOwnerListExtraRefTypes)                            \
    X(Text, revRawWeightComponentShellTypedParentOwnerListExtraRefSample)                           \
    X(Text, revRawWeightComponentShellTypedParentOwnerListExtraRefRanges)                           \
    X(Text, revRawWeightComponentShellParentSample)                                                 \
    X(U64, revRawWeightComponentLikeClusters)                                                       \
    X(U64, revRawWeightComponentNonLegacyClusters)                                                  \
    X(U64, revRawWeightComponentIndexOnlyClusters)                                                  \
    X(U64, revRawWeightComponentBothFieldClusters)                                                  \
    X(U64, revRawWeightComponentShellClusters)                                                      \
    X(U64, revRawWeightPostRelationFieldClusters)                                                   \
    X(U64, revRawWeightLegacyGeometryClusters)                                                      \
    X(U64, revRawWeightLegacyGeometryXyPairClusters)                                                \
    X(U64, revRawWeightLegacyGeometryUvPairClusters)                                                \
    X(U64, revRawWeightLegacyGeometryXyuvPairClusters)                                              \
    X(U64, revRawWeightLegacyGeometryNamedComponentClusters)                                        \
    X(U64, revRawWeightLegacyGeometryStrictObjects)                                                 \
    X(Text, revRawWeightLegacyGeometryStrictObjectTypes)                                            \
    X(U64, revRawWeightLegacyGeometryStrictReferencedObjects)                                       \
    X(U64, revRawWeightLegacyGeometryStrictNoRefObjects)                                            \
    X(U64, revRawWeightLegacyGeometryStrictPathRefObjects)                                          \
    X(U64, revRawWeightLegacyGeometryStrictComponentRefObjects)                                     \
    X(U64, revRawWeightLegacyGeometryStrictMixedRefObjects)                                         \
    X(U64, revRawWeightLegacyGeometryStrictParentIds)                                               \
    X(U64, revRawWeightLegacyGeometryStrictResolvedParents)                                         \
    X(Text, revRawWeightLegacyGeometryStrictParentTypes)                                            \
    X(Text, revRawWeightLegacyGeometryStrictParentSample)                                           \
    X(U64, revRawWeightLegacyGeometryStrictFieldRefs)                                               \
    X(U64, revRawWeightLegacyGeometryStrictResolvedFieldRefs)                                       \
    X(U64, revRawWeightLegacyGeometryStrictPathFieldRefs)                                           \
    X(U64, revRawWeightLegacyGeometryStrictComponentFieldRefs)                                      \
    X(Text, revRawWeightLegacyGeometryStrictFieldRefKeys)                                           \
    X(Text, revRawWeightLegacyGeometryStrictFieldRefTypes)                                          \
    X(Text, revRawWeightLegacyGeometryStrictFieldRefSample)                                         \
    X(Text, revRawWeightLegacyGeometryStrictObjectSignatures)                                       \
    X(Text, revRawWeightLegacyGeometryStrictReferencedObjectSignatures)                             \
    X(Text, revRawWeightLegacyGeometryStrictNoRefObjectSignatures)                                  \
    X(Text, revRawWeightLegacyGeometryStrictObjectSample)                                           \
    X(Text, revRawWeightLegacyGeometryStrictReferencedObjectSample)                                 \
    X(Text, revRawWeightLegacyGeometryStrictNoRefObjectSample)                                      \
    X(Text, revRawWeightClusterSample)                                                              \
    X(U64, revDecodedWeightValueFields)                                                             \
    X(U64, revDecodedWeightIndexFields)                                                             \
    X(U64, revDecodedShortWeightIndexFields)                                                        \
    X(U64, revDecodedShortWeightIndexTwoFields)                                                     \
    X(U64, revWeightItemCount)                                                                      \
    X(Flag, revWeightItemLimitHit)                                                                  \
    X(U64, revExplicitWeightInfluenceItems)                                                         \
    X(U64, revTendonParentIdFields)                                                                 \
    X(U64, revTendonBoneIdFields)                                                                   \
    X(U64, revTendonBoneNameFields)                                                                 \
    X(U64, revTendonOrderGroupCount)                                                                \
    X(BoneSlotList, revExplicitWeightBoneSlotHistogram)                                             \
    X(U64List, revTendonBoneIdSample)                                                               \
    X(TextList, revTendonBoneNameSample)                                                            \
    X(TendonGroupList, revTendonOrderGroups)                                                        \
    X(WeightItemList, weightItems)

// The weight probe's result: counters, flags, bounded texts and record lists.
struct RevWeightProbeSummary {
    using U64 = std::uint64_t;
    using Flag = bool;
    using Text = std::string;
    using U64List = std::vector<std::uint64_t>;
    using TextList = std::vector<std::string>;
    using OwnerFlagList = std::vector<RevOwnerFlagHistogramEntry>;
    using OwnerTagFlagList = std::vector<RevCandidateOwnerTagFlagHistogramEntry>;
    using TagList = std::vector<RevMeshChildListTagHistogramEntry>;
    using CandidateListList = std::vector<RevCandidateMeshChildListEvidence>;
    using ShapeOwnerList = std::vector<RevShapeOwnerChainHistogramEntry>;
    using BoneSlotList = std::vector<RevWeightBoneSlotHistogramEntry>;
    using IdList = std::vector<RevWeightIdHistogramEntry>;
    using TendonGroupList = std::vector<RevTendonOrderGroupEvidence>;
    using WeightItemList = std::vector<RevWeightItemEvidence>;

// Turns one list entry into a member declaration. X(U64, revRawVertexXyClusters) becomes "U64
// revRawVertexXyClusters{};", which is why the type words must be aliases already declared above
// in this struct. The empty braces value-initialize the member, so a new summary has zero
// counters, false flags, and empty texts and lists; without them the counters and flags of a plain
// local summary would start with indeterminate values. The semicolon belongs to the helper because
// the list puts no separator between its entries.
#define QUORLIN_REV_WEIGHT_PROBE_DECLARE_FIELD(type, name) type name{};
    // Declares the members here, from revRawVertexXyClusters down to weightItems. A name listed
    // twice fails to compile as a redeclared member, and a type word without an alias fails as an
    // unknown type. The preprocessor puts the whole expansion on this one line, so such errors are
    // reported here and not at the faulty entry. List order is also declaration order, so moving
    // an entry changes the memory layout and the meaning of any positional initializer. The helper
    // is undefined afterwards because macros ignore the struct and namespace scopes.
    QUORLIN_REV_WEIGHT_PROBE_SUMMARY_FIELDS(QUORLIN_REV_WEIGHT_PROBE_DECLARE_FIELD)
#undef QUORLIN_REV_WEIGHT_PROBE_DECLARE_FIELD
};

// The report keys in field order.
const std::vector<const char*>& revWeightProbeSummaryKeys();

// Calls visitor(key, field) for every field in report order; works on const
// and mutable summaries alike.
template <typename Summary, typename Visitor>
void visitRevWeightProbeSummaryFields(Summary& summary, Visitor&& visitor) {
// Turns one list entry into one call: X(Flag, revWeightItemLimitHit) becomes
// visitor("revWeightItemLimitHit", summary.revWeightItemLimitHit). The key is the member's exact
// spelling, so renaming a member also renames its report key, and entries without the rev prefix,
// such as explicitWeight, keep their bare name. The key is a string literal, so a visitor may keep
// the pointer for the life of the program. The type word is unused here; the visitor gets the type
// from the member, which is const when Summary is deduced as const.
#define QUORLIN_REV_WEIGHT_PROBE_VISIT_FIELD(type, name) visitor(#name, summary.name);
    // Expands to plain statements that run in list order, with no early exit short of an
    // exception; a value returned by the visitor is ignored. The visitor must accept each kind of
    // field: counters, the bool flags, strings and the vectors of records. A generic callable or
    // an overload set does this, but without a bool overload a flag can convert silently to an
    // integer. To change a field the visitor must take it by reference. The same visitor object is
    // called throughout and not forwarded, so state it gathers carries over from one field to the
    // next.
    QUORLIN_REV_WEIGHT_PROBE_SUMMARY_FIELDS(QUORLIN_REV_WEIGHT_PROBE_VISIT_FIELD)
#undef QUORLIN_REV_WEIGHT_PROBE_VISIT_FIELD
}

} // namespace quorlin::rive_preview
