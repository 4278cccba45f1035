#pragma once

#include "rive_preview/diagnostics.hpp"

#include <cstdint>
#include <vector>

namespace quorlin::rive_preview {

// Name evidence found in the raw bytes of a revision file.
struct RevSignalProbeSummary {
    std::uint64_t animationNameAnchors = 0;
    std::uint64_t uniqueAnimationNames = 0;
    std::uint64_t rawLinearAnimationBlocks = 0;
    std::uint64_t rawUniqueLinearAnimationNames = 0;
    std::uint64_t stateMachineNameAnchors = 0;
    std::uint64_t uniqueStateMachineNames = 0;
};

// One counter of the summary under the key the deep inspection report prints it with.
struct RevSignalProbeReportField {
    const char* key;
    std::uint64_t RevSignalProbeSummary::*member;
};

// The six counters in record order, which is also the report's order.
const std::vector<RevSignalProbeReportField>& revSignalProbeReportFields();

// Counts animation and state-machine name anchors and LinearAnimation-like
// blocks around them, by pattern search over the bytes only.
class RevSignalProbe {
public:
    RevSignalProbeSummary analyze(const std::vector<std::uint8_t>& bytes, Diagnostics& diagnostics) const;
};

} // namespace quorlin::rive_preview
