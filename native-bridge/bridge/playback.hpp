#pragma once

#include "rive_file_handle.hpp"

#include <jni.h>

// Choosing what plays on a handle and how fast. Invalid handles and indices
// change nothing; none of these raises a Java exception.

void setAnimation(RiveFileHandle* handle, jint artboard, jint animation);
void setStateMachine(RiveFileHandle* handle, jint artboard, jint stateMachine);
void setAnimationSpeed(RiveFileHandle* handle, float speed);
void pauseAnimation(RiveFileHandle* handle);
void resumeAnimation(RiveFileHandle* handle);
