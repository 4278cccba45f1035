#pragma once

#include "rive_file_handle.hpp"
#include "state_machine_graph_report.hpp"

#include <jni.h>

#include <string>

// JSON reports on a loaded file (and the skeleton motion export of a .riv on
// disk). The ones that can fail raise their RuntimeException and return null.

// Never null and never raises: every failure is a status word in the text.
std::string debugPointerHitReport(RiveFileHandle* handle, jint artboard, jint stateMachine, float x, float y);

jstring getSkeletonJson(JNIEnv* env, RiveFileHandle* handle, jint artboard, jint viewWidth, jint viewHeight);
jstring getMeshOverlayJson(JNIEnv* env, RiveFileHandle* handle, jint artboard, jint viewWidth, jint viewHeight);
jstring exportSkeletonMotionJson(JNIEnv* env, jstring rivPath, jint artboard, jint animation, float sampleFps,
                                 float playbackSpeed, jstring generatorVersion);
