#pragma once

#include "rive/assets/file_asset.hpp"
#include "rive/factory.hpp"
#include "rive/file_asset_loader.hpp"
#include "rive/span.hpp"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace kelvara::bridge {

// Keeps a copy of the in-band bytes of every embedded asset for the asset
// queries, and leaves decoding to the runtime.
class InspectorAssetLoader : public rive::FileAssetLoader {
public:
    bool loadContents(rive::FileAsset& asset, rive::Span<const std::uint8_t> inBandBytes,
                      rive::Factory* factory) override;

    std::unordered_map<const rive::FileAsset*, std::vector<std::uint8_t>> bytesByAsset;
};

} // namespace kelvara::bridge
