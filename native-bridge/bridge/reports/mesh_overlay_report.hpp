#pragma once

#include "handles/rive_file_handle.hpp"

#include <jni.h>

namespace kelvara::bridge {

// The mesh overlay of the handle's active artboard instance, fitted into a
// viewWidth x viewHeight view. Raises a RuntimeException and returns null for
// a handle without a file, an artboard index out of range, or an artboard
// that is not the active one (the overlay never switches artboards).
jstring getMeshOverlayJson(JNIEnv* env, RiveFileHandle* handle, jint artboard, jint viewWidth, jint viewHeight);

} // namespace kelvara::bridge
