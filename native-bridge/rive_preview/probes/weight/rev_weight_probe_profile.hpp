#pragma once

#include <chrono>

// Stage timing lines of the weight probe on standard error.
namespace quorlin::rive_preview::weight_probe {

using ProfileClock = std::chrono::steady_clock;

// Reads the clock, then KELVARA_DEEP_INSPECT_PROFILE (again on every call);
// when it is exactly "1" writes "quorlin-rev-weight-profile <label>=<ms>ms".
// Returns a clock reading taken after the line, the start of the next interval.
ProfileClock::time_point endProfileStage(const char* label, ProfileClock::time_point start);

} // namespace quorlin::rive_preview::weight_probe
