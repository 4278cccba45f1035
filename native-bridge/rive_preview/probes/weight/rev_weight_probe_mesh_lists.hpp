#pragma once

#include "rive_preview/probes/weight/rev_weight_probe_objects.hpp"
#include "rive_preview/probes/weight/rev_weight_probe_profile.hpp"
#include "rive_preview/probes/weight/rev_weight_probe_summary.hpp"

#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

// Mesh child-list weight inference: vertex lists of Meshes, inferred Weight
// items, explicit Weight objects and the Tendon bone resolution.
namespace quorlin::rive_preview::weight_probe {

// Finds the Mesh child lists and fills the child-list, candidate, Weight item
// and Tendon fields of the summary. Limits are 1..4096, in this order.
void accumulateRevMeshChildListWeightInference(const Bytes& bytes, RevWeightProbeSummary& summary,
                                               std::uint64_t entryIdSampleLimit,
                                               std::uint64_t entryChainProbeLimit,
                                               std::uint64_t fullEntryChainProbeLimit);

// The same, answering object lookups from an index shared with other stages.
void accumulateRevMeshChildListWeightInference(const Bytes& bytes, RevWeightProbeSummary& summary,
                                               RevObjectIndex& index, std::uint64_t entryIdSampleLimit,
                                               std::uint64_t entryChainProbeLimit,
                                               std::uint64_t fullEntryChainProbeLimit);

// A complete list of the header-only scan, kept by position: overlapping lists
// of up to 255 entries can start every few bytes, so their entries are decoded
// again when needed instead of being held all at once.
struct RevHeaderOnlyListRef {
    std::uint64_t meshId = 0;
    std::uint64_t tag = 0;
    std::uint64_t entriesStart = 0; // first entry varint
    std::uint64_t entryCount = 0;
};

// What the explicit Weight and Tendon steps take over from the child-list scans.
struct RevHeaderOnlyLists {
    std::vector<RevHeaderOnlyListRef> lists;
    struct Placement {
        std::uint64_t listIndex = 0; // first list, in list order, that holds the entry
        std::uint64_t position = 0;  // its first position there
        bool resolved = false;       // the entry's object was found by id
        bool hasParent = false;
        std::uint64_t parentId = 0;
    };
    // Every entry id of the lists.
    std::unordered_map<std::uint64_t, Placement> firstPlacement;
};

// The list with its entries decoded (each entry after one skipped byte).
RevMeshChildListEvidence readHeaderOnlyList(const Bytes& bytes, const RevHeaderOnlyListRef& list);

// The strict explicit Weight scan, default-only Weights, Tendon order groups
// and bone resolution; `start` opens the "explicitWeightScan" interval.
void accumulateExplicitWeightsAndTendons(const Bytes& bytes, RevWeightProbeSummary& summary,
                                         RevObjectIndex& index, const RevHeaderOnlyLists& headerOnly,
                                         ProfileClock::time_point start);

} // namespace quorlin::rive_preview::weight_probe
