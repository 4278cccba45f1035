/*
 * Defines the weight probe's result record and the ways to walk it, all generated from one macro
 * list of type, name and place. Expanding the list inside the struct declares the members, and
 * expanding it in the two visitor templates emits one call or one compile-time branch per row. A
 * visitor therefore receives a row's key together with the matching member. Adding a row with an
 * existing type alias extends the record, the key list and both visitors in one edit; a new type
 * also needs an alias in the struct.
 */
#pragma once

#include "rive_preview/probes/weight/rev_weight_probe_records.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace quorlin::rive_preview {

// Where the deep inspection report prints a summary field.
enum class RevWeightReportPlace {
    // Rows with this place cover many field types, so a visitor for it must accept integers, a
    // bool, strings and several kinds of vector. Rows with other places can stand between them:
    // candidateWeightLists follows revCandidateNestedOwnerTags in the list, and a mesh visit
    // passes over it straight to revCandidateMeshChildListEvidenceLimitHit. Moving a mesh row past
    // another mesh row changes the order of the visit, while moving it past a row of another place
    // does not.
    mesh,          // a member of the "mesh" object, in this list's order
    // Used by defaultOnlyWeight and explicitWeight, both U64. They stand between
    // revWeightVertexOwners and revExplicitWeightValueFields in the list, yet a visit for mesh
    // skips them, so a caller that wants them has to ask for this place or read the two members
    // directly. Changing their place to mesh would make the mesh visit deliver them at that middle
    // position, in addition to wherever they are already printed as leading counters.
    meshLead,      // one of the "mesh" object's leading counters, with its own value outside a revision run
    // Used by candidateWeightLists and weightItems, which are vectors of different record types,
    // so a visitor for this place needs a generic call operator or one overload for each. They
    // arrive in that order although many mesh rows lie between them. weightItems closes the list,
    // but candidateWeightLists sits among the mesh rows, so list position alone does not tell
    // which fields belong to this place.
    evidenceArray, // one of the evidence arrays after the "mesh" object
    // Used by the first four rows, all U64 counters. The place does not remove them from the
    // record: they are declared like the others, appear in revWeightProbeSummaryKeys and are
    // passed to the visitor by visitRevWeightProbeSummaryFields, because those expansions ignore
    // the place. Code that compares the key list with the keys of a printed report has to allow
    // for these four extra names.
    unprinted,     // read only by the report's count heuristics and the probe's diagnostics
};

// The one list of the summary's fields: type, name (also its report key) and
// where the report prints it. The order is the order in which the deep
// inspection report prints them. Everything that needs the order (the record
// itself, the key list, the report) expands this list, so the order cannot
// drift between them.
#define QUORLIN_REV_WEIGHT_PROBE_SUMMARY_FIELDS(X)                                                    \
    X(U64, revRawVertexXyClusters, unprinted)                                                         \
    X(U64, revRawVertexXyUvClusters, unprinted)                                                       \
    X(U64, revRawSkinMatrixClusters, unprinted)                                                       \
    X(U64, revRawTendonClosureClusters, unprinted)                                                    \
    X(U64, revMeshChildLists, mesh)                                                                   \
    X(U64, revMeshChildListVertices, mesh)                                                            \
    X(U64, revMeshChildListEntryIds, mesh)                                                            \
    X(U64, revCandidateMeshChildLists, mesh)                                                          \
    X(U64, revCandidateMeshChildListVertices, mesh)                                                   \
    X(U64, revCandidateMeshChildListEntryIds, mesh)                                                   \
    X(U64, revCandidateWeightItems, mesh)                                                             \
    X(U64, revCandidateMeshChildListOwnerIds, mesh)                                                   \
    X(U64, revCandidateWeightOwnerItems, mesh)                                                        \
    X(OwnerFlagList, revCandidateOwnerFlags, mesh)                                                    \
    X(OwnerTagFlagList, revCandidateOwnerTagFlags, mesh)                                              \
    X(U64, revCandidateNestedOwnerLists, mesh)                                                        \
    X(U64, revCandidateNestedOwnerItems, mesh)                                                        \
    X(TagList, revCandidateNestedOwnerTags, mesh)                                                     \
    X(CandidateListList, candidateWeightLists, evidenceArray)                                         \
    X(Flag, revCandidateMeshChildListEvidenceLimitHit, mesh)                                          \
    X(U64, revCandidateOwnerType109Lists, mesh)                                                       \
    X(U64, revCandidateOwnerType109ListRefs, mesh)                                                    \
    X(Text, revCandidateOwnerType109ListSample, mesh)                                                 \
    X(TagList, revCandidateMeshChildListTags, mesh)                                                   \
    X(U64, revUnnamedMeshChildLists, mesh)                                                            \
    X(U64, revUnnamedMeshChildListEntryIds, mesh)                                                     \
    X(U64, revUnnamedMeshChildListResolvedEntryIds, mesh)                                             \
    X(U64, revUnnamedMeshChildListParentLinkedEntryIds, mesh)                                         \
    X(TagList, revUnnamedMeshChildListTags, mesh)                                                     \
    X(Text, revUnnamedMeshChildListSample, mesh)                                                      \
    X(U64, revExplicitWeightUnnamedOwnerChains, mesh)                                                 \
    X(U64, revExplicitWeightShapeOwnerChains, mesh)                                                   \
    X(ShapeOwnerList, revExplicitWeightShapeOwnerTags, mesh)                                          \
    X(U64, revSkinnedMeshChildLists, mesh)                                                            \
    X(U64, revSkinnedMeshChildListVertices, mesh)                                                     \
    X(U64, revSkinnedMeshChildListEntryIds, mesh)                                                     \
    X(U64, revSkinTranslationPairClusters, mesh)                                                      \
    X(U64, revSkinnedMeshOwnerIds, mesh)                                                              \
    X(U64, revSkinnedMeshSkinOwnerIds, mesh)                                                          \
    X(U64, revWeightMeshOwners, mesh)                                                                 \
    X(U64, revWeightSkinOwners, mesh)                                                                 \
    X(U64, revWeightVertexOwners, mesh)                                                               \
    X(U64, defaultOnlyWeight, meshLead)                                                               \
    X(U64, explicitWeight, meshLead)                                                                  \
    X(U64, revExplicitWeightValueFields, mesh)                                                        \
    X(U64, revExplicitWeightIndexFields, mesh)                                                        \
    X(U64, revExplicitWeightBothFields, mesh)                                                         \
    X(U64, revExplicitWeightInfluenceSlots, mesh)                                                     \
    X(U64, revWeightBoneSlotOwners, mesh)                                                             \
    X(U64, revWeightBoneInfluenceSlots, mesh)                                                         \
    X(U64, revWeightTendonGroupOwners, mesh)                                                          \
    X(U64, revWeightResolvedBoneItems, mesh)                                                          \
    X(U64, revWeightResolvedBoneInfluenceSlots, mesh)                                                 \
    X(U64, revWeightMissingTendonGroupItems, mesh)                                                    \
    X(U64, revWeightUnresolvedBoneSlotItems, mesh)                                                    \
    X(U64, revWeightDefaultOnlyBoneSlotItems, mesh)                                                   \
    X(U64, revMaxWeightBoneSlotIndex, mesh)                                                           \
    X(U64, revWeightValueFieldCandidates, mesh)                                                       \
    X(U64, revWeightIndexFieldCandidates, mesh)                                                       \
    X(U64, revRawWeightPairedFieldClusters, mesh)                                                     \
    X(U64, revRawWeightComponentShellAllObjects, mesh)                                                \
    X(U64, revRawWeightComponentShellDefaultObjects, mesh)                                            \
    X(U64, revRawWeightComponentShellValueFields, mesh)                                               \
    X(U64, revRawWeightComponentShellIndexFields, mesh)                                               \
    X(U64, revRawWeightComponentShellBothFields, mesh)                                                \
    X(U64, revRawWeightComponentShellInfluenceSlots, mesh)                                            \
    X(U64, revRawWeightComponentShellBoneCandidateItems, mesh)                                        \
    X(U64, revRawWeightComponentShellBoneCandidateSlots, mesh)                                        \
    X(U64, revRawWeightComponentShellBoneCandidateResolvedSlots, mesh)                                \
    X(U64, revRawWeightComponentShellBoneCandidateUnresolvedSlots, mesh)                              \
    X(U64, revRawWeightComponentShellBoneCandidateMaxSlotIndex, mesh)                                 \
    X(Text, revRawWeightComponentShellBoneCandidateSample, mesh)                                      \
    X(U64, revRawWeightComponentShellAllParentIds, mesh)                                              \
    X(U64, revRawWeightComponentShellAllResolvedParents, mesh)                                        \
    X(U64, revRawWeightComponentShellAllUniqueTypedParents, mesh)                                     \
    X(U64, revRawWeightComponentShellAllTypedParentOwnerLists, mesh)                                  \
    X(U64, revRawWeightComponentShellAllTypedParentOwnerListCoveredParents, mesh)                     \
    X(U64, revRawWeightComponentShellAllTypedParentOwnerListMissingParents, mesh)                     \
    X(U64, revRawWeightComponentShellAllTypedParentOwnerListExtraRefs, mesh)                          \
    X(Text, revRawWeightComponentShellAllTypedParentTypes, mesh)                                      \
    X(Text, revRawWeightComponentShellDefaultParentSample, mesh)                                      \
    X(U64, revRawWeightComponentShellObjects, mesh)                                                   \
    X(U64, revRawWeightComponentShellParentIds, mesh)                                                 \
    X(U64, revRawWeightComponentShellResolvedParents, mesh)                                           \
    X(U64, revRawWeightComponentShellComponentParents, mesh)                                          \
    X(U64, revRawWeightComponentShellAmbiguousParentIds, mesh)                                        \
    X(U64, revRawWeightComponentShellMaxParentHeaderHits, mesh)                                       \
    X(U64, revRawWeightComponentShellParentOwnerIds, mesh)                                            \
    X(U64, revRawWeightComponentShellDistinctParentOwnerIds, mesh)                                    \
    X(U64, revRawWeightComponentShellAmbiguousParentOwnerIds, mesh)                                   \
    X(U64, revRawWeightComponentShellMaxParentOwnerHeaderHits, mesh)                                  \
    X(U64, revRawWeightComponentShellUniqueTypedParents, mesh)                                        \
    X(U64, revRawWeightComponentShellTypedParentOwnerIds, mesh)                                       \
    X(U64, revRawWeightComponentShellDistinctTypedParentOwnerIds, mesh)                               \
    X(U64, revRawWeightComponentShellTypedParentOwnerLists, mesh)                                     \
    X(U64, revRawWeightComponentShellTypedParentOwnerListRefs, mesh)                                  \
    X(U64, revRawWeightComponentShellTypedParentOwnerListCoveredParents, mesh)                        \
    X(U64, revRawWeightComponentShellTypedParentOwnerListMissingParents, mesh)                        \
    X(U64, revRawWeightComponentShellTypedParentOwnerListExtraRefs, mesh)                             \
    X(U64, revRawWeightComponentShellTypedParentOwnerListResolvedRefs, mesh)                          \
    X(U64, revRawWeightComponentShellTypedParentOwnerListResolvedExtraRefs, mesh)                     \
    X(U64, revRawWeightComponentShellTypedParentOwnerListSampledCandidateEntries, mesh)               \
    X(U64, revRawWeightComponentShellTypedParentOwnerListSampledCandidateEntryExtraRefs, mesh)        \
    X(U64, revRawWeightComponentShellTypedParentOwnerListSampledCandidateEntryMissingExtraRefs, mesh) \
    X(Text, revRawWeightComponentShellParentTypes, mesh)                                              \
    X(Text, revRawWeightComponentShellParentOwnerTypes, mesh)                                         \
    X(Text, revRawWeightComponentShellTypedParentTypes, mesh)                                         \
    X(Text, revRawWeightComponentShellTypedParentOwnerListRefTypes, mesh)                             \
    X(Text, revRawWeightComponentShellTypedParentOwnerListCoveredParentTypes, mesh)                   \
    X(Text, revRawWeightComponentShellTypedParentOwnerListCoveredParentSample, mesh)                  \
    X(Text, revRawWeightComponentShellTypedParentOwnerListCoveredParentRanges, mesh)                  \
    X(Text, revRawWeightComponentShellTypedParentOwnerListExtraRefTypes, mesh)                        \
    X(Text, revRawWeightComponentShellTypedParentOwnerListExtraRefSample, mesh)                       \
    X(Text, revRawWeightComponentShellTypedParentOwnerListExtraRefRanges, mesh)                       \
    X(Text, revRawWeightComponentShellParentSample, mesh)                                             \
    X(U64, revRawWeightComponentLikeClusters, mesh)                                                   \
    X(U64, revRawWeightComponentNonLegacyClusters, mesh)                                              \
    X(U64, revRawWeightComponentIndexOnlyClusters, mesh)                                              \
    X(U64, revRawWeightComponentBothFieldClusters, mesh)                                              \
    X(U64, revRawWeightComponentShellClusters, mesh)                                                  \
    X(U64, revRawWeightPostRelationFieldClusters, mesh)                                               \
    X(U64, revRawWeightLegacyGeometryClusters, mesh)                                                  \
    X(U64, revRawWeightLegacyGeometryXyPairClusters, mesh)                                            \
    X(U64, revRawWeightLegacyGeometryUvPairClusters, mesh)                                            \
    X(U64, revRawWeightLegacyGeometryXyuvPairClusters, mesh)                                          \
    X(U64, revRawWeightLegacyGeometryNamedComponentClusters, mesh)                                    \
    X(U64, revRawWeightLegacyGeometryStrictObjects, mesh)                                             \
    X(Text, revRawWeightLegacyGeometryStrictObjectTypes, mesh)                                        \
    X(U64, revRawWeightLegacyGeometryStrictReferencedObjects, mesh)                                   \
    X(U64, revRawWeightLegacyGeometryStrictNoRefObjects, mesh)                                        \
    X(U64, revRawWeightLegacyGeometryStrictPathRefObjects, mesh)                                      \
    X(U64, revRawWeightLegacyGeometryStrictComponentRefObjects, mesh)                                 \
    X(U64, revRawWeightLegacyGeometryStrictMixedRefObjects, mesh)                                     \
    X(U64, revRawWeightLegacyGeometryStrictParentIds, mesh)                                           \
    X(U64, revRawWeightLegacyGeometryStrictResolvedParents, mesh)                                     \
    X(Text, revRawWeightLegacyGeometryStrictParentTypes, mesh)                                        \
    X(Text, revRawWeightLegacyGeometryStrictParentSample, mesh)                                       \
    X(U64, revRawWeightLegacyGeometryStrictFieldRefs, mesh)                                           \
    X(U64, revRawWeightLegacyGeometryStrictResolvedFieldRefs, mesh)                                   \
    X(U64, revRawWeightLegacyGeometryStrictPathFieldRefs, mesh)                                       \
    X(U64, revRawWeightLegacyGeometryStrictComponentFieldRefs, mesh)                                  \
    X(Text, revRawWeightLegacyGeometryStrictFieldRefKeys, mesh)                                       \
    X(Text, revRawWeightLegacyGeometryStrictFieldRefTypes, mesh)                                      \
    X(Text, revRawWeightLegacyGeometryStrictFieldRefSample, mesh)                                     \
    X(Text, revRawWeightLegacyGeometryStrictObjectSignatures, mesh)                                   \
    X(Text, revRawWeightLegacyGeometryStrictReferencedObjectSignatures, mesh)                         \
    X(Text, revRawWeightLegacyGeometryStrictNoRefObjectSignatures, mesh)                              \
    X(Text, revRawWeightLegacyGeometryStrictObjectSample, mesh)                                       \
    X(Text, revRawWeightLegacyGeometryStrictReferencedObjectSample, mesh)                             \
    X(Text, revRawWeightLegacyGeometryStrictNoRefObjectSample, mesh)                                  \
    X(Text, revRawWeightClusterSample, mesh)                                                          \
    X(U64, revDecodedWeightValueFields, mesh)                                                         \
    X(U64, revDecodedWeightIndexFields, mesh)                                                         \
    X(U64, revDecodedShortWeightIndexFields, mesh)                                                    \
    X(U64, revDecodedShortWeightIndexTwoFields, mesh)                                                 \
    X(U64, revWeightItemCount, mesh)                                                                  \
    X(Flag, revWeightItemLimitHit, mesh)                                                              \
    X(U64, revExplicitWeightInfluenceItems, mesh)                                                     \
    X(BoneSlotList, revExplicitWeightBoneSlotHistogram, mesh)                                         \
    X(BoneSlotList, revWeightUnresolvedBoneSlotHistogram, mesh)                                       \
    X(IdList, revWeightUnresolvedBoneGroupHistogram, mesh)                                            \
    X(IdList, revWeightMissingTendonGroupMeshOwnerHistogram, mesh)                                    \
    X(U64, revTendonParentIdFields, mesh)                                                             \
    X(U64, revTendonBoneIdFields, mesh)                                                               \
    X(U64, revTendonBoneNameFields, mesh)                                                             \
    X(U64List, revTendonBoneIdSample, mesh)                                                           \
    X(TextList, revTendonBoneNameSample, mesh)                                                        \
    X(U64, revTendonOrderGroupCount, mesh)                                                            \
    X(TendonGroupList, revTendonOrderGroups, mesh)                                                    \
    X(WeightItemList, weightItems, evidenceArray)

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

// Turns X(U64, revMeshChildLists, mesh) into "U64 revMeshChildLists{};". The braces matter: they
// value-initialize the member, so a new summary starts with zero counters, false flags, empty
// texts and empty lists, and a counter can be incremented without being set first. Without them a
// default-initialized summary would hold indeterminate integers and flags. The place is unused
// here, so a misspelt one is not noticed by this expansion but by the one in
// visitRevWeightProbeReportFields, which looks it up in the enum.
#define QUORLIN_REV_WEIGHT_PROBE_DECLARE_FIELD(type, name, place) type name{};
    // The expansion has to stand below the aliases, because the type column uses names such as
    // Flag and TagList that are declared in this struct; a row whose type has no alias does not
    // compile. Members are declared in list order, so positional aggregate initialization would
    // depend on that order too, and a row inserted in the middle would shift the later values.
    // Setting members by name avoids this. The struct owns its strings and vectors, so copying a
    // summary copies the record lists as well; pass it by reference where it is only read.
    QUORLIN_REV_WEIGHT_PROBE_SUMMARY_FIELDS(QUORLIN_REV_WEIGHT_PROBE_DECLARE_FIELD)
#undef QUORLIN_REV_WEIGHT_PROBE_DECLARE_FIELD
};

// The report keys in field order.
const std::vector<const char*>& revWeightProbeSummaryKeys();

// Calls visitor(key, field) for every field in report order; works on const
// and mutable summaries alike.
template <typename Summary, typename Visitor>
void visitRevWeightProbeSummaryFields(Summary& summary, Visitor&& visitor) {
// The first row becomes a call with "revRawVertexXyClusters" and summary.revRawVertexXyClusters.
// The # operator takes the name as written in the list, so renaming a row also renames its key for
// whoever reads the output. The field is passed as an lvalue of the caller's object: with a
// mutable summary the visitor may take a non-const reference and write through it, while for a
// const summary such a visitor does not compile. The macro relies on the enclosing function's
// parameters being called summary and visitor.
#define QUORLIN_REV_WEIGHT_PROBE_VISIT_FIELD(type, name, place) visitor(#name, summary.name);
    // Rows are expanded whatever their place, so the visitor also gets the unprinted counters and
    // the evidence arrays. It must be callable with all fourteen aliases, and a type it cannot
    // take is a compile error. Implicit conversions still apply: an overload set with a
    // std::uint64_t parameter but none for bool receives a Flag as 0 or 1. Results are discarded,
    // so a visitor cannot end the walk by returning a value. It is called as a named object and
    // not forwarded, because the same object serves each row and may gather state between calls.
    QUORLIN_REV_WEIGHT_PROBE_SUMMARY_FIELDS(QUORLIN_REV_WEIGHT_PROBE_VISIT_FIELD)
#undef QUORLIN_REV_WEIGHT_PROBE_VISIT_FIELD
}

// Calls visitor(key, field) for the fields printed at `place`, in report order.
template <RevWeightReportPlace place, typename Summary, typename Visitor>
void visitRevWeightProbeReportFields(Summary& summary, Visitor&& visitor) {
// The third parameter is called fieldPlace because place is already the template parameter. A
// macro parameter named place would be replaced on both sides of the comparison, leaving a bare
// enumerator name on the right that a scoped enum does not make visible. The constexpr matters as
// well: the condition depends on the template argument, so the call in a discarded branch is not
// instantiated. With a plain if, a visitor for meshLead, which needs to take only U64, would also
// have to accept strings and every record list.
#define QUORLIN_REV_WEIGHT_PROBE_VISIT_PLACED(type, name, fieldPlace)                                  \
    if constexpr (RevWeightReportPlace::fieldPlace == place) {                                         \
        visitor(#name, summary.name);                                                                  \
    }
    // With evidenceArray as the place, the whole list reduces to two calls, candidateWeightLists
    // and then weightItems. Each row has one place, so visiting the four places in turn reaches
    // each field exactly once, though grouped by place and not in list order. The place must be a
    // compile-time constant that the caller names explicitly, while the other two template
    // arguments are deduced. A row whose place no caller asks for still compiles and is simply
    // left out, so a new enumerator also needs a visit of its own.
    QUORLIN_REV_WEIGHT_PROBE_SUMMARY_FIELDS(QUORLIN_REV_WEIGHT_PROBE_VISIT_PLACED)
#undef QUORLIN_REV_WEIGHT_PROBE_VISIT_PLACED
}

} // namespace quorlin::rive_preview
