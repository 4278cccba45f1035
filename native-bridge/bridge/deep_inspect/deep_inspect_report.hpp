#pragma once

#include "deep_inspect/deep_inspect_run.hpp"

#include <string>

namespace kelvara::bridge::deep_inspect {

inline constexpr const char* kDeepInspectSchema = "quorlin.deep-inspect.evidence.v0";

// The one-line JSON report "quorlin.deep-inspect.evidence.v0" of a finished run.
std::string writeDeepInspectReport(const DeepInspectRun& run);

// The reduced report of a run that ended in an exception: zero counts and one
// "deep_inspect.exception" error with the given message.
std::string deepInspectExceptionReport(const std::string& message);

} // namespace kelvara::bridge::deep_inspect
