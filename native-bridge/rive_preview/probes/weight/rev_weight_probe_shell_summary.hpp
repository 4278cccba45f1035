#pragma once

#include "rive_preview/probes/weight/rev_weight_probe_shells.hpp"
#include "rive_preview/probes/weight/rev_weight_probe_summary.hpp"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

// Counters, histograms, samples and owner lists of the component shells, and
// their bone candidates once the Tendon order groups are known.
namespace quorlin::rive_preview::weight_probe {

// (type, name) -> count, ordered by type and then name bytes.
using RevTypeHistogram = std::map<std::pair<std::uint32_t, std::string>, std::uint64_t>;

// Working collections shared by the shell stages of one probe run.
struct RevComponentShellWork {
    std::vector<RevComponentShellObjectEvidence> defaultShells;
    RevTypeHistogram allTypedParentTypes;
    std::map<std::uint64_t, std::set<std::uint64_t>> allOwnerMap;

    RevTypeHistogram parentTypes;
    RevTypeHistogram parentOwnerTypes;
    RevTypeHistogram typedParentTypes;
    std::map<std::uint64_t, std::uint64_t> parentHeaderHits;
    std::map<std::uint64_t, std::uint64_t> parentOwnerHeaderHits;
    std::set<std::uint64_t> distinctParentOwners;
    std::set<std::uint64_t> distinctTypedParentOwners;
    std::map<std::uint64_t, std::set<std::uint64_t>> weightOwnerMap;

    RevTypeHistogram ownerListRefTypes;
    RevTypeHistogram coveredParentTypes;
    RevTypeHistogram extraRefTypes;
    std::set<std::uint64_t> coveredParentIds;
    std::set<std::uint64_t> extraRefIds;
    std::vector<RevParentObjectEvidence> coveredParentSample;
    std::vector<RevParentObjectEvidence> extraRefSample;
};

// "t108/Component:3,t111/Component:1"; no limit.
std::string componentShellTypeHistogramString(const RevTypeHistogram& histogram);
// "17->9/t108/Component/p4;..." over the scan's weightObjects.
std::string componentShellParentSampleString(const RevComponentShellScan& scan, std::uint64_t limit);
// "9/t108/Component/p4;..."
std::string componentShellObjectRefSampleString(const std::vector<RevParentObjectEvidence>& objects,
                                                std::uint64_t limit);

// Stage componentShellAllSummary.
void summarizeAllComponentShells(const RevComponentShellScan& scan, RevComponentShellWork& work,
                                 RevWeightProbeSummary& summary);
// Stage componentShellAllOwnerLists.
void summarizeAllShellOwnerLists(RevComponentShellWork& work, RevObjectIndex& index,
                                 RevWeightProbeSummary& summary);
// The two all-shell texts written after that stage.
void writeAllShellTexts(const RevComponentShellWork& work, RevWeightProbeSummary& summary);
// Stage componentShellObjectSummary.
void summarizeWeightShells(const RevComponentShellScan& scan, RevComponentShellWork& work,
                           RevObjectIndex& index, RevWeightProbeSummary& summary);
// Stage componentShellTypedOwnerLists.
void summarizeTypedOwnerLists(RevComponentShellWork& work, RevObjectIndex& index,
                              RevWeightProbeSummary& summary);
// Header-hit counts and the weight-shell texts written after that stage.
void writeWeightShellTexts(const RevComponentShellScan& scan, const RevComponentShellWork& work,
                           RevWeightProbeSummary& summary);

// Stage componentShellBoneCandidates (needs the Tendon order groups).
void accumulateComponentShellBoneCandidates(const RevComponentShellScan& scan,
                                            RevWeightProbeSummary& summary);
// The candidate-owner cross-check after that stage.
void crossCheckCandidateOwners(const RevComponentShellWork& work, RevObjectIndex& index,
                               RevWeightProbeSummary& summary);

} // namespace quorlin::rive_preview::weight_probe
