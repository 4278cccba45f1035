/* JNI side of com.quorlin.kelvara.tools.HeadlessGl: a GL context without any
 * window system for the sample renderer and the tests, which have no display. */
#include "headless_egl.h"

#include <jni.h>

#include <stdint.h>
#include <stdlib.h>

static void throwIllegalState(JNIEnv* env, const char* message) {
    jclass type = (*env)->FindClass(env, "java/lang/IllegalStateException");
    if (type != NULL)
        (*env)->ThrowNew(env, type, message);
}

JNIEXPORT jlong JNICALL Java_com_quorlin_kelvara_tools_HeadlessGl_open(JNIEnv* env, jclass type) {
    HeadlessEgl* gl = malloc(sizeof(HeadlessEgl));
    const char* failure;
    (void)type;
    if (gl == NULL) {
        throwIllegalState(env, "out of memory");
        return 0;
    }
    failure = headlessEglOpen(gl);
    if (failure != NULL) {
        free(gl);
        throwIllegalState(env, failure);
        return 0;
    }
    return (jlong)(intptr_t)gl;
}

JNIEXPORT void JNICALL Java_com_quorlin_kelvara_tools_HeadlessGl_close(JNIEnv* env, jclass type, jlong handle) {
    HeadlessEgl* gl = (HeadlessEgl*)(intptr_t)handle;
    (void)env;
    (void)type;
    if (gl == NULL)
        return;
    headlessEglClose(gl);
    free(gl);
}
