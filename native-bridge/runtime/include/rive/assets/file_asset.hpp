#pragma once

#include "rive/generated/assets/file_asset_base.hpp"
#include "rive/simple_array.hpp"
#include "rive/span.hpp"

#include <string>
#include <vector>

namespace rive {

class Factory;

// An asset of the file (image, font, audio, blob, manifest). Its contents come
// from the host's FileAssetLoader or from the in-band bytes of the file.
class FileAsset : public FileAssetBase {
public:
    // The uuid bytes as text (8-4-4-4-12 lowercase hex), or "" without a uuid.
    std::string cdnUuidStr() const;
    // Extension a host uses for the asset's file ("png", "ttf", "wav", ...).
    std::string fileExtension() const;
    // name without its last extension, "-", assetId, ".", fileExtension().
    std::string uniqueFilename() const;
    std::string uniqueName() const;

    // Takes the asset's encoded contents; true when they were usable.
    virtual bool decode(SimpleArray<uint8_t>& bytes, Factory* factory);

    // The encoded contents kept by decode (empty when none were given).
    Span<const uint8_t> contents() const { return m_contents; }

protected:
    std::vector<uint8_t> m_contents;
};

} // namespace rive
