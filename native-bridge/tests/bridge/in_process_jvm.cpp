/*
 * Starts one JVM without options on the first call and returns the environment of the thread that
 * made that call, or null on failure.
 */
#include "in_process_jvm.hpp"

JNIEnv* inProcessJvm() {
    static JNIEnv* env = [] {
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = 0;
        args.options = nullptr;
        args.ignoreUnrecognized = JNI_FALSE;
        JavaVM* vm = nullptr;
        JNIEnv* created = nullptr;
        if (JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&created), &args) != JNI_OK)
            return static_cast<JNIEnv*>(nullptr);
        return created;
    }();
    return env;
}
