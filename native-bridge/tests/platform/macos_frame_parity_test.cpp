// Frames of the macOS path (the bridge's bitmap drawn by the runtime's
// CoreGraphics renderer, over the stand-ins) against the Linux library's
// frames of the same files, with the corpus frame measure.
#include "handles/file_loading.hpp"
#include "handles/rive_file_handle.hpp"
#include "headless_egl.h"
#include "in_process_jvm.hpp"
#include "playback/playback.hpp"
#include "render/frame_road.hpp"
#include "vector_frame_sink.hpp"
#include "render/rive_context.hpp"
#include "support/corpus.hpp"
#include "support/frame_compare.hpp"
#include "core_graphics_stand_in_control.hpp"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <map>
#include <string>
#include <thread>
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
    void (*setAnimationSpeed)(JNIEnv*, jobject, jlong, jfloat) = nullptr;
    jbyteArray (*renderFrame)(JNIEnv*, jobject, jlong, jlong, jint, jint) = nullptr;

    bool open() {
        handle = dlopen(KELVARA_NATIVE_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr)
            return false;
        bind(createContext, "createContext");
        bind(destroyContext, "destroyContext");
        bind(loadFile, "loadFile");
        bind(destroyFile, "destroyFile");
        bind(setAnimationSpeed, "setAnimationSpeed");
        bind(renderFrame, "renderFrame");
        return createContext && destroyContext && loadFile && destroyFile && setAnimationSpeed && renderFrame;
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

// Files whose macOS frames differ from the Linux ones, and why. A listed
// file that starts to match fails the test too, so the list stays true.
const std::map<std::string, std::string>& expectedDifferences() {
    static const std::map<std::string, std::string> differences = {};
    return differences;
}

// renderFrame steps by the time since the file's previous frame, at most
// 0.1 s, times the speed: after a longer wait, a speed of 10 steps by 1 s on
// either side, whatever the machine's pace.
constexpr float kLargestStep = 0.1f;
constexpr auto kRoundWait = std::chrono::milliseconds(130);
constexpr float kLaterTime = 1.0f;
constexpr int kSize = 256;

// Every corpus file up to 256 KiB (between them they draw every kind of thing
// the renderers know), and the larger ones that bring text, pictures, skins
// and meshes; the other large files mostly cost time to load.
bool compared(const std::string& file, std::uintmax_t size) {
    static const char* const larger[] = {
        "unit/bad_skin.riv",          "unit/data_binding_images_test.riv", "unit/data_binding_test.riv",
        "unit/double_line.riv",       "unit/ellipsis.riv",                 "unit/hunter_x_demo.riv",
        "unit/new_text.riv",          "unit/semantic/simpsons.riv",        "unit/spotify_kids_demo.riv",
        "unit/superbowl.riv",         "unit/text_stroke_test.riv",         "unit/walle.riv"};
    constexpr std::uintmax_t kLargestSmallFile = 256 * 1024;
    return size <= kLargestSmallFile || std::find(std::begin(larger), std::end(larger), file) != std::end(larger);
}

struct Playing {
    std::string file;
    jlong onLinux = 0;
    RiveFileHandle* onMacos = nullptr;
};

} // namespace

// The corpus files at the first frame and one second in (the reference
// player's 0 and 1 s), 256 x 256.
TEST(MacFrameParity, CorpusFramesMatchTheLinuxFrames) {
    KELVARA_REQUIRE_CORPUS();
    JNIEnv* env = inProcessJvm();
    ASSERT_NE(env, nullptr) << "no JVM could be started";
    LinuxLibrary native;
    ASSERT_TRUE(native.open()) << KELVARA_NATIVE_LIBRARY << ": " << dlerror();
    HeadlessEgl gl{};
    const char* failure = headlessEglOpen(&gl);
    ASSERT_EQ(failure, nullptr) << failure;
    const jlong linuxContext = native.createContext(env, nullptr);
    ASSERT_NE(linuxContext, 0);
    const Result<RiveContext*> madeContext = createContext();
    ASSERT_TRUE(madeContext.ok());
    RiveContext* macContext = madeContext.value();
    const int imagesBefore = core_graphics_stand_in::imagesFromImageSources();

    std::vector<Playing> playing;
    for (const std::filesystem::path& path : kelvara::test::corpusRivFiles()) {
        Playing p;
        p.file = std::filesystem::relative(path, kelvara::test::corpusRivDir()).generic_string();
        if (!compared(p.file, std::filesystem::file_size(path)))
            continue;
        jstring javaPath = env->NewStringUTF(path.c_str());
        p.onLinux = native.loadFile(env, nullptr, linuxContext, javaPath);
        env->ExceptionClear();
        FileHandleResult loaded = loadFile(macContext, path.string());
        p.onMacos = loaded.ok() ? loaded.value().release() : nullptr;
        env->DeleteLocalRef(javaPath);
        // A file either side refuses, both must refuse.
        EXPECT_EQ(p.onLinux == 0, p.onMacos == nullptr) << p.file;
        if (p.onLinux != 0 && p.onMacos != nullptr) {
            playing.push_back(p);
        } else {
            if (p.onLinux != 0)
                native.destroyFile(env, nullptr, p.onLinux);
            if (p.onMacos != nullptr)
                destroyFile(p.onMacos);
        }
    }
    ASSERT_FALSE(playing.empty());

    std::map<std::string, std::string> differing;
    std::size_t frames = 0, identical = 0, offPixels = 0, foreground = 0;
    for (const float time : {0.0f, kLaterTime}) {
        if (time > 0.0f)
            std::this_thread::sleep_for(kRoundWait);
        for (Playing& p : playing) {
            // The first frame after the load steps by 0 on both sides.
            native.setAnimationSpeed(env, nullptr, p.onLinux, time / kLargestStep);
            setAnimationSpeed(p.onMacos, time / kLargestStep);
            const std::vector<std::uint8_t> fromLinux =
                bytesOf(env, native.renderFrame(env, nullptr, linuxContext, p.onLinux, kSize, kSize));
            const std::vector<std::uint8_t> fromMacos = kelvara::test::frameBytes(macContext, p.onMacos, kSize, kSize).value_or(std::vector<std::uint8_t>{});
            ASSERT_FALSE(env->ExceptionCheck()) << p.file;
            ASSERT_EQ(fromLinux.size(), static_cast<std::size_t>(kSize) * kSize * 4) << p.file;
            const kelvara::test::FrameVerdict verdict = kelvara::test::compareFrame(fromMacos, fromLinux);
            ++frames;
            identical += fromMacos == fromLinux ? 1 : 0;
            offPixels += verdict.offPixels;
            foreground += verdict.referenceForeground;
            if (!verdict.matches() && differing.count(p.file) == 0) {
                differing[p.file] = "t" + std::to_string(time).substr(0, 4) + ": " +
                                    std::to_string(verdict.offPixels) + " pixels off, " +
                                    std::to_string(verdict.allowedOff) + " allowed";
            }
        }
    }
    for (const auto& [file, why] : differing) {
        if (expectedDifferences().count(file) == 0)
            ADD_FAILURE() << file << " differs from the Linux frame (" << why << ")";
    }
    for (const auto& [file, why] : expectedDifferences()) {
        if (differing.count(file) == 0)
            ADD_FAILURE() << file << " is listed as differing (" << why << ") but matches: take it off the list";
    }
    // The files' pictures went through the ImageIO stand-in.
    EXPECT_GT(core_graphics_stand_in::imagesFromImageSources(), imagesBefore);
    std::printf("macOS frames: %zu files, %zu frames, %zu identical to the Linux frame, %zu pixels off "
                "(%.4f%% of %zu foreground pixels), %zu files beyond the measure\n",
                playing.size(), frames, identical, offPixels,
                foreground > 0 ? 100.0 * static_cast<double>(offPixels) / static_cast<double>(foreground) : 0.0,
                foreground, differing.size());

    for (Playing& p : playing) {
        native.destroyFile(env, nullptr, p.onLinux);
        destroyFile(p.onMacos);
    }
    destroyContext(macContext);
    native.destroyContext(env, nullptr, linuxContext);
    headlessEglClose(&gl);
}
