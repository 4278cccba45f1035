/*
 * Builds the key table by stringizing each name in the shared field list, once on the first call,
 * and returns a reference to it.
 */
#include "rive_preview/probes/weight/rev_weight_probe_summary.hpp"

namespace quorlin::rive_preview {

const std::vector<const char*>& revWeightProbeSummaryKeys() {
    static const std::vector<const char*> keys = {
#define QUORLIN_REV_WEIGHT_PROBE_KEY(type, name, place) #name,
        QUORLIN_REV_WEIGHT_PROBE_SUMMARY_FIELDS(QUORLIN_REV_WEIGHT_PROBE_KEY)
#undef QUORLIN_REV_WEIGHT_PROBE_KEY
    };
    return keys;
}

} // namespace quorlin::rive_preview
