#pragma once

#include "render/rive_context.hpp"
#include "handles/rive_file_handle.hpp"

#include <jni.h>

// Making and freeing file handles. Every load returns null on failure, with
// the Java exception its method raises already pending.

namespace kelvara::bridge {

RiveFileHandle* loadFile(JNIEnv* env, RiveContext* context, jstring path);
RiveFileHandle* loadFileWithAssets(JNIEnv* env, RiveContext* context, jstring path, jobjectArray assetNames,
                                   jobjectArray assetBytes);
RiveFileHandle* loadFileForInspector(JNIEnv* env, jstring path);
void destroyFile(RiveFileHandle* handle);

// The names of the default artboard's animations; an empty array on failure.
jobjectArray getAnimationNames(JNIEnv* env, jstring path);

} // namespace kelvara::bridge
