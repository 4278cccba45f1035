#pragma once

#include "rive/generated/assets/font_asset_base.hpp"

namespace rive {

class FontAsset : public FontAssetBase {};

} // namespace rive
