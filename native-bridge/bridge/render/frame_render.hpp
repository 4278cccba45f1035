#pragma once

#include "render/rive_context.hpp"
#include "handles/rive_file_handle.hpp"

#include <jni.h>

// One frame of the handle's artboard as width x height RGBA rows, top row
// first, in a new Java array; null when no frame can be made.
jbyteArray renderFrame(JNIEnv* env, RiveContext* context, RiveFileHandle* handle, jint width, jint height);
