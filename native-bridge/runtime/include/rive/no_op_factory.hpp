#pragma once

#include "rive/factory.hpp"

namespace rive {

// Factory for headless imports: makes no render objects at all.
class NoOpFactory : public Factory {
public:
    rcp<RenderImage> decodeImage(Span<const uint8_t> encodedBytes) override;
};

} // namespace rive
