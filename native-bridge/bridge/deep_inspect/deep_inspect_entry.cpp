#include "deep_inspect/deep_inspect_entry.hpp"

#include "deep_inspect/deep_inspect_json.hpp"
#include "jni/jni_support.hpp"

#include <exception>

namespace kelvara::bridge {

jstring getDeepInspectJson(JNIEnv* env, jstring path) {
    std::string report;
    try {
        // A null path reads as the empty path, which gives the unreadable-file report.
        report = deep_inspect::deepInspectJsonOrFallback(toStdString(env, path));
    } catch (const std::exception& error) {
        report = deep_inspect::deepInspectFailureJson(error.what());
    }
    return report.empty() ? nullptr : newJavaString(env, report);
}

} // namespace kelvara::bridge
