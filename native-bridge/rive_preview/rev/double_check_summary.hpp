#pragma once

#include "rive_preview/core/diagnostics.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace quorlin::rive_preview {

struct DoubleCheckResourceSummary {
    std::uint64_t index = 0;
    std::uint64_t offset = 0;
    std::string kind;
    std::uint64_t size = 0;
    std::string detail;
};

// A revision file's document condensed into counts; field names are the
// JSON keys ("resources" is both a count and, from resourceSummaries, the
// top-level array).
struct DoubleCheckSummary {
    std::string file;
    std::string fileKind;
    std::uint64_t size = 0;
    std::uint64_t sectionCount = 0;
    std::uint64_t resources = 0;
    std::uint64_t asciiStrings = 0;
    std::uint64_t lengthPrefixedCandidates = 0;
    std::uint64_t focusRegions = 0;
    std::uint64_t skeletonSections = 0;
    std::uint64_t animationSections = 0;
    std::uint64_t diagnosticErrors = 0;
    std::vector<DoubleCheckResourceSummary> resourceSummaries;
};

// Builds and writes the "quorlin.rev_preview.double_check.summary" document.
class DoubleCheckSummaryBuilder {
public:
    // An unreadable file still gives a summary (kind "unknown", size 0).
    DoubleCheckSummary build(const std::string& path, Diagnostics& diagnostics) const;
    // One line without spaces.
    std::string toJson(const DoubleCheckSummary& summary) const;
};

} // namespace quorlin::rive_preview
