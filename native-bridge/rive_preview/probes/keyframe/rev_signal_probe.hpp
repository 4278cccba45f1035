#pragma once

#include "rive_preview/core/diagnostics.hpp"

#include <cstdint>
#include <vector>

namespace quorlin::rive_preview {

// The one list of the signal summary's fields, in record order, which is also
// the report's order: name and the key under which the deep inspection report
// prints it. The record and the report's key list expand it.
#define QUORLIN_REV_SIGNAL_PROBE_SUMMARY_FIELDS(X)                                                                   \
    X(animationNameAnchors, "revAnimationNameAnchors")                                                               \
    X(uniqueAnimationNames, "revUniqueAnimationNames")                                                               \
    X(rawLinearAnimationBlocks, "revRawLinearAnimationBlocks")                                                       \
    X(rawUniqueLinearAnimationNames, "revRawUniqueLinearAnimationNames")                                             \
    X(stateMachineNameAnchors, "revStateMachineNameAnchors")                                                         \
    X(uniqueStateMachineNames, "revUniqueStateMachineNames")

// Name evidence found in the raw bytes of a revision file.
struct RevSignalProbeSummary {
#define QUORLIN_REV_SIGNAL_PROBE_DECLARE_FIELD(name, reportKey) std::uint64_t name = 0;
    QUORLIN_REV_SIGNAL_PROBE_SUMMARY_FIELDS(QUORLIN_REV_SIGNAL_PROBE_DECLARE_FIELD)
#undef QUORLIN_REV_SIGNAL_PROBE_DECLARE_FIELD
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
