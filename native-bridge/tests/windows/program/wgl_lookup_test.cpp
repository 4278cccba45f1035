// The Windows GL lookup over the real wglGetProcAddress and opengl32.dll,
// with and without a current WGL context (under wine: on Xvfb with Mesa), and
// the library's render context over that WGL context.
#include "common/bridge_library.hpp"
#include "common/minimal_jni_env.hpp"
#include "render/gl/gl_proc_lookup.hpp"
#include "parity_environment.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include <windows.h>

namespace {

using namespace kelvara::test;

// A hidden window with an OpenGL pixel format and a WGL context made current.
class WglContext {
public:
    WglContext() {
        WNDCLASSA windowClass{};
        windowClass.style = CS_OWNDC;
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = "KelvaraWglTest";
        RegisterClassA(&windowClass);
        m_window = CreateWindowA("KelvaraWglTest", "", WS_OVERLAPPEDWINDOW, 0, 0, 64, 64, nullptr, nullptr,
                                 windowClass.hInstance, nullptr);
        if (m_window == nullptr)
            return;
        m_dc = GetDC(m_window);
        PIXELFORMATDESCRIPTOR format{};
        format.nSize = sizeof(format);
        format.nVersion = 1;
        format.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
        format.iPixelType = PFD_TYPE_RGBA;
        format.cColorBits = 32;
        format.cDepthBits = 24;
        format.cStencilBits = 8;
        const int index = ChoosePixelFormat(m_dc, &format);
        if (index == 0 || !SetPixelFormat(m_dc, index, &format))
            return;
        m_context = wglCreateContext(m_dc);
        if (m_context != nullptr && !wglMakeCurrent(m_dc, m_context)) {
            wglDeleteContext(m_context);
            m_context = nullptr;
        }
    }
    ~WglContext() {
        wglMakeCurrent(nullptr, nullptr);
        if (m_context != nullptr)
            wglDeleteContext(m_context);
        if (m_dc != nullptr)
            ReleaseDC(m_window, m_dc);
        if (m_window != nullptr)
            DestroyWindow(m_window);
    }
    WglContext(const WglContext&) = delete;
    WglContext& operator=(const WglContext&) = delete;

    bool current() const { return m_context != nullptr; }

private:
    HWND m_window = nullptr;
    HDC m_dc = nullptr;
    HGLRC m_context = nullptr;
};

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
