#pragma once

#include "handles/rive_file_handle.hpp"
#include "render/rive_context.hpp"
#include "rive/renderer.hpp"

#include <jni.h>

#include <functional>

namespace kelvara::bridge {

// One frame of the handle's artboard as width x height RGBA rows, top row
// first, in a new Java array; null when no frame can be made. The shared
// road: guards, pose step, then the platform end (render/gl/ or render/cg/,
// chosen by the build) draws and copies.
jbyteArray renderFrame(JNIEnv* env, RiveContext* context, RiveFileHandle* handle, jint width, jint height);

// The artboard drawn contain-and-centred into a width x height frame.
void drawFitted(rive::Renderer& renderer, rive::Artboard& artboard, int width, int height);

// A new width x height x 4 Java byte array that fill writes straight into;
// null when it cannot be made.
jbyteArray newFrameArray(JNIEnv* env, jint width, jint height, const std::function<void(void* bytes)>& fill);
// Lets fill write straight into a frame array made earlier; the array, or
// null when its bytes cannot be reached.
jbyteArray fillFrameArray(JNIEnv* env, jbyteArray array, const std::function<void(void* bytes)>& fill);

// What each platform end provides.
// Whether the end can make a width x height frame at all; checked before the
// pose advances.
bool frameEndAccepts(RiveContext* context, jint width, jint height);
// Draws the handle's advanced artboard and returns the frame's pixels.
jbyteArray drawFrameEnd(JNIEnv* env, RiveContext* context, RiveFileHandle* handle, jint width, jint height);

} // namespace kelvara::bridge
