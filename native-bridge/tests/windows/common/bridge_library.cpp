/*
 * Opens a shared library at run time and fills a table of function pointers from its JNI-named
 * exports. Only the first failure is kept in missing: the path if the library does not open,
 * otherwise the first method not found. Lookup continues after a missing method, so the rest are
 * still filled in.
 */
#include "bridge_library.hpp"

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace kelvara::test {

namespace {

void* openLibrary(const std::string& path) {
#ifdef _WIN32
    return reinterpret_cast<void*>(LoadLibraryA(path.c_str()));
#else
    // RTLD_NOW makes unresolved symbols fail here rather than at a later call.
    return dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
#endif
}

void* entryPoint(void* library, const char* name) {
#ifdef _WIN32
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
#else
    return dlsym(library, name);
#endif
}

} // namespace

BridgeLibrary loadBridgeLibrary(const std::string& path) {
    BridgeLibrary library;
    void* handle = openLibrary(path);
    if (handle == nullptr) {
        library.missing = path;
        return library;
    }
#define KELVARA_BRIDGE_RESOLVE(name, result, parameters)                                                               \
    library.methods.name = reinterpret_cast<decltype(library.methods.name)>(                                           \
        entryPoint(handle, "Java_com_quorlin_kelvara_bridge_RiveBridge_" #name));                                      \
    if (library.methods.name == nullptr && library.missing.empty())                                                    \
        library.missing = #name;
    KELVARA_BRIDGE_METHODS(KELVARA_BRIDGE_RESOLVE)
#undef KELVARA_BRIDGE_RESOLVE
    return library;
}

} // namespace kelvara::test
