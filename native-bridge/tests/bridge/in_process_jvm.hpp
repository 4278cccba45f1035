#pragma once

#include <jni.h>

// The JNI environment of the one JVM this test process may create, made on
// first use; null when no JVM could be started.
JNIEnv* inProcessJvm();
