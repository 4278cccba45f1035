#pragma once

#include <jni.h>

#include <cstdint>
#include <string>

// Conversions and failure mapping shared by every JNI entry point.

namespace kelvara::bridge {

// The bytes of a Java string (modified UTF-8, unchanged); null gives "".
std::string toStdString(JNIEnv* env, jstring text);

// A new Java string of text, made valid modified UTF-8 first (U+FFFD for
// bytes that form no character), so the JVM never shortens or misreads it.
jstring newJavaString(JNIEnv* env, const std::string& text);

// Raises a Java exception of the given class; the caller then returns its
// failure value at once. A failed class lookup leaves its own error pending.
void throwJavaException(JNIEnv* env, const char* className, const char* message);
void throwRuntimeException(JNIEnv* env, const char* message);
void throwFileNotFoundException(JNIEnv* env, const std::string& path);

// The characters of a Java string, held for the length of a call. A null
// string, or one whose characters cannot be had, holds null.
class ScopedUtfChars {
public:
    ScopedUtfChars(JNIEnv* env, jstring text);
    ~ScopedUtfChars();

    ScopedUtfChars(const ScopedUtfChars&) = delete;
    ScopedUtfChars& operator=(const ScopedUtfChars&) = delete;

    const char* get() const { return m_chars; }

private:
    JNIEnv* m_env;
    jstring m_text;
    const char* m_chars = nullptr;
};

template <typename T> T* handleFrom(jlong handle) {
    return reinterpret_cast<T*>(static_cast<std::intptr_t>(handle));
}

template <typename T> jlong toHandle(T* object) {
    return static_cast<jlong>(reinterpret_cast<std::intptr_t>(object));
}

// Runs the body of an entry point so that no C++ exception reaches the JVM:
// anything that escapes gives the entry point's failure value, with a Java
// exception only when the body had already raised one.
template <typename T, typename Body> T guardedCall(T failure, Body&& body) noexcept {
    try {
        return body();
    } catch (...) {
        return failure;
    }
}

template <typename Body> void guardedCall(Body&& body) noexcept {
    try {
        body();
    } catch (...) {
    }
}

} // namespace kelvara::bridge

// One diagnostic line to standard error, only while KELVARA_NATIVE_LOG is "1".
#if defined(__MINGW32__)
// The Windows build uses MinGW's C99 printf family, which this archetype checks.
void rive_native_log(const char* format, ...) __attribute__((format(__MINGW_PRINTF_FORMAT, 1, 2)));
#elif defined(__GNUC__)
void rive_native_log(const char* format, ...) __attribute__((format(printf, 1, 2)));
#else
void rive_native_log(const char* format, ...);
#endif
