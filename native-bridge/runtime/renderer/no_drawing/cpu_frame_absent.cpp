// Built where Cairo is absent: no frame can be drawn, but images still decode,
// since their sizes reach layout and reports, and they keep their pixels for
// a renderer that can use them.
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

std::unique_ptr<CpuFrame> CpuFrame::make(int width, int height) {
    (void)width;
    (void)height;
    return nullptr;
}

rcp<RenderImage> decodeCpuImage(Span<const uint8_t> encodedBytes) {
    DecodedImage decoded;
    if (!decodeImageBytes(encodedBytes, decoded)) {
        return nullptr;
    }
    return rcp<RenderImage>(new DecodedRenderImage(std::move(decoded)));
}

} // namespace rive
