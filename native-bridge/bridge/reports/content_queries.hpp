#pragma once

#include "handles/rive_file_handle.hpp"

#include <jni.h>

// What a loaded file contains, read from the file's definitions. A failed
// lookup raises its RuntimeException and returns the getter's failure value.

namespace kelvara::bridge {

jint getFileRuntimeVersion(JNIEnv* env, RiveFileHandle* handle);
jint getArtboardCount(JNIEnv* env, RiveFileHandle* handle);
jstring getArtboardName(JNIEnv* env, RiveFileHandle* handle, jint artboard);
jfloat getArtboardWidth(JNIEnv* env, RiveFileHandle* handle, jint artboard);
jfloat getArtboardHeight(JNIEnv* env, RiveFileHandle* handle, jint artboard);
jboolean isDefaultArtboard(JNIEnv* env, RiveFileHandle* handle, jint artboard);

jstring getDefaultViewModelName(JNIEnv* env, RiveFileHandle* handle, jint artboard);
jint getDefaultViewModelPropertyCount(JNIEnv* env, RiveFileHandle* handle, jint artboard);
jstring getDefaultViewModelPropertyName(JNIEnv* env, RiveFileHandle* handle, jint artboard, jint property);
jint getDefaultViewModelPropertyType(JNIEnv* env, RiveFileHandle* handle, jint artboard, jint property);

jint getAnimationCount(JNIEnv* env, RiveFileHandle* handle, jint artboard);
jstring getAnimationName(JNIEnv* env, RiveFileHandle* handle, jint artboard, jint animation);
jfloat getAnimationDuration(JNIEnv* env, RiveFileHandle* handle, jint artboard, jint animation);
jfloat getAnimationFPS(JNIEnv* env, RiveFileHandle* handle, jint artboard, jint animation);
jint getAnimationLoop(JNIEnv* env, RiveFileHandle* handle, jint artboard, jint animation);

jint getStateMachineCount(JNIEnv* env, RiveFileHandle* handle, jint artboard);
jstring getStateMachineName(JNIEnv* env, RiveFileHandle* handle, jint artboard, jint stateMachine);
jint getSMInputCount(JNIEnv* env, RiveFileHandle* handle, jint artboard, jint stateMachine);
jstring getSMInputName(JNIEnv* env, RiveFileHandle* handle, jint artboard, jint stateMachine, jint input);
jint getSMInputType(JNIEnv* env, RiveFileHandle* handle, jint artboard, jint stateMachine, jint input);
jboolean getSMInputDefaultBool(JNIEnv* env, RiveFileHandle* handle, jint artboard, jint stateMachine, jint input);
jfloat getSMInputDefaultNumber(JNIEnv* env, RiveFileHandle* handle, jint artboard, jint stateMachine, jint input);

jint getEventCount(JNIEnv* env, RiveFileHandle* handle, jint artboard);
jstring getEventName(JNIEnv* env, RiveFileHandle* handle, jint artboard, jint event);
jint getEventType(JNIEnv* env, RiveFileHandle* handle, jint artboard, jint event);

jint getNestedArtboardCount(JNIEnv* env, RiveFileHandle* handle, jint artboard);
jstring getNestedArtboardName(JNIEnv* env, RiveFileHandle* handle, jint artboard, jint nested);
jstring getNestedArtboardSourceName(JNIEnv* env, RiveFileHandle* handle, jint artboard, jint nested);

jint getAssetCount(JNIEnv* env, RiveFileHandle* handle);
jstring getAssetName(JNIEnv* env, RiveFileHandle* handle, jint asset);
jint getAssetType(JNIEnv* env, RiveFileHandle* handle, jint asset);
jstring getAssetCdnUuid(JNIEnv* env, RiveFileHandle* handle, jint asset);
jstring getAssetCdnUrl(JNIEnv* env, RiveFileHandle* handle, jint asset);
jbyteArray getAssetBytes(JNIEnv* env, RiveFileHandle* handle, jint asset);

} // namespace kelvara::bridge
