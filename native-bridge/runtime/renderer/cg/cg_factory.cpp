/*
 * Decodes encoded image bytes into premultiplied pixels and wraps them in a CGRenderImage; failure
 * of either step gives null.
 */
#include "rive/cg_factory.hpp"

#include "renderer/cg/cg_image.hpp"
#include "renderer/cg/image_source_decoder.hpp"

namespace rive {

rcp<RenderImage> CGFactory::decodeImage(Span<const uint8_t> encodedBytes) {
    PremultipliedImage decoded;
    if (!decodeImageSource(encodedBytes, decoded)) {
        return nullptr;
    }
    return CGRenderImage::make(std::move(decoded));
}

} // namespace rive
