// Built without Cairo: there is no CPU renderer, so no CPU frames. Images
// still decode, since their sizes reach layout and reports, and they keep
// their pixels.
#include "rive/assets/image_decoder.hpp"
#include "rive/renderer/cpu_frame.hpp"

#include <utility>

namespace rive {

namespace {
class DecodedRenderImage : public RenderImage {
public:
    explicit DecodedRenderImage(DecodedImage image) : m_image(std::move(image)) {
        m_width = m_image.width;
        m_height = m_image.height;
    }

private:
    DecodedImage m_image;
};
} // namespace

std::unique_ptr<CpuFrame> CpuFrame::make(int, int, Threads) { return nullptr; }

rcp<RenderImage> decodeCpuImage(Span<const uint8_t> encodedBytes) {
    DecodedImage decoded;
    if (!decodeImageBytes(encodedBytes, decoded)) {
        return nullptr;
    }
    return rcp<RenderImage>(new DecodedRenderImage(std::move(decoded)));
}

} // namespace rive
