// String conversion, the log and the exception guard, with an in-process JVM
// where JNI strings are needed.
#include "jni/jni_support.hpp"

#include "in_process_jvm.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <stdexcept>
#include <string>

using namespace kelvara::bridge;

namespace {

JNIEnv* jvmEnv() {
    return inProcessJvm();
}

std::string convert(const std::u16string& text) {
    JNIEnv* env = jvmEnv();
    // The length is passed explicitly, so a zero character inside the text reaches the Java string
    // instead of ending it.
    jstring java = env->NewString(reinterpret_cast<const jchar*>(text.data()), static_cast<jsize>(text.size()));
    std::string bytes = toStdString(env, java);
    env->DeleteLocalRef(java);
    return bytes;
}

// Sets the variable, or removes it for null, logs one line and returns what reached stderr. The
// variable is removed again at the end, so no value carries over to the next test.
std::string loggedWith(const char* value) {
    if (value == nullptr)
        unsetenv("KELVARA_NATIVE_LOG");
    else
        setenv("KELVARA_NATIVE_LOG", value, 1);
    testing::internal::CaptureStderr();
    rive_native_log("RiveBridge: state machine mode smIndex=%d\n", 3);
    std::string written = testing::internal::GetCapturedStderr();
    unsetenv("KELVARA_NATIVE_LOG");
    return written;
}

} // namespace

TEST(ToStdString, NullIsEmptyWithoutTouchingJni) {
    // With a null environment any JNI call would crash, so returning at all shows that null is
    // handled first.
    EXPECT_EQ(toStdString(nullptr, nullptr), "");
}

TEST(ToStdString, KeepsModifiedUtf8Bytes) {
    ASSERT_NE(jvmEnv(), nullptr) << "no in-process JVM";
    EXPECT_EQ(convert(u""), "");
    EXPECT_EQ(convert(u"a/b.png"), "a/b.png");
    EXPECT_EQ(convert(u"\u00e9"), "\xC3\xA9");
    // U+0000 as two bytes, so the conversion never stops early.
    EXPECT_EQ(convert(std::u16string(u"x\0y", 3)), std::string("x\xC0\x80y"));
    // Outside the Basic Multilingual Plane: each surrogate in three bytes.
    EXPECT_EQ(convert(u"\U0001F600"), "\xED\xA0\xBD\xED\xB8\x80");
}

TEST(ScopedUtfChars, HoldsTheCharactersOfNonNullStringsOnly) {
    ASSERT_NE(jvmEnv(), nullptr) << "no in-process JVM";
    JNIEnv* env = jvmEnv();
    EXPECT_EQ(ScopedUtfChars(env, nullptr).get(), nullptr);
    jstring name = env->NewStringUTF("speed");
    {
        // The block ends the holder's life before the string reference is deleted, as releasing
        // the characters still needs that reference.
        ScopedUtfChars chars(env, name);
        ASSERT_NE(chars.get(), nullptr);
        EXPECT_STREQ(chars.get(), "speed");
    }
    env->DeleteLocalRef(name);
}

TEST(RiveNativeLog, WritesOnlyWhenTheValueIsExactlyOne) {
    EXPECT_EQ(loggedWith("1"), "RiveBridge: state machine mode smIndex=3\n");
    for (const char* value : {"", "0", "11", "true", " 1", "1 "})
        EXPECT_EQ(loggedWith(value), "") << "value '" << value << "'";
    EXPECT_EQ(loggedWith(nullptr), "");
}

TEST(RiveNativeLog, ReadsTheEnvironmentAtEveryCall) {
    // Off, on and off again in one process: a value cached at the first call would fail one of
    // these.
    EXPECT_EQ(loggedWith(nullptr), "");
    EXPECT_NE(loggedWith("1"), "");
    EXPECT_EQ(loggedWith("0"), "");
}

TEST(GuardedCall, TurnsEscapingExceptionsIntoTheFailureValue) {
    EXPECT_EQ(guardedCall(-1, []() -> int { throw std::bad_alloc(); }), -1);
    EXPECT_EQ(guardedCall(-1, []() -> int { throw 42; }), -1);
    EXPECT_EQ(guardedCall(-1, [] { return 7; }), 7);
    bool reached = false;
    // The form without a failure value just swallows the exception; the flag shows that the body
    // ran up to the throw.
    guardedCall([&] {
        reached = true;
        throw std::runtime_error("escapes");
    });
    EXPECT_TRUE(reached);
}
