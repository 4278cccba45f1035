#include "rive/assets/image_decoder.hpp"

namespace rive {

namespace {
// Pixels the current import may still decode; null outside an import.
thread_local long long* tlsPixelBudget = nullptr;
} // namespace

ImageDecodeBudget::ImageDecodeBudget(long long pixels) : m_remaining(pixels), m_outer(tlsPixelBudget) {
    tlsPixelBudget = &m_remaining;
}

ImageDecodeBudget::~ImageDecodeBudget() { tlsPixelBudget = m_outer; }

bool takeImageDecodePixels(long long pixels) {
    if (tlsPixelBudget != nullptr) {
        if (pixels > *tlsPixelBudget) {
            return false;
        }
        *tlsPixelBudget -= pixels;
    }
    return true;
}

} // namespace rive
