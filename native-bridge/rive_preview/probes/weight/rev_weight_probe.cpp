/*
 * Runs a fixed series of raw-byte scans over one buffer and gathers their counts and sample texts
 * in a single RevWeightProbeSummary. RevWeightProbe::analyze first collects field hits and groups
 * them into clusters, then examines component shells, legacy geometry and mesh child lists, with
 * one object index shared by the steps that look up ids. The bone and owner steps come after the
 * mesh inference, and the finished summary is turned into diagnostics last. Environment variables
 * set how far the mesh child-list step samples and probes.
 */
#include "rive_preview/probes/weight/rev_weight_probe.hpp"

#include "rive_preview/probes/weight/rev_weight_probe_clusters.hpp"
#include "rive_preview/probes/weight/rev_weight_probe_hits.hpp"
#include "rive_preview/probes/weight/rev_weight_probe_legacy.hpp"
#include "rive_preview/probes/weight/rev_weight_probe_mesh_lists.hpp"
#include "rive_preview/probes/weight/rev_weight_probe_objects.hpp"
#include "rive_preview/probes/weight/rev_weight_probe_profile.hpp"
#include "rive_preview/probes/weight/rev_weight_probe_shell_summary.hpp"
#include "rive_preview/probes/weight/rev_weight_probe_shells.hpp"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace quorlin::rive_preview {

namespace weight_probe {

// Reads a decimal limit from the environment. Unset, empty, non-numeric and zero values give the
// fallback, so "0" cannot switch a limit off. Larger values are cut to 4096, but the fallback is
// returned as it is, without the cap.
std::uint64_t readRevWeightProbeLimit(const char* variable, std::uint64_t fallback) {
    constexpr std::uint64_t kCap = 4096;
    const char* text = std::getenv(variable);
    if (text == nullptr || *text == '\0') {
        return fallback;
    }
    char* end = nullptr;
    // Parsing stops at the first non-digit, so "12abc" gives 12. A number too large for the type
    // comes back as its maximum and ends up at the cap.
    const unsigned long long value = std::strtoull(text, &end, 10);
    if (end == text || value == 0) {
        return fallback;
    }
    return value >= kCap ? kCap : static_cast<std::uint64_t>(value);
}

namespace {

// Joins the entries with commas as tag:lists/items, with the tag in hex: tag 26 with 3 lists and
// 40 items becomes 0x1a:3/40. An empty histogram gives an empty text.
std::string tagListText(const std::vector<RevMeshChildListTagHistogramEntry>& tags) {
    std::string text;
    for (const RevMeshChildListTagHistogramEntry& entry : tags) {
        // The longest entry takes 2 + 16 + 1 + 20 + 1 + 20 = 60 characters plus the terminator, so
        // 96 bytes hold it without truncation. The format reads 64-bit values, so the entry fields
        // must keep that width.
        char buffer[96];
        std::snprintf(buffer, sizeof(buffer), "0x%" PRIx64 ":%" PRIu64 "/%" PRIu64, entry.tag, entry.listCount,
                      entry.itemCount);
        if (!text.empty()) {
            text += ',';
        }
        text += buffer;
    }
    return text;
}

// Each message has its own condition on the summary, so a run without evidence adds nothing. The
// summary is only read here, and the counts must be final before the call.
void appendFinalDiagnostics(const RevWeightProbeSummary& s, Diagnostics& diagnostics) {
    using std::to_string;
    if (s.revRawVertexXyClusters != 0) {
        diagnostics.info("deep_inspect.rev_raw_vertex_xy_clusters",
                         "rev raw field scan found " + to_string(s.revRawVertexXyClusters) +
                             " Vertex x/y field clusters; " + to_string(s.revRawVertexXyUvClusters) +
                             " also contain u/v fields");
    }
    if (s.revRawSkinMatrixClusters != 0) {
        diagnostics.info("deep_inspect.rev_raw_skin_matrix_clusters",
                         "rev raw field scan found " + to_string(s.revRawSkinMatrixClusters) +
                             " Skin matrix-like field clusters");
    }
    // Reported only when pairs outnumber the matrix clusters: 5 against 5 stays silent, while 7
    // against 5 reports all 7 and not the difference of 2.
    if (s.revSkinTranslationPairClusters > s.revRawSkinMatrixClusters) {
        diagnostics.info("deep_inspect.rev_raw_skin_translation_pair_clusters",
                         "rev raw field scan found " + to_string(s.revSkinTranslationPairClusters) +
                             " Skin translation-pair candidate clusters; they are evidence only until ownership "
                             "filtering is proven");
    }
    if (s.revRawTendonClosureClusters != 0) {
        diagnostics.info("deep_inspect.rev_raw_tendon_closure_clusters",
                         "rev raw field scan found " + to_string(s.revRawTendonClosureClusters) +
                             " Tendon closure-like field clusters");
    }
    // The condition is the inferred vertex count, not the list count, so child lists without any
    // skinned vertices produce no message.
    if (s.revSkinnedMeshChildListVertices != 0) {
        diagnostics.info("deep_inspect.rev_mesh_child_list_weight_inference",
                         "rev Mesh child-list scan found " + to_string(s.revMeshChildLists) +
                             " Mesh child lists and inferred " + to_string(s.revSkinnedMeshChildListVertices) +
                             " Weight objects from skinned Mesh vertex counts; " +
                             to_string(s.revWeightVertexOwners) +
                             " Weight objects have parsed Vertex owner entries; " + to_string(s.explicitWeight) +
                             " are explicit Weight objects and " + to_string(s.defaultOnlyWeight) +
                             " are default-only inferred Weight objects");
    }
    // Speaks up only when some candidate entries were not promoted. The tag list shows which tags
    // the candidate lists carried, as tag:lists/items.
    if (s.revCandidateWeightItems > s.revWeightItemCount) {
        diagnostics.info("deep_inspect.rev_mesh_child_list_candidate_items",
                         "rev Mesh child-list candidate scan found " + to_string(s.revCandidateMeshChildLists) +
                             " complete child lists and " + to_string(s.revCandidateWeightItems) +
                             " candidate Weight entries; only " + to_string(s.revWeightItemCount) +
                             " are promoted because their skinned ownership tags are currently verified; tags=" +
                             tagListText(s.revCandidateMeshChildListTags));
    }
    // Either kind of field alone is enough. This is the one warning among the messages, because
    // these fields are evidence only and do not create Weight objects.
    if (s.revWeightValueFieldCandidates != 0 || s.revWeightIndexFieldCandidates != 0) {
        diagnostics.warning("deep_inspect.rev_raw_weight_fields_probe_only",
                            "rev raw field scan found " + to_string(s.revWeightValueFieldCandidates) +
                                " Weight.values-like field candidates (" + to_string(s.revDecodedWeightValueFields) +
                                " decode as length-coded uint payloads) and " +
                                to_string(s.revWeightIndexFieldCandidates) + " Weight.indices-like field candidates (" +
                                to_string(s.revDecodedWeightIndexFields) +
                                " decode as length-coded uint payloads); explicit Weight fields are evidence only, "
                                "default-only Weight objects come from Mesh child-list inference");
    }
    // The paired cluster count decides alone, so shell objects found without any paired cluster
    // are not mentioned here.
    if (s.revRawWeightPairedFieldClusters != 0) {
        diagnostics.info(
            "deep_inspect.rev_raw_weight_component_clusters",
            "rev raw field scan grouped " + to_string(s.revRawWeightPairedFieldClusters) +
                " paired Weight.values/indices clusters and " + to_string(s.revRawWeightComponentShellObjects) +
                " compact Component shell objects; " + to_string(s.revRawWeightComponentLikeClusters) +
                " sit after Component-like name fields, " + to_string(s.revRawWeightComponentNonLegacyClusters) +
                " are Component-like but not legacy geometry, " + to_string(s.revRawWeightComponentShellClusters) +
                " have a compact Component shell header and " + to_string(s.revRawWeightPostRelationFieldClusters) +
                " have a nearby post-Weight relation-like field; " +
                to_string(s.revRawWeightLegacyGeometryClusters) +
                " look like legacy Component geometry clusters. These clusters prove local field boundaries, not "
                "Vertex ownership.");
    }
}

} // namespace

} // namespace weight_probe

RevWeightProbeSummary RevWeightProbe::analyze(const std::vector<std::uint8_t>& bytes,
                                              Diagnostics& diagnostics) const {
    using namespace weight_probe;
    // runStart stays fixed for the total at the end, while start is moved forward from stage to
    // stage.
    const ProfileClock::time_point runStart = ProfileClock::now();
    ProfileClock::time_point start = ProfileClock::now();
    RevWeightProbeSummary summary;

    const RevRawFieldHitLists hits = collectRawFieldHits(bytes);
    start = endProfileStage("rawFieldHits", start);

    // Clustering works on the hit lists alone and does not need the bytes again.
    const RevRawFieldClusterLists clusters = clusterAllRawFieldHits(hits);
    summary.revRawVertexXyClusters = clusters.vertexXy.size();
    summary.revRawVertexXyUvClusters = clusters.vertexXyUv.size();
    summary.revRawSkinMatrixClusters = clusters.skinMatrix.size();
    summary.revSkinTranslationPairClusters = clusters.skinTranslationPair.size();
    summary.revRawTendonClosureClusters = clusters.tendonClosure.size();
    // These two count single hits before pairing, so a value field without a matching index field
    // is included here but not in the paired count below.
    summary.revWeightValueFieldCandidates = hits.valueHits.size();
    summary.revWeightIndexFieldCandidates = hits.indexHits.size();
    summary.revRawWeightPairedFieldClusters = clusters.paired.size();
    // The shell stages below are all given this same start, so their times are running totals from
    // here and not the cost of each stage alone.
    const ProfileClock::time_point shellStart = endProfileStage("rawFieldClusters", start);

    // One index of object headers serves every lookup by id of this run.
    RevObjectIndex index(bytes);
    const RevComponentShellScan shells = scanRevComponentShellWeightObjects(bytes, index);
    endProfileStage("componentShellScan", shellStart);
    // Starts empty and is handed from one shell step to the next, then once more to
    // crossCheckCandidateOwners near the end, so it has to live for the whole run.
    RevComponentShellWork work;
    summarizeAllComponentShells(shells, work, summary);
    endProfileStage("componentShellAllSummary", shellStart);
    summarizeAllShellOwnerLists(work, index, summary);
    endProfileStage("componentShellAllOwnerLists", shellStart);
    writeAllShellTexts(work, summary);
    summarizeWeightShells(shells, work, index, summary);
    endProfileStage("componentShellObjectSummary", shellStart);
    summarizeTypedOwnerLists(work, index, summary);
    endProfileStage("componentShellTypedOwnerLists", shellStart);
    writeWeightShellTexts(shells, work, summary);

    // Restarted here so that the legacy scan is not charged with the shell work before it.
    start = ProfileClock::now();
    const LegacyComponentGeometryObjectScan legacy = scanLegacyComponentGeometryObjects(bytes, index);
    endProfileStage("legacyGeometryObjectScan", start);
    copyLegacyGeometryScan(legacy, summary);

    // Built before the clock restarts, so the sample text is not part of the classify stage.
    summary.revRawWeightClusterSample = rawWeightClusterSampleString(bytes, hits, clusters);
    start = ProfileClock::now();
    classifyRawWeightClusters(bytes, clusters, summary);
    endProfileStage("rawWeightClusterClassify", start);
    countWeightFieldDecodes(bytes, hits, clusters, summary);

    // The limits are read on each call, so a changed variable takes effect at the next analyze. A
    // value from the environment ends up between 1 and 4096; otherwise the defaults 24, 8 and 512
    // apply.
    const std::uint64_t entryIdSampleLimit =
        readRevWeightProbeLimit("QUORLIN_DEEP_INSPECT_CANDIDATE_ENTRY_ID_SAMPLE_LIMIT", 24);
    const std::uint64_t entryChainProbeLimit =
        readRevWeightProbeLimit("QUORLIN_DEEP_INSPECT_CANDIDATE_ENTRY_CHAIN_PROBE_LIMIT", 8);
    const std::uint64_t fullEntryChainProbeLimit =
        readRevWeightProbeLimit("QUORLIN_DEEP_INSPECT_CANDIDATE_FULL_ENTRY_CHAIN_PROBE_LIMIT", 512);
    start = ProfileClock::now();
    // Uses the same index as the shell and legacy scans and adds its results to the summary
    // already filled by them.
    accumulateRevMeshChildListWeightInference(bytes, summary, index, entryIdSampleLimit, entryChainProbeLimit,
                                              fullEntryChainProbeLimit);
    start = endProfileStage("meshChildListInference", start);

    accumulateComponentShellBoneCandidates(shells, summary);
    endProfileStage("componentShellBoneCandidates", start);
    // Needs the work records of the shell steps together with the index, and runs after the mesh
    // child-list inference has added its results to the summary.
    crossCheckCandidateOwners(work, index, summary);

    endProfileStage("totalBeforeDiagnostics", runStart);
    // Has to come last: its conditions compare counts in the summary, and a step moved below it
    // would be missing from the messages though still present in the returned record.
    appendFinalDiagnostics(summary, diagnostics);
    return summary;
}

} // namespace quorlin::rive_preview
