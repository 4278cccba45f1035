#pragma once

#include "handles/rive_file_handle.hpp"

#include <jni.h>

#include <string>

// View-model properties of the handle's bound instance, by path. Every
// failure returns false and, for a non-null handle, leaves its text in
// lastViewModelApplyError; none raises a Java exception.

namespace kelvara::bridge {

jboolean setViewModelBool(JNIEnv* env, RiveFileHandle* handle, jstring path, jboolean value);
jboolean setViewModelNumber(JNIEnv* env, RiveFileHandle* handle, jstring path, float value);
jboolean setViewModelString(JNIEnv* env, RiveFileHandle* handle, jstring path, jstring value);
jboolean setViewModelColor(JNIEnv* env, RiveFileHandle* handle, jstring path, jint color);
jboolean setViewModelEnum(JNIEnv* env, RiveFileHandle* handle, jstring path, jstring value);
jboolean fireViewModelTrigger(JNIEnv* env, RiveFileHandle* handle, jstring path);

// The last setter error of the handle; "" for a null handle.
jstring getLastViewModelApplyError(JNIEnv* env, RiveFileHandle* handle);

// Clears the handle's error and checks that a path is given and a view model
// is bound; with a type word, pre-sets the "missing or is not" text.
bool prepareViewModelApply(RiveFileHandle* handle, const char* path, const char* typeWord);

// Splits head/leaf at the first "/"; false (outputs untouched) when there is
// no "/" or it is the first or last character.
bool splitNestedViewModelPath(const std::string& path, std::string& head, std::string& leaf);

// The first nested artboard of the instance named head (or hosting an
// artboard named head), or null.
rive::NestedArtboard* findNestedArtboardInstance(rive::ArtboardInstance* artboard, const std::string& head);

// A runtime over the view-model instance bound to the nested artboard that
// the head of path names; leaf receives the rest of the path when it splits.
rive::rcp<rive::ViewModelInstanceRuntime> nestedViewModelRuntime(RiveFileHandle* handle, const char* path,
                                                                 std::string& leaf);

// A runtime over the instance already in the nested artboard's data context.
rive::rcp<rive::ViewModelInstanceRuntime> runtimeForNestedArtboard(RiveFileHandle* handle,
                                                                   rive::NestedArtboard* nested);

// Binds a fresh default view-model instance to the nested artboard's
// instance and returns a runtime over it.
rive::rcp<rive::ViewModelInstanceRuntime> bindDefaultRuntimeForNestedArtboard(RiveFileHandle* handle,
                                                                              rive::NestedArtboard* nested);

} // namespace kelvara::bridge
