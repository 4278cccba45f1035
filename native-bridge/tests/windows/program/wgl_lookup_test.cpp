// The Windows GL lookup over the real wglGetProcAddress and opengl32.dll,
// with and without a current WGL context (under wine: on Xvfb with Mesa), and
// the library's render context over that WGL context.
#include "common/bridge_library.hpp"
#include "common/minimal_jni_env.hpp"
#include "render/gl/gl_proc_lookup.hpp"
#include "parity_environment.hpp"
#include "wgl_context.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include <windows.h>

using namespace kelvara::bridge;

namespace {

using namespace kelvara::test;

void* openGl32Export(const char* name) {
    return reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("opengl32.dll"), name));
}

TEST(WindowsGlLookup, DriverFirstThenOpenGl32ThenNull) {
    WglContext context;
    ASSERT_TRUE(context.current()) << "no WGL context (is DISPLAY an X server with GLX?)";
    void* const driverEntry = reinterpret_cast<void*>(wglGetProcAddress("glGenerateMipmap"));
    ASSERT_NE(driverEntry, nullptr);
    ASSERT_NE(openGl32Export("glGetError"), nullptr);
    struct Case {
        const char* name;
        void* expected;
    };
    const Case cases[] = {
        {"glGenerateMipmap", driverEntry},           // only the driver knows it
        {"glGetError", openGl32Export("glGetError")}, // an OpenGL 1.1 export of opengl32.dll
        {"glClear", openGl32Export("glClear")},
        {"glNoSuchEntryPoint", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(gl_get_proc(c.name), c.expected) << c.name;
}

TEST(WindowsGlLookup, WithoutAContextOnlyOpenGl32Answers) {
    ASSERT_EQ(wglGetCurrentContext(), nullptr);
    EXPECT_EQ(gl_get_proc("glGetError"), openGl32Export("glGetError"));
    EXPECT_NE(gl_get_proc("glGetError"), nullptr);
    EXPECT_EQ(gl_get_proc("glGenerateMipmap"), nullptr);
}

// Without Cairo the GL renderer draws: the render context is made over the WGL
// context, files load with it, and frames come back drawn.
TEST(WindowsRenderContext, DrawsFramesOverTheCurrentWglContext) {
    ASSERT_FALSE(dllPath().empty()) << "run through the Linux build's ctest";
    if (parityCorpusDir().empty())
        GTEST_SKIP() << "corpus folder not found";
    const BridgeLibrary library = loadBridgeLibrary(dllPath());
    ASSERT_TRUE(library.missing.empty()) << library.missing;
    const BridgeMethods& bridge = library.methods;
    WglContext wgl;
    ASSERT_TRUE(wgl.current());
    MinimalJniEnv jni;
    JNIEnv* env = jni.env();

    const jlong context = bridge.createContext(env, nullptr);
    ASSERT_EQ(jni.takeException(), "");
    ASSERT_NE(context, 0);
    const jlong file = bridge.loadFile(env, nullptr, context, jni.string(parityCorpusDir() + "/unit/ball_test.riv"));
    EXPECT_EQ(jni.takeException(), "");
    ASSERT_NE(file, 0);
    const std::vector<std::uint8_t> frame = jni.bytesOf(bridge.renderFrame(env, nullptr, context, file, 64, 48));
    EXPECT_EQ(jni.takeException(), "");
    ASSERT_EQ(frame.size(), 64u * 48u * 4u);
    // Not one flat colour: the ball was drawn over the background.
    bool drawn = false;
    for (std::size_t i = 4; i < frame.size() && !drawn; i += 4)
        drawn = !std::equal(frame.begin() + i, frame.begin() + i + 4, frame.begin());
    EXPECT_TRUE(drawn);
    bridge.destroyFile(env, nullptr, file);
    bridge.destroyContext(env, nullptr, context);
}

} // namespace
