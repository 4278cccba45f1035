/*
 * Runs the inspection as fixed steps on one run object, and turns an exception thrown on the way
 * into the reduced report built from its message.
 */
#include "deep_inspect/deep_inspect_json.hpp"

#include "deep_inspect/deep_inspect_heuristics.hpp"
#include "deep_inspect/deep_inspect_report.hpp"
#include "deep_inspect/deep_inspect_stages.hpp"
#include "deep_inspect/deep_inspect_tallies.hpp"

#include <exception>

namespace kelvara::bridge::deep_inspect {

std::string buildDeepInspectJson(const std::string& path) {
    DeepInspectRun run = runDeepInspectStages(path);
    // The report writer only reads the run, so both passes have to finish before it is called.
    applyRecordTallies(run);
    applyCountHeuristics(run);
    return writeDeepInspectReport(run);
}

std::string deepInspectFailureJson(const char* message) noexcept {
    try {
        return deepInspectExceptionReport(message);
    } catch (...) {
        // An empty string needs no allocation, so nothing can throw again out of this noexcept
        // function.
        return {};
    }
}

std::string deepInspectJsonOrFallback(const std::string& path) noexcept {
    return guardedDeepInspectJson([&] { return buildDeepInspectJson(path); });
}

std::string guardedDeepInspectJson(const std::function<std::string()>& build) noexcept {
    try {
        return build();
    } catch (const std::exception& error) {
        return deepInspectFailureJson(error.what());
    } catch (...) {
        return deepInspectFailureJson("unknown native exception");
    }
}

} // namespace kelvara::bridge::deep_inspect
