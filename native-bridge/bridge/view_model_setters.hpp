#pragma once

#include "rive_file_handle.hpp"

#include <jni.h>

// View-model properties of the handle's bound instance, by path. Every
// failure returns false and, for a non-null handle, leaves its text in
// lastViewModelApplyError; none raises a Java exception.

jboolean setViewModelBool(JNIEnv* env, RiveFileHandle* handle, jstring path, jboolean value);
jboolean setViewModelNumber(JNIEnv* env, RiveFileHandle* handle, jstring path, float value);
jboolean setViewModelString(JNIEnv* env, RiveFileHandle* handle, jstring path, jstring value);
jboolean setViewModelColor(JNIEnv* env, RiveFileHandle* handle, jstring path, jint color);
jboolean setViewModelEnum(JNIEnv* env, RiveFileHandle* handle, jstring path, jstring value);
jboolean fireViewModelTrigger(JNIEnv* env, RiveFileHandle* handle, jstring path);

// The last setter error of the handle; "" for a null handle.
jstring getLastViewModelApplyError(JNIEnv* env, RiveFileHandle* handle);
