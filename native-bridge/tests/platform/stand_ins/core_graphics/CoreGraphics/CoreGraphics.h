#pragma once

// Stand-in for the part of CoreGraphics and CoreFoundation the macOS render
// path uses, so that path is built and tested on Linux. Bitmap contexts are
// Cairo image surfaces over the caller's memory; only the 32-bit
// premultiplied-first little-endian layout is offered, which on little-endian
// machines is Cairo's ARGB32.

#include <cstddef>
#include <cstdint>

typedef double CGFloat;

struct CGPoint {
    CGFloat x;
    CGFloat y;
};
struct CGSize {
    CGFloat width;
    CGFloat height;
};
struct CGRect {
    CGPoint origin;
    CGSize size;
};

inline CGRect CGRectMake(CGFloat x, CGFloat y, CGFloat width, CGFloat height) {
    return CGRect{CGPoint{x, y}, CGSize{width, height}};
}

typedef std::uint32_t CGBitmapInfo;
enum : std::uint32_t {
    kCGImageAlphaPremultipliedFirst = 2,
    kCGBitmapByteOrder32Little = 2u << 12,
};

// Every object is reference counted; CFRelease frees it at the last release.
typedef const void* CFTypeRef;
typedef struct CGColorSpace* CGColorSpaceRef;
typedef struct CGContext* CGContextRef;

void CFRelease(CFTypeRef object);

CGColorSpaceRef CGColorSpaceCreateDeviceRGB();
// Null is ignored.
void CGColorSpaceRelease(CGColorSpaceRef space);

// Draws into data (bytesPerRow per row, top row first); user space has its
// origin at the bottom left, y up. Retains space. Null for arguments the
// stand-in does not support.
CGContextRef CGBitmapContextCreate(void* data, std::size_t width, std::size_t height, std::size_t bitsPerComponent,
                                   std::size_t bytesPerRow, CGColorSpaceRef space, std::uint32_t bitmapInfo);

void CGContextSetRGBFillColor(CGContextRef context, CGFloat red, CGFloat green, CGFloat blue, CGFloat alpha);
void CGContextFillRect(CGContextRef context, CGRect rect);
void CGContextFlush(CGContextRef context);
