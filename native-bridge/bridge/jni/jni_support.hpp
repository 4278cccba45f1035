#pragma once

#include "handles/render_asset_loader.hpp"
#include "common/native_log.hpp"
#include "common/result.hpp"

#include <jni.h>

#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

// Conversions between Java values and the bridge's plain ones, and the
// mapping of the bridge's failures to Java exceptions, shared by every JNI
// entry point.

namespace kelvara::bridge {

// Thrown when a JNI call failed and left its Java exception pending: the
// entry point's guard then returns its failure value at once.
struct JavaExceptionPending {};

// The bytes of a Java string (modified UTF-8, unchanged); null gives "".
std::string toStdString(JNIEnv* env, jstring text);

// The same, with null kept apart as nothing.
std::optional<std::string> toOptionalString(JNIEnv* env, jstring text);

// A new Java string of text, made valid modified UTF-8 first (U+FFFD for
// bytes that form no character), so the JVM never shortens or misreads it.
jstring newJavaString(JNIEnv* env, const std::string& text);

// A new Java byte array holding bytes; null when it cannot be made.
jbyteArray newJavaBytes(JNIEnv* env, const std::uint8_t* bytes, std::size_t length);

// The key map of the host's name/bytes pairs: the first n pairs of the two
// arrays (n the shorter length), skipping null elements; empty when either
// array is null.
AssetBytesByKey assetBytesFromJava(JNIEnv* env, jobjectArray names, jobjectArray bytes);

// Raises a Java exception of the given class; the caller then returns its
// failure value at once. A failed class lookup leaves its own error pending.
void throwJavaException(JNIEnv* env, const char* className, const char* message);

// Raises the Java exception of the failure's kind with its message.
void raiseFailure(JNIEnv* env, const Failure& failure);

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

// Plain values as Java values.
inline jint toJava(JNIEnv*, int value) { return value; }
inline jfloat toJava(JNIEnv*, float value) { return value; }
inline jboolean toJava(JNIEnv*, bool value) { return value ? JNI_TRUE : JNI_FALSE; }
inline jstring toJava(JNIEnv* env, const std::string& value) { return newJavaString(env, value); }

template <typename T> struct IsResult : std::false_type {};
template <typename T> struct IsResult<Result<T>> : std::true_type {};

// A bridge answer as the Java method's value: a failure raises its exception
// and gives the method's failure value; a Java value passes as it is.
template <typename J, typename T> J answer(JNIEnv* env, T&& value, J failure) {
    if constexpr (IsResult<std::decay_t<T>>::value) {
        if (!value.ok()) {
            raiseFailure(env, value.failure());
            return failure;
        }
        return toJava(env, value.value());
    } else if constexpr (std::is_same_v<std::decay_t<T>, J>) {
        return value;
    } else {
        return toJava(env, std::forward<T>(value));
    }
}

// Runs the body of an entry point so that no C++ exception reaches the JVM:
// anything that escapes gives the entry point's failure value, with a Java
// exception only when one is already pending.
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
