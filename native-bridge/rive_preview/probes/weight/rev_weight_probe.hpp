#pragma once

#include "rive_preview/core/diagnostics.hpp"
#include "rive_preview/probes/weight/rev_weight_probe_summary.hpp"

#include <cstdint>
#include <vector>

namespace quorlin::rive_preview {

// Recovers evidence of mesh skinning (Mesh vertex lists, Skin, Tendon and
// Weight objects, bone slots) from the raw bytes of a revision file by
// pattern search, without parsing the file. Stateless.
class RevWeightProbe {
public:
    // Accepts any bytes; appends up to eight infos/warnings to `diagnostics`.
    // Stage timing goes to stderr when KELVARA_DEEP_INSPECT_PROFILE is "1".
    RevWeightProbeSummary analyze(const std::vector<std::uint8_t>& bytes, Diagnostics& diagnostics) const;
};

namespace weight_probe {

// An environment limit: unset, empty, without leading digits or 0 gives
// `fallback`; 4096 and above (overflow and negative numbers included) give 4096.
std::uint64_t readRevWeightProbeLimit(const char* variable, std::uint64_t fallback);

} // namespace weight_probe

} // namespace quorlin::rive_preview
