#include "gl_proc_lookup.hpp"

#include <mutex>

#ifdef _WIN32
#include <windows.h>

void* gl_get_proc(const char* name) {
    // wglGetProcAddress answers only for extension and post-1.1 entry points;
    // the 1.1 ones live in opengl32.dll itself.
    PROC proc = wglGetProcAddress(name);
    if (proc != nullptr)
        return reinterpret_cast<void*>(proc);
    static std::once_flag once;
    static HMODULE library = nullptr;
    std::call_once(once, [] { library = LoadLibraryA("opengl32.dll"); });
    if (library == nullptr)
        return nullptr;
    return reinterpret_cast<void*>(GetProcAddress(library, name));
}

#else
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
