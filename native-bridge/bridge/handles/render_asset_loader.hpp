#pragma once

#include "rive/assets/file_asset.hpp"
#include "rive/factory.hpp"
#include "rive/file_asset_loader.hpp"
#include "rive/span.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace kelvara::bridge {

// Bytes the host handed over, held once however many keys name them.
class SharedBytes {
public:
    SharedBytes() = default;
    SharedBytes(std::vector<std::uint8_t> bytes)
        : m_bytes(std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes))) {}
    SharedBytes(std::initializer_list<std::uint8_t> bytes) : SharedBytes(std::vector<std::uint8_t>(bytes)) {}

    const std::uint8_t* data() const { return m_bytes != nullptr ? m_bytes->data() : nullptr; }
    std::size_t size() const { return m_bytes != nullptr ? m_bytes->size() : 0; }
    bool empty() const { return size() == 0; }
    bool operator==(const SharedBytes& other) const {
        return size() == other.size() && (size() == 0 || std::equal(data(), data() + size(), other.data()));
    }

private:
    std::shared_ptr<const std::vector<std::uint8_t>> m_bytes;
};

using AssetBytesByKey = std::unordered_map<std::string, SharedBytes>;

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
// basename too (one copy for both), replacing earlier values. Empty names
// and bytes are skipped.
void storeAssetBytes(AssetBytesByKey& bytesByKey, const std::string& name, std::vector<std::uint8_t> bytes);

} // namespace kelvara::bridge
