#pragma once

#include "rive_preview/rev/rev_string_reader.hpp"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace quorlin::rive_preview {

// One finding about a candidate window or run.
struct RevCandidateWarning {
    std::string code;
    std::string severity;  // "low", "medium" or "high"
    std::string message;
};

// How much of a window is signal, structural names or noise.
struct RevNoiseAudit {
    std::uint64_t candidateCount = 0;
    std::map<std::string, std::uint64_t> tierCounts;
    std::map<std::string, std::uint64_t> classificationCounts;
    double signalRatio = 0.0;
    double structuralRatio = 0.0;
    double noiseRatio = 0.0;
    std::uint64_t expectedSignalCount = 0;
    std::vector<RevCandidateWarning> warnings;
};

// One recurring (property key, class) combination of a window.
struct RevLocalPattern {
    std::uint64_t propertyKey = 0;
    std::string propertyKeyHex;
    std::string classification;
    std::uint64_t count = 0;
    std::vector<std::string> values;      // distinct, first seen first, at most 12
    std::vector<std::uint64_t> offsets;   // the first 12
};

// One run of neighbouring candidates that share a segment role.
struct RevSubregion {
    std::uint64_t index = 0;
    std::string role;
    std::uint64_t startOffset = 0;
    std::uint64_t endOffset = 0;
    std::uint64_t byteLength = 0;
    std::uint64_t candidateCount = 0;
    std::map<std::string, std::uint64_t> tierCounts;
    std::map<std::string, std::uint64_t> classificationCounts;
    std::vector<std::string> values;
    std::vector<RevCandidateWarning> warnings;
};

// Grades a window of length-prefixed candidates around an anchor name.
// Reads no file bytes; nothing fails and nothing is reported.
class RevCandidateAnalysis {
public:
    std::map<std::string, std::uint64_t> tierCounts(const std::vector<RevStringCandidate>& candidates) const;
    std::map<std::string, std::uint64_t> classificationCounts(
        const std::vector<RevStringCandidate>& candidates) const;

    RevNoiseAudit noiseAudit(const std::vector<RevStringCandidate>& candidates, std::uint64_t windowStart,
                             std::uint64_t windowEnd, const std::vector<std::string>& expectedClasses) const;

    std::vector<RevLocalPattern> localPatterns(const std::vector<RevStringCandidate>& candidates,
                                               std::uint64_t limit) const;

    std::vector<RevSubregion> subdivideCandidateWindow(const std::vector<RevStringCandidate>& candidates,
                                                       const std::vector<std::string>& anchorClasses,
                                                       const std::vector<std::string>& semanticClasses,
                                                       std::uint64_t gap, std::uint64_t valueLimit) const;

    std::string candidateSegmentRole(const RevStringCandidate& candidate,
                                     const std::vector<std::string>& anchorClasses,
                                     const std::vector<std::string>& semanticClasses) const;

    // Distinct values in order; stops after the candidate at which `limit`
    // values are held.
    std::vector<std::string> uniqueValues(const std::vector<RevStringCandidate>& candidates,
                                          std::uint64_t limit) const;

    std::vector<RevCandidateWarning> segmentWarnings(const std::string& role,
                                                     const std::vector<RevStringCandidate>& candidates) const;
};

} // namespace quorlin::rive_preview
