#pragma once

// A WGL context current on the calling thread for the tests that draw
// (under wine: on Xvfb, with wine's GL going to the host's Mesa).

#include <windows.h>

namespace kelvara::test {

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

} // namespace kelvara::test
