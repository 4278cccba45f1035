#pragma once

#include <mutex>

// The platform's GL entry-point lookup handed to the GL loader: the address
// of the named entry point, or null.
void* gl_get_proc(const char* name);

namespace kelvara::bridge {

// The Windows calls the lookup of the Windows build makes, as plain function
// pointers so that the lookup also runs (over fakes) where they do not exist.
struct WglCalls {
    void* (*wglGetProcAddress)(const char* name);
    void* (*loadLibraryA)(const char* fileName);
    void* (*getProcAddress)(void* module, const char* name);
};

// opengl32.dll as the lookup holds it: loaded on the first fallback, at most
// once, and kept; null when that load failed (it is not tried again).
struct OpenGl32Module {
    std::once_flag loadOnce;
    void* module = nullptr;
};

// The current context's driver first, then the exports of opengl32.dll.
void* wglLookup(const WglCalls& calls, OpenGl32Module& library, const char* name);

} // namespace kelvara::bridge
