#include "handles/inspector_asset_loader.hpp"

namespace kelvara::bridge {

bool InspectorAssetLoader::loadContents(rive::FileAsset& asset, rive::Span<const std::uint8_t> inBandBytes,
                                        rive::Factory*) {
    if (!inBandBytes.empty())
        bytesByAsset[&asset].assign(inBandBytes.begin(), inBandBytes.end());
    // The runtime still decodes the in-band bytes itself.
    return false;
}

} // namespace kelvara::bridge
