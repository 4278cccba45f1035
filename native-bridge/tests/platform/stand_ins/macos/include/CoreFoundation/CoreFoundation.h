#pragma once

// Stand-in for the part of CoreFoundation that the macOS sources call, with
// the SDK's types and C signatures, so those sources compile here unchanged.
// Only what they use is declared.

#include <cstddef>
#include <cstdint>

#define CF_EXPORT extern "C" __attribute__((visibility("default")))

typedef unsigned char UInt8;
typedef unsigned char Boolean;
typedef signed long CFIndex;

typedef const void* CFTypeRef;
typedef const struct __CFAllocator* CFAllocatorRef;
typedef const struct __CFData* CFDataRef;
typedef const struct __CFDictionary* CFDictionaryRef;

// Every object is reference counted; CFRelease frees it at the last release
// and, as on the platform, must not be given null.
CF_EXPORT void CFRelease(CFTypeRef cf);

// A copy of length bytes; a null allocator is the default one.
CF_EXPORT CFDataRef CFDataCreate(CFAllocatorRef allocator, const UInt8* bytes, CFIndex length);
