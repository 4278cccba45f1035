#pragma once

#include "deep_inspect/deep_inspect_run.hpp"

#include "rive_preview/core/json_stream.hpp"

namespace kelvara::bridge::deep_inspect {

// The four evidence arrays, each written as a "key":[...] member:
// the weight probe's lists in a revision run, the parsed Weight records and
// Tendon groups otherwise.
void writeEvidenceArrays(quorlin::rive_preview::JsonStream& json, const DeepInspectRun& run);

} // namespace kelvara::bridge::deep_inspect
