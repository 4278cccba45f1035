/*
 * Checks the environment switch anew on each call, then forwards the printf arguments to stderr
 * without adding a newline.
 */
#include "common/native_log.hpp"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

void rive_native_log(const char* format, ...) {
    const char* value = std::getenv("KELVARA_NATIVE_LOG");
    if (value == nullptr || value[0] != '1' || value[1] != '\0')
        return;
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
}
