#pragma once

#include "handles/rive_file_handle.hpp"

#include <jni.h>

#include <string>

// The bones of a handle's active artboard as line segments in view
// coordinates, placed with the same contain-and-centre fit a rendered frame of
// that size uses, so the host can draw them over the frame. Like a frame, the
// report first advances the handle's pose by one frame step.

namespace kelvara::bridge {

// The report JSON; raises a RuntimeException and returns null for a missing
// handle or file, an artboard index out of range, or an artboard that is not
// the active one (the report never switches artboards).
jstring getSkeletonJson(JNIEnv* env, RiveFileHandle* handle, jint artboard, jint viewWidth, jint viewHeight);

// The report text, or the exception text in error (json then empty).
struct SkeletonReport {
    std::string json;
    const char* error = nullptr;
};

SkeletonReport skeletonReport(RiveFileHandle* handle, int artboard, int viewWidth, int viewHeight);

} // namespace kelvara::bridge
