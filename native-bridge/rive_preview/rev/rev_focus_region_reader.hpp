#pragma once

#include "rive_preview/rev/rev_document.hpp"
#include "rive_preview/rev/rev_resource_reader.hpp"
#include "rive_preview/rev/rev_string_reader.hpp"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace quorlin::rive_preview {

// A merged byte window around anchor strings of given classes.
struct RevFocusRegion {
    std::uint64_t index = 0;
    std::uint64_t startOffset = 0;
    std::uint64_t endOffset = 0;  // exclusive, never beyond the file size
    std::uint64_t byteLength = 0;
    std::string role;  // "skeletonRegion", "stateMachineRegion", "animationRegion" or "nameRegion"
    std::uint64_t anchorCount = 0;
    std::uint64_t candidateCount = 0;
    std::map<std::string, std::uint64_t> anchorClassificationCounts;
    std::map<std::string, std::uint64_t> candidateClassificationCounts;
    std::vector<std::string> anchorValues;     // first 16 distinct, anchor order
    std::vector<std::string> candidateValues;  // first 16 distinct, input order
    std::vector<RevResourceBlock> nearbyResources;
};

// Narrows a file down to the stretches around signal names, where its
// objects most likely lie. Nothing fails and nothing is reported.
class RevFocusRegionReader {
public:
    // Regions around the five signal classes.
    std::vector<RevFocusRegion> buildFocusRegions(const std::vector<RevStringCandidate>& candidates,
                                                  const std::vector<RevResourceBlock>& blocks,
                                                  std::uint64_t fileSize, std::uint64_t windowBefore,
                                                  std::uint64_t windowAfter, std::uint64_t mergeGap) const;

    // Regions in ascending start order around the candidates of the given classes.
    std::vector<RevFocusRegion> buildFocusRegionsForClassifications(
        const std::vector<RevStringCandidate>& candidates, const std::vector<RevResourceBlock>& blocks,
        const std::vector<std::string>& classifications, std::uint64_t fileSize, std::uint64_t windowBefore,
        std::uint64_t windowAfter, std::uint64_t mergeGap) const;

    bool isFocusCandidate(const RevStringCandidate& candidate, const std::vector<std::string>& classifications) const;
    bool isFocusCandidate(const RevStringCandidate& candidate) const;
    std::uint64_t candidateEnd(const RevStringCandidate& candidate) const;
    std::map<std::string, std::uint64_t> countByClassification(
        const std::vector<RevStringCandidate>& candidates) const;
    std::string suggestFocusRole(const std::map<std::string, std::uint64_t>& counts) const;
    // Distinct values in order; the limit is tested after each candidate, so
    // a non-empty list yields at least one value.
    std::vector<std::string> uniqueValues(const std::vector<RevStringCandidate>& candidates,
                                          std::uint64_t limit) const;

    RevSection buildSection(const std::vector<RevFocusRegion>& regions) const;
};

} // namespace quorlin::rive_preview
