/*
 * Converts strings, byte arrays and asset maps between Java and C++, and turns bridge failures
 * into Java exceptions. A string whose characters cannot be had raises a C++ exception while the
 * Java one stays pending, which unwinds to the entry point's guard. Raising a failure only marks
 * the exception as pending in the JVM, so C++ code carries on until it returns.
 */
#include "jni/jni_support.hpp"

#include "rive_preview/core/modified_utf8.hpp"

#include <algorithm>
#include <vector>

namespace kelvara::bridge {

namespace {

std::vector<std::uint8_t> javaBytes(JNIEnv* env, jbyteArray array) {
    const jsize length = env->GetArrayLength(array);
    std::vector<std::uint8_t> bytes(static_cast<size_t>(std::max<jsize>(length, 0)));
    // An empty array needs no copy, so the JNI call is skipped.
    if (!bytes.empty())
        env->GetByteArrayRegion(array, 0, length, reinterpret_cast<jbyte*>(bytes.data()));
    return bytes;
}

const char* exceptionClass(FailureKind kind) {
    switch (kind) {
    case FailureKind::fileNotFound:
        return "java/io/FileNotFoundException";
    case FailureKind::illegalState:
        return "java/lang/IllegalStateException";
    // Leaves the switch for the shared return below, which also serves a value outside the enum.
    case FailureKind::runtime:
        break;
    }
    return "java/lang/RuntimeException";
}

} // namespace

std::string toStdString(JNIEnv* env, jstring text) {
    if (text == nullptr)
        return std::string();
    const char* chars = env->GetStringUTFChars(text, nullptr);
    // A null here means the JVM could not provide the characters and has an error pending, so no
    // further work is done.
    if (chars == nullptr)
        throw JavaExceptionPending();
    std::string bytes;
    try {
        // The copy stops at the first zero byte, yet loses nothing: modified UTF-8 writes U+0000
        // as two nonzero bytes.
        bytes = chars;
    } catch (...) {
        // The copy can run out of memory, and the JVM's characters must be released on that road
        // too.
        env->ReleaseStringUTFChars(text, chars);
        throw;
    }
    env->ReleaseStringUTFChars(text, chars);
    return bytes;
}

std::optional<std::string> toOptionalString(JNIEnv* env, jstring text) {
    if (text == nullptr)
        return std::nullopt;
    // An empty Java string gives a present but empty value, unlike null.
    return toStdString(env, text);
}

jstring newJavaString(JNIEnv* env, const std::string& text) {
    return env->NewStringUTF(quorlin::rive_preview::toModifiedUtf8(text).c_str());
}

jbyteArray newJavaBytes(JNIEnv* env, const std::uint8_t* bytes, std::size_t length) {
    const auto size = static_cast<jsize>(length);
    jbyteArray array = env->NewByteArray(size);
    if (array == nullptr)
        return nullptr;
    env->SetByteArrayRegion(array, 0, size, reinterpret_cast<const jbyte*>(bytes));
    return array;
}

AssetBytesByKey assetBytesFromJava(JNIEnv* env, jobjectArray names, jobjectArray bytes) {
    AssetBytesByKey bytesByKey;
    if (names == nullptr || bytes == nullptr)
        return bytesByKey;
    // Three names and two byte arrays give two pairs; the third name is ignored.
    const jsize count = std::min(env->GetArrayLength(names), env->GetArrayLength(bytes));
    for (jsize i = 0; i < count; ++i) {
        auto name = static_cast<jstring>(env->GetObjectArrayElement(names, i));
        auto data = static_cast<jbyteArray>(env->GetObjectArrayElement(bytes, i));
        if (name != nullptr && data != nullptr)
            storeAssetBytes(bytesByKey, toStdString(env, name), javaBytes(env, data));
        // Local references otherwise last until the native method returns, so a long array could
        // fill the JVM's local reference table.
        if (name != nullptr)
            env->DeleteLocalRef(name);
        if (data != nullptr)
            env->DeleteLocalRef(data);
    }
    return bytesByKey;
}

void throwJavaException(JNIEnv* env, const char* className, const char* message) {
    jclass type = env->FindClass(className);
    if (type == nullptr)
        return;
    env->ThrowNew(type, quorlin::rive_preview::toModifiedUtf8(message).c_str());
    env->DeleteLocalRef(type);
}

void raiseFailure(JNIEnv* env, const Failure& failure) {
    throwJavaException(env, exceptionClass(failure.kind), failure.message.c_str());
}

// Unlike toStdString, this does not throw when the characters cannot be had. The string reference
// must stay valid for the object's lifetime, since the destructor releases through it.
ScopedUtfChars::ScopedUtfChars(JNIEnv* env, jstring text) : m_env(env), m_text(text) {
    if (text != nullptr)
        m_chars = env->GetStringUTFChars(text, nullptr);
}

ScopedUtfChars::~ScopedUtfChars() {
    if (m_chars != nullptr)
        m_env->ReleaseStringUTFChars(m_text, m_chars);
}

} // namespace kelvara::bridge
