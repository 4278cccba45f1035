#include "view_model_setters.hpp"

// View-model instances come with the runtime; until then no handle has one
// bound, so every set fails.

jboolean setViewModelBool(JNIEnv*, RiveFileHandle*, jstring, jboolean) {
    return JNI_FALSE;
}

jboolean setViewModelNumber(JNIEnv*, RiveFileHandle*, jstring, float) {
    return JNI_FALSE;
}

jboolean setViewModelString(JNIEnv*, RiveFileHandle*, jstring, jstring) {
    return JNI_FALSE;
}

jboolean setViewModelColor(JNIEnv*, RiveFileHandle*, jstring, jint) {
    return JNI_FALSE;
}

jboolean setViewModelEnum(JNIEnv*, RiveFileHandle*, jstring, jstring) {
    return JNI_FALSE;
}

jboolean fireViewModelTrigger(JNIEnv*, RiveFileHandle*, jstring) {
    return JNI_FALSE;
}

jstring getLastViewModelApplyError(JNIEnv* env, RiveFileHandle* handle) {
    return env->NewStringUTF(handle == nullptr ? "" : handle->lastViewModelApplyError.c_str());
}
