#pragma once

// Stand-in for the runtime's CoreGraphics factory: images decode into the
// project's CPU images, which the stand-in CGRenderer draws.

#include "rive/factory.hpp"

namespace rive {

class CGFactory : public Factory {
public:
    rcp<RenderImage> decodeImage(Span<const uint8_t> encodedBytes) override;
};

} // namespace rive
