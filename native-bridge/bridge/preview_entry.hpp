#pragma once

#include <jni.h>

// Builds a previewable .riv from a .rev file and returns the outcome as JSON.
jstring buildRevPreviewJson(JNIEnv* env, jstring sourcePath, jstring templatePath, jstring outputPath,
                            jstring resourceSourcePath);
