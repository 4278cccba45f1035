#include "deep_inspect_entry.hpp"

// The deep inspection report is not part of the library yet: no report to return.
jstring getDeepInspectJson(JNIEnv*, jstring) {
    return nullptr;
}
