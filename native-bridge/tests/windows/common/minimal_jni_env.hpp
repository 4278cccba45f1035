#pragma once

// A JNI environment of the tests' own, enough for the bridge's entry points:
// strings, string and byte arrays, class lookup and thrown exceptions. Lets
// the library be driven where no JVM runs (the Windows build under wine).

#include <jni.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kelvara::test {

class MinimalJniEnv {
public:
    MinimalJniEnv();
    ~MinimalJniEnv();
    MinimalJniEnv(const MinimalJniEnv&) = delete;
    MinimalJniEnv& operator=(const MinimalJniEnv&) = delete;

    JNIEnv* env() { return &m_env; }

    jstring string(const std::string& bytes);
    jobjectArray strings(const std::vector<std::string>& items);
    jobjectArray byteArrays(const std::vector<std::vector<std::uint8_t>>& items);

    // Reading what the library handed back; null gives an empty value.
    std::string stringOf(jstring text) const;
    std::vector<std::string> stringsOf(jobjectArray array) const;
    std::vector<std::uint8_t> bytesOf(jbyteArray array) const;

    // The pending exception as "class: message", or "" when none; clears it.
    std::string takeException();

    // Frees every object made so far (the library's and the caller's).
    void releaseAll();

    struct Object;

private:
    JNINativeInterface_ m_functions{};
    JNIEnv m_env{};
};

} // namespace kelvara::test
