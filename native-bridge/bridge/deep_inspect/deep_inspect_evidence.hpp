#pragma once

#include "deep_inspect/deep_inspect_run.hpp"

#include <sstream>

namespace kelvara::bridge::deep_inspect {

// The four evidence arrays, each written as "key":[...] with a leading comma:
// the weight probe's lists in a revision run, the parsed Weight records and
// Tendon groups otherwise.
void writeEvidenceArrays(std::ostringstream& out, const DeepInspectRun& run);

} // namespace kelvara::bridge::deep_inspect
