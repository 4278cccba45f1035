/*
 * Defines the audio asset type, adding nothing to its generated base.
 */
#pragma once

#include "rive/generated/assets/audio_asset_base.hpp"

namespace rive {

class AudioAsset : public AudioAssetBase {};

} // namespace rive
