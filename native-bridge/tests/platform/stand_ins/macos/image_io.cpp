// ImageIO's image sources, decoding with this machine's decoders (the Linux
// build's). Built as a library of its own that nothing links: the macOS
// sources look these functions up at run time, as they look up ImageIO.
#include "core_graphics_stand_in_control.hpp"
#include "stand_in_objects.hpp"
#include "rive/assets/image_decoder.hpp"

#include <ImageIO/ImageIO.h>

#include <vector>

struct CGImageSource : StandInObject {
    CFDataRef data = nullptr;
    // CFRelease aborts on null, so a source must have its data set before it can be released.
    ~CGImageSource() override { CFRelease(data); }
};

namespace {

// The info pointer is the vector that owns the pixels, so deleting it frees the memory the
// provider's data pointer refers to.
void releasePixels(void* info, const void*, size_t) { delete static_cast<std::vector<uint32_t>*>(info); }

} // namespace

CGImageSourceRef CGImageSourceCreateWithData(CFDataRef data, CFDictionaryRef) {
    if (data == nullptr)
        return nullptr;
    auto* source = new CGImageSource();
    // The encoded bytes are kept by reference and decoded only when an image is asked for.
    source->data = retained(data);
    return source;
}

CGImageRef CGImageSourceCreateImageAtIndex(CGImageSourceRef isrc, size_t index, CFDictionaryRef) {
    // Only the first image of a source is offered.
    if (isrc == nullptr || index != 0)
        return nullptr;
    const std::vector<UInt8>& bytes = isrc->data->bytes;
    rive::DecodedImage decoded;
    // Bytes that cannot be decoded give null before anything has been allocated.
    if (!rive::decodeImageBytes(rive::Span<const uint8_t>(bytes.data(), bytes.size()), decoded))
        return nullptr;
    // Premultiplied, alpha first, as the stand-in's images hold pixels.
    auto* words = new std::vector<uint32_t>(static_cast<size_t>(decoded.width) * decoded.height);
    for (size_t i = 0; i < words->size(); ++i) {
        const uint8_t* p = decoded.rgba.data() + i * 4;
        const uint32_t a = p[3];
        const auto premultiplied = [a](uint32_t c) {
            // Divides c * a by 255 with rounding, using shifts only. For c = 200 and a = 128, t is
            // 25728, adding t >> 8 (100) gives 25828, and the shift yields 100.
            const uint32_t t = c * a + 128;
            return (t + (t >> 8)) >> 8;
        };
        (*words)[i] = (a << 24) | (premultiplied(p[0]) << 16) | (premultiplied(p[1]) << 8) | premultiplied(p[2]);
    }
    // The provider now owns words, so the pixels are freed through releasePixels even if the image
    // cannot be made.
    CGDataProviderRef provider = CGDataProviderCreateWithData(words, words->data(), words->size() * 4, releasePixels);
    CGColorSpaceRef space = CGColorSpaceCreateDeviceRGB();
    const CGBitmapInfo layout = static_cast<CGBitmapInfo>(kCGImageAlphaPremultipliedFirst) |
                                static_cast<CGBitmapInfo>(kCGBitmapByteOrder32Little);
    const size_t width = static_cast<size_t>(decoded.width);
    // If colour space creation is set to fail, space is null here and the image comes back null.
    CGImageRef image = CGImageCreate(width, static_cast<size_t>(decoded.height), 8, 32, width * 4, space, layout,
                                     provider, nullptr, true, kCGRenderingIntentDefault);
    CGColorSpaceRelease(space);
    // A finished image holds its own reference to the provider; without one, this release frees
    // the pixels.
    CGDataProviderRelease(provider);
    if (image != nullptr)
        core_graphics_stand_in::countImageFromImageSource();
    return image;
}
