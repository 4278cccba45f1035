#include "preview_entry.hpp"

// The preview pipeline is not part of the library yet: no result to return.
jstring buildRevPreviewJson(JNIEnv*, jstring, jstring, jstring, jstring) {
    return nullptr;
}
