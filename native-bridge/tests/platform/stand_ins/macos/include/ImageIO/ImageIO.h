#pragma once

// Stand-in for the image-source part of ImageIO, with the SDK's types and C
// signatures. The macOS sources only take these declarations' types and
// look the functions up at run time, as they do on the platform.

#include <CoreFoundation/CoreFoundation.h>
#include <CoreGraphics/CoreGraphics.h>

#define IMAGEIO_EXTERN extern "C" __attribute__((visibility("default")))

typedef struct CGImageSource* CGImageSourceRef;

IMAGEIO_EXTERN CGImageSourceRef CGImageSourceCreateWithData(CFDataRef data, CFDictionaryRef options);
IMAGEIO_EXTERN CGImageRef CGImageSourceCreateImageAtIndex(CGImageSourceRef isrc, size_t index,
                                                          CFDictionaryRef options);
