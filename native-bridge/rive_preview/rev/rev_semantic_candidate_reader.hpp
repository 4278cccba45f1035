#pragma once

#include "rive_preview/rev/rev_document.hpp"
#include "rive_preview/rev/rev_focus_region_reader.hpp"
#include "rive_preview/rev/rev_string_reader.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace quorlin::rive_preview {

// Turns focus regions around skeleton or animation names into document
// sections graded by the candidate window analysis. Nothing fails.
class RevSemanticCandidateReader {
public:
    std::vector<RevSection> buildSkeletonSections(const std::vector<RevFocusRegion>& regions,
                                                  const std::vector<RevStringCandidate>& candidates) const;
    std::vector<RevSection> buildAnimationSections(const std::vector<RevFocusRegion>& regions,
                                                   const std::vector<RevStringCandidate>& candidates) const;

    // One section per region, in region order.
    std::vector<RevSection> buildSections(const std::vector<RevFocusRegion>& regions,
                                          const std::vector<RevStringCandidate>& candidates,
                                          const std::string& namePrefix, const std::string& title,
                                          const std::string& anchorFieldName, const std::string& relatedFieldName,
                                          const std::vector<std::string>& expectedClasses,
                                          const std::string& reason) const;

    // Candidates wholly inside [windowStart, windowEnd), in input order.
    std::vector<RevStringCandidate> candidatesInWindow(const std::vector<RevStringCandidate>& candidates,
                                                       std::uint64_t windowStart, std::uint64_t windowEnd) const;

    bool accepted(const RevStringCandidate& candidate, const std::vector<std::string>& classes) const;

    // Value of the first property-key token; 0 when there is none.
    std::uint64_t firstPropertyKey(const RevStringCandidate& candidate) const;
};

} // namespace quorlin::rive_preview
