#pragma once

// Keyed objects and keyed properties whose owner chain reaches an animation
// block, and the explicit-value keyframes that hang on them.

#include "rive_preview/probes/keyframe/rev_keyframe_probe_candidates.hpp"

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace quorlin::rive_preview::keyframe_probe {

using IdSet = std::unordered_set<std::string>;
using HeaderById = std::unordered_map<std::string, std::uint64_t>;

struct ClosedOwnership {
    KeyFrameRefs acceptedExplicitKeyFrames;  // into the candidate list, by offset
    std::vector<RawKeyedPropertyCandidate> acceptedKeyedProperties;
    std::vector<RawKeyedObjectCandidate> acceptedKeyedObjects;
    IdSet acceptedOwnerRefs;
    IdSet standardAcceptedKeyedPropertyIds;
    IdSet closedShortKeyedProperties;
    // Header length of every keyed property, and of the closed ones only.
    HeaderById keyedPropertyHeaderById;
    HeaderById acceptedKeyedPropertyHeaderById;
};

ClosedOwnership closeOwnership(const KeyFrameCandidates& candidates,
                               const std::vector<RawKeyedPropertyCandidate>& keyedProperties,
                               const std::vector<RawKeyedObjectCandidate>& keyedObjects,
                               const IdSet& blockIdentities, RevKeyFrameProbeSummary& summary);

} // namespace quorlin::rive_preview::keyframe_probe
