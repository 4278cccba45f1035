// Frames of the CoreGraphics path against the Linux GL frames of the same
// files: the same renderer draws both, so only the background's rounding and
// what blends over it may differ.
#include "handles/file_loading.hpp"
#include "render/frame_road.hpp"
#include "headless_egl.h"
#include "in_process_jvm.hpp"
#include "vector_frame_sink.hpp"
#include "render/rive_context.hpp"
#include "support/corpus.hpp"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using namespace kelvara::bridge;

namespace {

// The Linux library's own entry points, loaded beside this test's build of
// the macOS path (its symbols are hidden, so the two do not meet).
struct LinuxLibrary {
    void* handle = nullptr;
    jlong (*createContext)(JNIEnv*, jobject) = nullptr;
    void (*destroyContext)(JNIEnv*, jobject, jlong) = nullptr;
    jlong (*loadFile)(JNIEnv*, jobject, jlong, jstring) = nullptr;
    void (*destroyFile)(JNIEnv*, jobject, jlong) = nullptr;
    jbyteArray (*renderFrame)(JNIEnv*, jobject, jlong, jlong, jint, jint) = nullptr;

    bool open() {
        handle = dlopen(KELVARA_NATIVE_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr)
            return false;
        bind(createContext, "createContext");
        bind(destroyContext, "destroyContext");
        bind(loadFile, "loadFile");
        bind(destroyFile, "destroyFile");
        bind(renderFrame, "renderFrame");
        return createContext && destroyContext && loadFile && destroyFile && renderFrame;
    }

    template <typename F> void bind(F& function, const char* method) {
        const std::string name = std::string("Java_com_quorlin_kelvara_bridge_RiveBridge_") + method;
        function = reinterpret_cast<F>(dlsym(handle, name.c_str()));
    }
};

std::vector<std::uint8_t> bytesOf(JNIEnv* env, jbyteArray array) {
    if (array == nullptr)
        return {};
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(env->GetArrayLength(array)));
    env->GetByteArrayRegion(array, 0, static_cast<jsize>(bytes.size()), reinterpret_cast<jbyte*>(bytes.data()));
    env->DeleteLocalRef(array);
    return bytes;
}

} // namespace

TEST(MacFrameParity, CorpusFramesMatchTheLinuxGlFrames) {
    KELVARA_REQUIRE_CORPUS();
    JNIEnv* env = inProcessJvm();
    ASSERT_NE(env, nullptr) << "no JVM could be started";
    LinuxLibrary native;
    ASSERT_TRUE(native.open()) << KELVARA_NATIVE_LIBRARY << ": " << dlerror();
    HeadlessEgl gl{};
    const char* failure = headlessEglOpen(&gl);
    ASSERT_EQ(failure, nullptr) << failure;
    const jlong glContext = native.createContext(env, nullptr);
    ASSERT_NE(glContext, 0);
    const Result<RiveContext*> madeContext = createContext();
    ASSERT_TRUE(madeContext.ok());
    RiveContext* cgContext = madeContext.value();

    constexpr int kWidth = 256;
    constexpr int kHeight = 192;
    int compared = 0;
    for (const std::filesystem::path& path : kelvara::test::corpusRivFiles()) {
        if (path.parent_path().filename() != "artwork")
            continue;
        SCOPED_TRACE(path.string());
        jstring javaPath = env->NewStringUTF(path.c_str());
        const jlong glFile = native.loadFile(env, nullptr, glContext, javaPath);
        FileHandleResult loaded = loadFile(cgContext, path.string());
        env->DeleteLocalRef(javaPath);
        ASSERT_TRUE(loaded.ok());
        RiveFileHandle* cgFile = loaded.value().release();
        ASSERT_FALSE(env->ExceptionCheck());
        ASSERT_NE(glFile, 0);
        ASSERT_NE(cgFile, nullptr);

        // First frames: both at step 0, so the same pose.
        const std::vector<std::uint8_t> expected =
            bytesOf(env, native.renderFrame(env, nullptr, glContext, glFile, kWidth, kHeight));
        const std::vector<std::uint8_t> actual =
            kelvara::test::frameBytes(cgContext, cgFile, kWidth, kHeight).value_or(std::vector<std::uint8_t>{});
        ASSERT_EQ(expected.size(), static_cast<std::size_t>(kWidth) * kHeight * 4);
        ASSERT_EQ(actual.size(), expected.size());
        int worst = 0;
        std::size_t covered = 0;
        for (std::size_t i = 0; i < actual.size(); ++i) {
            const int difference = std::abs(int(actual[i]) - int(expected[i]));
            worst = std::max(worst, difference);
        }
        for (std::size_t i = 0; i < expected.size(); i += 4)
            covered += expected[i] != 30 || expected[i + 1] != 30 || expected[i + 2] != 30 ? 1 : 0;
        // The background is one step lighter (31 against 30); drawing over it
        // moves no channel further.
        EXPECT_LE(worst, 1);
        EXPECT_GT(covered, 0u) << "nothing drawn: the comparison would show nothing";
        ++compared;
        native.destroyFile(env, nullptr, glFile);
        destroyFile(cgFile);
    }
    EXPECT_GT(compared, 0);
    destroyContext(cgContext);
    native.destroyContext(env, nullptr, glContext);
    headlessEglClose(&gl);
}
