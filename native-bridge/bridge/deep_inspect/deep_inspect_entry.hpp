#pragma once

#include <jni.h>

namespace kelvara::bridge {

// The deep inspection evidence report over a file on disk, as JSON.
jstring getDeepInspectJson(JNIEnv* env, jstring path);

} // namespace kelvara::bridge
