#pragma once

#include <cstdio> // the printf format archetypes (MinGW defines its own there)

// One diagnostic line to standard error, only while KELVARA_NATIVE_LOG is "1".
#if defined(__MINGW32__)
// The Windows build uses MinGW's C99 printf family, which this archetype checks.
void rive_native_log(const char* format, ...) __attribute__((format(__MINGW_PRINTF_FORMAT, 1, 2)));
#elif defined(__GNUC__)
void rive_native_log(const char* format, ...) __attribute__((format(printf, 1, 2)));
#else
void rive_native_log(const char* format, ...);
#endif
