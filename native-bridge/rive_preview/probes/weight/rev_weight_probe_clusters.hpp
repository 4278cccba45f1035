#pragma once

#include "rive_preview/probes/weight/rev_weight_probe_hits.hpp"
#include "rive_preview/probes/weight/rev_weight_probe_summary.hpp"

#include <cstdint>
#include <string>

// Classification of the Weight value/index clusters by what surrounds them.
namespace quorlin::rive_preview::weight_probe {

// Keys 102 then 103, followed two to four fields later by 110/111 or 112/113.
bool hasLegacyComponentGeometryFieldsAfter(const Bytes& bytes, const RevRawFieldHit& cluster);

// Text of the first 12 paired clusters.
std::string rawWeightClusterSampleString(const Bytes& bytes, const RevRawFieldHitLists& hits,
                                         const RevRawFieldClusterLists& clusters);

// The timed classification of the paired clusters.
void classifyRawWeightClusters(const Bytes& bytes, const RevRawFieldClusterLists& clusters,
                               RevWeightProbeSummary& summary);

// The single-key pass and the decode counts of the value and index hits.
void countWeightFieldDecodes(const Bytes& bytes, const RevRawFieldHitLists& hits,
                             const RevRawFieldClusterLists& clusters, RevWeightProbeSummary& summary);

} // namespace quorlin::rive_preview::weight_probe
