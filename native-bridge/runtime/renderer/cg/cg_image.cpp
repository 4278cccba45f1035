#include "renderer/cg/cg_image.hpp"

#include <algorithm>

namespace rive {

namespace {
void releaseWords(void* info, const void*, size_t) { delete static_cast<std::vector<uint32_t>*>(info); }

// Each pixel the average of a 2x2 block (the last row or column repeats for
// odd sizes), as the Cairo renderer's copies.
PremultipliedImage halve(const ArgbPixels& source) {
    PremultipliedImage out;
    out.width = (source.width + 1) / 2;
    out.height = (source.height + 1) / 2;
    out.words.resize(static_cast<size_t>(out.width) * out.height);
    for (int y = 0; y < out.height; ++y) {
        const uint32_t* row0 = source.data + static_cast<size_t>(2 * y) * source.stride;
        const uint32_t* row1 = source.data + static_cast<size_t>(std::min(2 * y + 1, source.height - 1)) * source.stride;
        uint32_t* row = out.words.data() + static_cast<size_t>(y) * out.width;
        for (int x = 0; x < out.width; ++x) {
            const int x0 = 2 * x;
            const int x1 = std::min(2 * x + 1, source.width - 1);
            const uint32_t p[4] = {row0[x0], row0[x1], row1[x0], row1[x1]};
            uint32_t result = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                uint32_t sum = 2;
                for (uint32_t q : p) {
                    sum += (q >> shift) & 0xFF;
                }
                result |= (sum / 4) << shift;
            }
            row[x] = result;
        }
    }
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
        delete words;
        return nullptr;
    }
    CFRef<CGColorSpaceRef> space(CGColorSpaceCreateDeviceRGB());
    if (!space) {
        return nullptr;
    }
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
    std::lock_guard<std::mutex> lock(m_levelsLock);
    ArgbPixels chosen{m_words, m_width, m_height, m_width};
    size_t level = 0;
    // Halve while the next level would still cover the drawn size.
    float remaining = scale;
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
