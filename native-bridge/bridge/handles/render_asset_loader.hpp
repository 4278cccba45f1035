#pragma once

#include "rive/assets/file_asset.hpp"
#include "rive/factory.hpp"
#include "rive/file_asset_loader.hpp"
#include "rive/span.hpp"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace kelvara::bridge {

using AssetBytesByKey = std::unordered_map<std::string, std::vector<std::uint8_t>>;

// Serves assets that a file references through the CDN from bytes the host
// handed over, looked up by the asset's CDN key, else by its bare uuid.
class RenderAssetLoader : public rive::FileAssetLoader {
public:
    explicit RenderAssetLoader(AssetBytesByKey bytes) : bytesByKey(std::move(bytes)) {}

    bool loadContents(rive::FileAsset& asset, rive::Span<const std::uint8_t> inBandBytes,
                      rive::Factory* factory) override;

    AssetBytesByKey bytesByKey;
};

// The asset's CDN base URL, a "/" unless the base is empty or already ends in
// one, and its uuid; empty when the asset has no uuid.
std::string cdnAssetKey(const rive::FileAsset& asset);

// Stores bytes under name and, when the name has a directory part, under its
// basename too, replacing earlier values. Empty names and bytes are skipped.
void storeAssetBytes(AssetBytesByKey& bytesByKey, const std::string& name, const std::vector<std::uint8_t>& bytes);

} // namespace kelvara::bridge
