#include "render/gl/gl_proc_lookup.hpp"

#include <cstdint>

namespace kelvara::bridge {

void* wglLookup(const WglCalls& calls, OpenGl32Module& library, const char* name) {
    void* proc = calls.wglGetProcAddress(name);
    // Some drivers answer a miss with 1, 2, 3 or -1 instead of null; calling
    // those would crash, so they count as misses.
    const auto value = reinterpret_cast<std::intptr_t>(proc);
    if (proc != nullptr && value != 1 && value != 2 && value != 3 && value != -1)
        return proc;
    // wglGetProcAddress answers only for extension and post-1.1 entry points;
    // the 1.1 ones live in opengl32.dll itself.
    std::call_once(library.loadOnce, [&] { library.module = calls.loadLibraryA("opengl32.dll"); });
    if (library.module == nullptr)
        return nullptr;
    return calls.getProcAddress(library.module, name);
}

} // namespace kelvara::bridge

#ifdef _WIN32
#include <windows.h>

namespace {

void* driverProc(const char* name) {
    return reinterpret_cast<void*>(wglGetProcAddress(name));
}

void* loadLibrary(const char* fileName) {
    return LoadLibraryA(fileName);
}

void* moduleProc(void* module, const char* name) {
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(module), name));
}

} // namespace

void* gl_get_proc(const char* name) {
    static const kelvara::bridge::WglCalls calls{driverProc, loadLibrary, moduleProc};
    static kelvara::bridge::OpenGl32Module library;
    return kelvara::bridge::wglLookup(calls, library, name);
}

#elif !defined(__APPLE__)
#include <dlfcn.h>

void* gl_get_proc(const char* name) {
    if (void* symbol = dlsym(RTLD_DEFAULT, name))
        return symbol;
    // Opened once and kept for the life of the process; a failed open is not retried.
    static void* const library = dlopen("libGL.so.1", RTLD_LAZY | RTLD_GLOBAL);
    if (library == nullptr)
        return nullptr;
    return dlsym(library, name);
}

#endif
