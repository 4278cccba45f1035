/*
 * Decodes nothing: images come back null, whatever bytes are passed.
 */
#include "rive/no_op_factory.hpp"

namespace rive {

rcp<RenderImage> NoOpFactory::decodeImage(Span<const uint8_t> encodedBytes) {
    (void)encodedBytes;
    return nullptr;
}

} // namespace rive
