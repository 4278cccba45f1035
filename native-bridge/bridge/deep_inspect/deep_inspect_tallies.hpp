#pragma once

#include "deep_inspect/deep_inspect_run.hpp"

namespace kelvara::bridge::deep_inspect {

// Record type-key tallies of a parsed stream.
RecordTallies tallyRecords(const std::vector<rp::RuntimeRecord>& records);

// Sets run.tallies and the counters other than skin and tendon: plain record
// tallies for a .riv file; for a .rev file the probes' counts with the
// timeline corrections, plus the diagnostics on what the stream probe found.
void applyRecordTallies(DeepInspectRun& run);

} // namespace kelvara::bridge::deep_inspect
