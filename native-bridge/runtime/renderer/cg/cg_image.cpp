/*
 * Turns decoded pixels into a CGImage without copying them, and serves the same pixels to the mesh
 * rasteriser at reduced sizes. make moves the words to the heap and ties their life to the data
 * provider, which the image keeps alive. pixelsForScale builds halved copies on first need and
 * keeps them for later calls.
 */
#include "renderer/cg/cg_image.hpp"

#include "renderer/cairo/argb_halve.hpp"

#include <algorithm>

namespace rive {

namespace {
void releaseWords(void* info, const void*, size_t) { delete static_cast<std::vector<uint32_t>*>(info); }

// Each pixel the average of a 2x2 block (the last row or column repeats for
// odd sizes), as the Cairo renderer's copies.
PremultipliedImage halve(const ArgbPixels& source) {
    PremultipliedImage out;
    // Rounded up, so a width of 5 gives 3 and a width of 1 stays 1.
    out.width = (source.width + 1) / 2;
    out.height = (source.height + 1) / 2;
    out.words.resize(static_cast<size_t>(out.width) * out.height);
    halveArgb(source, ArgbPixels{out.words.data(), out.width, out.height, out.width});
    return out;
}
} // namespace

CGRenderImage::CGRenderImage(CFRef<CGImageRef> image, uint32_t* words, int width, int height)
    : m_image(std::move(image)), m_words(words) {
    m_width = width;
    m_height = height;
}

rcp<RenderImage> CGRenderImage::make(PremultipliedImage decoded) {
    if (decoded.width <= 0 || decoded.height <= 0 ||
        decoded.words.size() != static_cast<size_t>(decoded.width) * decoded.height) {
        return nullptr;
    }
    auto* words = new std::vector<uint32_t>(std::move(decoded.words));
    CFRef<CGDataProviderRef> provider(
        CGDataProviderCreateWithData(words, words->data(), words->size() * 4, releaseWords));
    if (!provider) {
        // Without a provider nothing will call releaseWords, so the vector is freed here. Past
        // this point the provider owns it, and the later failure paths must not delete it.
        delete words;
        return nullptr;
    }
    CFRef<CGColorSpaceRef> space(CGColorSpaceCreateDeviceRGB());
    if (!space) {
        return nullptr;
    }
    // Alpha first in a little-endian 32-bit word matches the 0xAARRGGBB layout of ArgbPixels.
    const CGBitmapInfo layout = static_cast<CGBitmapInfo>(kCGImageAlphaPremultipliedFirst) |
                                static_cast<CGBitmapInfo>(kCGBitmapByteOrder32Little);
    const size_t width = static_cast<size_t>(decoded.width);
    CFRef<CGImageRef> image(CGImageCreate(width, static_cast<size_t>(decoded.height), 8, 32, width * 4, space.get(),
                                          layout, provider.get(), nullptr, true, kCGRenderingIntentDefault));
    if (!image) {
        return nullptr;
    }
    return rcp<RenderImage>(new CGRenderImage(std::move(image), words->data(), decoded.width, decoded.height));
}

ArgbPixels CGRenderImage::pixelsForScale(float scale) const {
    // The copies are made inside a const method, so the lock keeps two callers from growing
    // m_levels at once.
    std::lock_guard<std::mutex> lock(m_levelsLock);
    ArgbPixels chosen{m_words, m_width, m_height, m_width};
    size_t level = 0;
    // Halve while the next level would still cover the drawn size.
    float remaining = scale;
    // A scale of 0.2 goes to 0.4 and then 0.8, giving the quarter-size copy. A scale of 0.5 or
    // more, zero, or negative gives the full image.
    while (remaining < 0.5f && remaining > 0.0f) {
        if (level >= m_levels.size()) {
            if (chosen.width < 2 || chosen.height < 2) {
                break;
            }
            m_levels.push_back(halve(chosen));
        }
        PremultipliedImage& next = m_levels[level];
        chosen = ArgbPixels{next.words.data(), next.width, next.height, next.width};
        ++level;
        remaining *= 2.0f;
    }
    return chosen;
}

} // namespace rive
