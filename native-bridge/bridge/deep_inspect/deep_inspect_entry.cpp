#include "deep_inspect/deep_inspect_entry.hpp"

#include "deep_inspect/deep_inspect_json.hpp"

#include <exception>

namespace kelvara::bridge {

std::string getDeepInspectJson(const std::string& path) {
    try {
        // The empty path (the host gave none) gives the unreadable-file report.
        return deep_inspect::deepInspectJsonOrFallback(path);
    } catch (const std::exception& error) {
        return deep_inspect::deepInspectFailureJson(error.what());
    }
}

} // namespace kelvara::bridge
