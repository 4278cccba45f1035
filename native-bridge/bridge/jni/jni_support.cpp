#include "jni/jni_support.hpp"

#include "rive_preview/core/modified_utf8.hpp"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace kelvara::bridge {

std::string toStdString(JNIEnv* env, jstring text) {
    if (text == nullptr)
        return std::string();
    const char* chars = env->GetStringUTFChars(text, nullptr);
    if (chars == nullptr)
        return std::string();
    std::string bytes;
    try {
        bytes = chars;
    } catch (...) {
        env->ReleaseStringUTFChars(text, chars);
        throw;
    }
    env->ReleaseStringUTFChars(text, chars);
    return bytes;
}

jstring newJavaString(JNIEnv* env, const std::string& text) {
    return env->NewStringUTF(quorlin::rive_preview::toModifiedUtf8(text).c_str());
}

void throwJavaException(JNIEnv* env, const char* className, const char* message) {
    jclass type = env->FindClass(className);
    if (type == nullptr)
        return;
    env->ThrowNew(type, quorlin::rive_preview::toModifiedUtf8(message).c_str());
    env->DeleteLocalRef(type);
}

void throwRuntimeException(JNIEnv* env, const char* message) {
    throwJavaException(env, "java/lang/RuntimeException", message);
}

void throwFileNotFoundException(JNIEnv* env, const std::string& path) {
    throwJavaException(env, "java/io/FileNotFoundException", path.c_str());
}

ScopedUtfChars::ScopedUtfChars(JNIEnv* env, jstring text) : m_env(env), m_text(text) {
    if (text != nullptr)
        m_chars = env->GetStringUTFChars(text, nullptr);
}

ScopedUtfChars::~ScopedUtfChars() {
    if (m_chars != nullptr)
        m_env->ReleaseStringUTFChars(m_text, m_chars);
}

} // namespace kelvara::bridge

void rive_native_log(const char* format, ...) {
    const char* value = std::getenv("KELVARA_NATIVE_LOG");
    if (value == nullptr || value[0] != '1' || value[1] != '\0')
        return;
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
}
