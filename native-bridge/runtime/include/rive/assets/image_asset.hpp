#pragma once

#include "rive/factory.hpp"
#include "rive/generated/assets/image_asset_base.hpp"

namespace rive {

class ImageAsset : public ImageAssetBase {
public:
    bool decode(SimpleArray<uint8_t>& bytes, Factory* factory) override;
    // The factory's image for the contents, or null (e.g. a headless import).
    RenderImage* renderImage() const { return m_renderImage.get(); }

private:
    rcp<RenderImage> m_renderImage;
};

} // namespace rive
