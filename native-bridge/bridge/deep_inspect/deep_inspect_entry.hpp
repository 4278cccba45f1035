#pragma once

#include <jni.h>

// The deep inspection evidence report over a file on disk, as JSON.
jstring getDeepInspectJson(JNIEnv* env, jstring path);
