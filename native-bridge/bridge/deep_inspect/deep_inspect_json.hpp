#pragma once

#include <functional>
#include <string>

namespace kelvara::bridge::deep_inspect {

// The whole deep inspection of the file at path (its bytes as given), as the
// one-line JSON report; an unreadable or empty file still gets a report.
std::string buildDeepInspectJson(const std::string& path);

// buildDeepInspectJson, with any exception turned into the reduced report
// carrying the error "deep_inspect.exception". Never throws.
std::string deepInspectJsonOrFallback(const std::string& path) noexcept;

// Runs `build`; any exception gives the reduced report instead.
std::string guardedDeepInspectJson(const std::function<std::string()>& build) noexcept;

// The reduced report with the error "deep_inspect.exception" and this message;
// empty only when even that cannot be allocated.
std::string deepInspectFailureJson(const char* message) noexcept;

} // namespace kelvara::bridge::deep_inspect
