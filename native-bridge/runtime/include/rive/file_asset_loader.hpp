#pragma once

#include "rive/refcnt.hpp"
#include "rive/span.hpp"

#include <cstdint>

namespace rive {

class Factory;
class FileAsset;

// Host hook offered every asset of a file once during import, in file order.
class FileAssetLoader : public RefCnt<FileAssetLoader> {
public:
    virtual ~FileAssetLoader() = default;

    // true: the loader has taken care of the asset's contents. false: the
    // runtime uses the in-band bytes itself when there are any.
    virtual bool loadContents(FileAsset& asset, Span<const uint8_t> inBandBytes,
                              Factory* factory) = 0;
};

} // namespace rive
