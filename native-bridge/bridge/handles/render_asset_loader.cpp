/*
 * Supplies CDN-referenced assets during an import from bytes stored beforehand. storeAssetBytes
 * fills the map under a full name and its last path part, and loadContents searches it by full CDN
 * key and then by uuid, so bytes named by a longer path can still match on the uuid alone.
 */
#include "handles/render_asset_loader.hpp"

#include "common/native_log.hpp"
#include "rive/simple_array.hpp"

namespace kelvara::bridge {

bool RenderAssetLoader::loadContents(rive::FileAsset& asset, rive::Span<const std::uint8_t> inBandBytes,
                                     rive::Factory* factory) {
    // Embedded contents are the runtime's to decode.
    if (!inBandBytes.empty())
        return false;
    const std::string uuid = asset.cdnUuidStr();
    if (uuid.empty())
        return false;
    const std::string key = cdnAssetKey(asset);
    auto found = bytesByKey.find(key);
    if (found == bytesByKey.end())
        found = bytesByKey.find(uuid);
    // Returning false reports the asset as not handled by this loader.
    if (found == bytesByKey.end() || found->second.empty())
        return false;
    rive::SimpleArray<std::uint8_t> contents(found->second.data(), found->second.size());
    const bool decoded = asset.decode(contents, factory);
    rive_native_log("RiveBridge: render asset %s decoded=%d bytes=%zu\n", key.c_str(), decoded ? 1 : 0,
                    found->second.size());
    return decoded;
}

std::string cdnAssetKey(const rive::FileAsset& asset) {
    const std::string uuid = asset.cdnUuidStr();
    if (uuid.empty())
        return std::string();
    // For example, base "cdn/a" and uuid "u1" give "cdn/a/u1", and base "cdn/a/" gives the same
    // key.
    std::string key = asset.cdnBaseUrl();
    if (!key.empty() && key.back() != '/')
        key += '/';
    return key + uuid;
}

void storeAssetBytes(AssetBytesByKey& bytesByKey, const std::string& name, std::vector<std::uint8_t> bytes) {
    if (name.empty() || bytes.empty())
        return;
    const SharedBytes shared(std::move(bytes));
    bytesByKey[name] = shared;
    const size_t slash = name.rfind('/');
    // "x/u1" is also stored as "u1", while "x/" has nothing after its slash and keeps only the
    // full name.
    if (slash != std::string::npos && slash + 1 < name.size())
        bytesByKey[name.substr(slash + 1)] = shared;
}

} // namespace kelvara::bridge
