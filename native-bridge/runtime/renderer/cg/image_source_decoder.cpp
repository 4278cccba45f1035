#include "renderer/cg/image_source_decoder.hpp"

#include "renderer/cg/cf_ref.hpp"
#include "rive/assets/image_decoder.hpp"

#include <CoreFoundation/CoreFoundation.h>
#include <CoreGraphics/CoreGraphics.h>
#include <ImageIO/ImageIO.h>
#include <dlfcn.h>

#include <cstring>
#include <limits>

// Where ImageIO is loaded from; the tests point it at their stand-in.
#ifndef KELVARA_IMAGEIO_LIBRARY
#define KELVARA_IMAGEIO_LIBRARY "/System/Library/Frameworks/ImageIO.framework/ImageIO"
#endif

namespace rive {

namespace {
constexpr size_t kMaxSide = 16384;
// 256 MiB of pixels: a file cannot make us allocate more per image.
constexpr long long kMaxPixels = 1LL << 26;

bool startsWith(Span<const uint8_t> bytes, const char* magic, size_t offset = 0) {
    const size_t n = std::strlen(magic);
    return bytes.size() >= offset + n && std::memcmp(bytes.data() + offset, magic, n) == 0;
}

// The formats the other builds decode, so that a file shows the same
// pictures everywhere although ImageIO reads more.
bool knownFormat(Span<const uint8_t> bytes) {
    return startsWith(bytes, "\x89PNG") || startsWith(bytes, "\xFF\xD8\xFF") ||
           (startsWith(bytes, "RIFF") && startsWith(bytes, "WEBP", 8));
}

bool sizeOk(size_t w, size_t h) {
    return w > 0 && h > 0 && w <= kMaxSide && h <= kMaxSide && static_cast<long long>(w * h) <= kMaxPixels &&
           takeImageDecodePixels(static_cast<long long>(w * h));
}

struct ImageSourceFunctions {
    decltype(&CGImageSourceCreateWithData) createWithData = nullptr;
    decltype(&CGImageSourceCreateImageAtIndex) createImageAtIndex = nullptr;
};

// Looked up on first use (thread-safe); ImageIO then stays loaded for the
// process, and a failed load is not retried.
const ImageSourceFunctions& imageSourceFunctions() {
    static const ImageSourceFunctions functions = [] {
        ImageSourceFunctions found;
        void* library = dlopen(KELVARA_IMAGEIO_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) {
            return found;
        }
        found.createWithData =
            reinterpret_cast<decltype(found.createWithData)>(dlsym(library, "CGImageSourceCreateWithData"));
        found.createImageAtIndex =
            reinterpret_cast<decltype(found.createImageAtIndex)>(dlsym(library, "CGImageSourceCreateImageAtIndex"));
        return found;
    }();
    return functions;
}
} // namespace

bool decodeImageSource(Span<const uint8_t> bytes, PremultipliedImage& out) {
    out = PremultipliedImage();
    if (!knownFormat(bytes) || bytes.size() > static_cast<size_t>(std::numeric_limits<CFIndex>::max())) {
        return false;
    }
    const ImageSourceFunctions& imageIO = imageSourceFunctions();
    if (imageIO.createWithData == nullptr || imageIO.createImageAtIndex == nullptr) {
        return false;
    }
    CFRef<CFDataRef> data(CFDataCreate(nullptr, bytes.data(), static_cast<CFIndex>(bytes.size())));
    if (!data) {
        return false;
    }
    CFRef<CGImageSourceRef> source(imageIO.createWithData(data.get(), nullptr));
    if (!source) {
        return false;
    }
    // The image's pixels are decoded when it is drawn, so its size is known
    // from the header before any memory is taken for them.
    CFRef<CGImageRef> image(imageIO.createImageAtIndex(source.get(), 0, nullptr));
    if (!image) {
        return false;
    }
    const size_t width = CGImageGetWidth(image.get());
    const size_t height = CGImageGetHeight(image.get());
    if (!sizeOk(width, height)) {
        return false;
    }
    CFRef<CGColorSpaceRef> space(CGColorSpaceCreateDeviceRGB());
    if (!space) {
        return false;
    }
    // Drawn over transparent words, the picture replaces them.
    std::vector<uint32_t> words(width * height);
    const uint32_t layout = static_cast<uint32_t>(kCGImageAlphaPremultipliedFirst) |
                            static_cast<uint32_t>(kCGBitmapByteOrder32Little);
    CFRef<CGContextRef> bitmap(
        CGBitmapContextCreate(words.data(), width, height, 8, width * 4, space.get(), layout));
    if (!bitmap) {
        return false;
    }
    CGContextDrawImage(bitmap.get(), CGRectMake(0.0, 0.0, static_cast<CGFloat>(width), static_cast<CGFloat>(height)),
                       image.get());
    CGContextFlush(bitmap.get());
    bitmap.reset();
    out.width = static_cast<int>(width);
    out.height = static_cast<int>(height);
    out.words = std::move(words);
    return true;
}

} // namespace rive
