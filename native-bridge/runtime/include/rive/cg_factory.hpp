#pragma once

#include "rive/factory.hpp"

namespace rive {

// The factory of the CoreGraphics renderer (macOS): images decode through
// ImageIO into CGImages that CGRenderer draws. Fonts are the text module's,
// as with every factory.
class CGFactory : public Factory {
public:
    rcp<RenderImage> decodeImage(Span<const uint8_t> encodedBytes) override;
};

} // namespace rive
