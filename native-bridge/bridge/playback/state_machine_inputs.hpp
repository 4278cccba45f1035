#pragma once

#include "handles/rive_file_handle.hpp"

#include <jni.h>

// Inputs and pointer events of the handle's active state machine. Without a
// handle, a state machine or the named input they do nothing (pointer events
// then return false); none raises a Java exception.

namespace kelvara::bridge {

void setSMInputBool(JNIEnv* env, RiveFileHandle* handle, jstring name, jboolean value);
void setSMInputNumber(JNIEnv* env, RiveFileHandle* handle, jstring name, float value);
void fireSMTrigger(JNIEnv* env, RiveFileHandle* handle, jstring name);

jboolean pointerDown(RiveFileHandle* handle, float x, float y);
jboolean pointerMove(RiveFileHandle* handle, float x, float y);
jboolean pointerUp(RiveFileHandle* handle, float x, float y);

} // namespace kelvara::bridge
