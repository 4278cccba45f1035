/*
 * Derives an asset's names from its record and takes in its bytes. uniqueFilename() joins
 * uniqueName() with an extension chosen by asset type. The base decode() keeps the raw bytes in
 * m_contents; the image and font versions call it first, then pass those kept bytes to the
 * factory.
 */
#include "rive/assets/file_asset.hpp"

#include "rive/assets/image_asset.hpp"
#include "rive/factory.hpp"
#include "rive/generated/assets/blob_asset_base.hpp"
#include "rive/generated/assets/manifest_asset_base.hpp"
#include "rive/generated/assets/script_asset_base.hpp"
#include "rive/generated/assets/script_module_asset_base.hpp"
#include "rive/generated/assets/shader_asset_base.hpp"
#include "rive/assets/audio_asset.hpp"
#include "rive/assets/font_asset.hpp"

namespace rive {

namespace {
constexpr size_t kUuidSize = 16;
} // namespace

std::string FileAsset::cdnUuidStr() const {
    const std::vector<uint8_t>& uuid = cdnUuid();
    // An id of another length, such as an empty one, gives an empty string.
    if (uuid.size() != kUuidSize) {
        return std::string();
    }
    // Stored as a little-endian GUID: the first three groups are byte-swapped.
    static const int order[kUuidSize] = {3, 2, 1, 0, 5, 4, 7, 6, 9, 8, 15, 14, 13, 12, 11, 10};
    static const char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(36);
    for (size_t i = 0; i < kUuidSize; ++i) {
        // Dashes give the 8-4-4-4-12 form, 36 characters in all. Bytes 00 to 0f in storage order
        // come out as 03020100-0504-0706-0908-0f0e0d0c0b0a.
        if (i == 4 || i == 6 || i == 8 || i == 10) {
            text.push_back('-');
        }
        const uint8_t byte = uuid[order[i]];
        text.push_back(digits[byte >> 4]);
        text.push_back(digits[byte & 0xF]);
    }
    return text;
}

std::string FileAsset::fileExtension() const {
    if (is<ImageAsset>()) {
        return "png";
    }
    if (is<FontAsset>()) {
        return "ttf";
    }
    if (is<AudioAsset>()) {
        return "wav";
    }
    if (is<BlobAsset>()) {
        return "blob";
    }
    if (is<ManifestAsset>()) {
        return "man";
    }
    if (is<ScriptAsset>()) {
        return "lua";
    }
    if (is<ShaderAsset>()) {
        return "rstb";
    }
    if (is<ScriptModuleAsset>()) {
        return "wasm";
    }
    // For types not listed, uniqueFilename() ends in a bare dot.
    return std::string();
}

std::string FileAsset::uniqueName() const {
    const std::string& full = name();
    // Only the last extension is cut: "walk.cycle.png" with id 7 becomes "walk.cycle-7". The id
    // keeps assets with equal stems apart.
    const size_t dot = full.rfind('.');
    const std::string stem = dot == std::string::npos ? full : full.substr(0, dot);
    return stem + "-" + std::to_string(assetId());
}

std::string FileAsset::uniqueFilename() const { return uniqueName() + "." + fileExtension(); }

bool FileAsset::decode(SimpleArray<uint8_t>& bytes, Factory* factory) {
    (void)factory;
    // Takes the bytes out of the caller's array.
    m_contents = bytes.release();
    return !m_contents.empty();
}

bool ImageAsset::decode(SimpleArray<uint8_t>& bytes, Factory* factory) {
    FileAsset::decode(bytes, factory);
    // Without a factory or bytes the image becomes null, replacing an earlier one, and decode
    // fails although m_contents is kept.
    m_renderImage = factory != nullptr && !m_contents.empty()
                        ? factory->decodeImage(Span<const uint8_t>(m_contents.data(), m_contents.size()))
                        : nullptr;
    return m_renderImage != nullptr;
}

bool FontAsset::decode(SimpleArray<uint8_t>& bytes, Factory* factory) {
    FileAsset::decode(bytes, factory);
    // The font follows the same rule as the image above.
    m_font = factory != nullptr && !m_contents.empty()
                 ? factory->decodeFont(Span<const uint8_t>(m_contents.data(), m_contents.size()))
                 : nullptr;
    return m_font != nullptr;
}

} // namespace rive
