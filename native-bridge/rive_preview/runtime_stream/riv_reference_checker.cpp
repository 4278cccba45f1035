/*
 * Scans the raw property payloads of parsed records and reports the empty ones; it resolves no
 * references between records.
 */
#include "rive_preview/runtime_stream/riv_reference_checker.hpp"

namespace quorlin::rive_preview {

bool RivReferenceChecker::check(const std::vector<RuntimeRecord>& records, Diagnostics& diagnostics) const {
    if (records.empty()) {
        diagnostics.error("riv_reference_checker.empty_records",
                          "no runtime records were parsed; reference closure cannot be verified");
        return false;
    }
    // The scan goes on after a bad payload, so one run reports each empty property.
    bool ok = true;
    for (const RuntimeRecord& record : records) {
        for (const auto& entry : record.rawProperties) {
            if (entry.second.empty()) {
                diagnostics.error("riv_reference_checker.empty_property_bytes",
                                  "runtime record contains an empty raw property payload");
                ok = false;
            }
        }
    }
    diagnostics.info("riv_reference_checker.basic_complete",
                     "basic runtime property payload checks completed; semantic reference checks still depend on "
                     "RuntimeRecordParser");
    // The result also depends on the state of the diagnostics passed in, not on this scan alone.
    return ok && diagnostics.ok();
}

} // namespace quorlin::rive_preview
