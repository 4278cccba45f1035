// File assets and the loader protocol.
#include "import_helpers.hpp"
#include "riv_writer.hpp"

#include "rive/rive.hpp"

#include <gtest/gtest.h>

namespace {

using kelvara::test::importBytes;
using kelvara::test::RivWriter;

// The asset pointer is borrowed and is meant for comparing with the file's own list while the file
// is alive. The bytes are copied because a span only views memory that need not outlive the call.
struct Offer {
    const rive::FileAsset* asset;
    std::vector<uint8_t> inBand;
};

// Records every offer; claims the assets whose name is in `claim`.
class RecordingLoader : public rive::FileAssetLoader {
public:
    explicit RecordingLoader(std::string claim = "") : m_claim(std::move(claim)) {}
    // The return value tells the import whether the loader takes charge of the asset. The offer is
    // recorded before that is decided, so declined assets show up in the list as well.
    bool loadContents(rive::FileAsset& asset, rive::Span<const uint8_t> inBandBytes,
                      rive::Factory* factory) override {
        EXPECT_NE(factory, nullptr);
        offers.push_back({&asset, std::vector<uint8_t>(inBandBytes.begin(), inBandBytes.end())});
        return asset.name() == m_claim;
    }
    std::vector<Offer> offers;

private:
    std::string m_claim;
};

const std::vector<uint8_t> kUuid = {0x16, 0x18, 0xcb, 0xed, 0x05, 0x84, 0x83, 0x49,
                                    0xd2, 0xac, 0xf4, 0x5d, 0xd8, 0x48, 0xdb, 0x16};

// Each FileAssetContents belongs to the asset written just before it. The font has none, which
// makes it the case without in-band bytes. It also repeats the image's assetId on purpose, so that
// the import has a clash to resolve.
std::vector<uint8_t> assetFile() {
    RivWriter writer;
    writer.object("ManifestAsset").object("FileAssetContents").propBytes("bytes", {0, 1});
    writer.object("Backboard");
    writer.object("ImageAsset").prop("name", "one.png").prop("assetId", 45008.0).propBytes("cdnUuid", kUuid);
    writer.object("FileAssetContents").propBytes("bytes", {1, 2, 3});
    writer.object("FontAsset").prop("name", "f.ttf").prop("assetId", 45008.0).prop("cdnBaseUrl", "https://cdn.example");
    writer.object("AudioAsset").prop("name", "a.wav").prop("assetId", 3.0);
    writer.object("FileAssetContents").propBytes("bytes", {9});
    writer.object("Artboard").prop("name", "A");
    return writer.bytes();
}

TEST(FileAssets, EveryAssetIsOfferedOnceInFileOrder) {
    auto loader = rive::make_rcp<RecordingLoader>("a.wav");
    rive::rcp<rive::File> file = importBytes(assetFile(), nullptr, loader);
    ASSERT_TRUE(file);
    // Four offers for three indexed assets: the manifest is offered too, so offer i + 1 matches
    // asset i below.
    ASSERT_EQ(loader->offers.size(), 4u);
    EXPECT_EQ(loader->offers[0].inBand, (std::vector<uint8_t>{0, 1})) << "the manifest comes first";
    const std::vector<rive::FileAsset*>& assets = file->assets();
    ASSERT_EQ(assets.size(), 3u) << "manifests are not indexed assets";
    EXPECT_EQ(loader->offers[1].asset, assets[0]);
    EXPECT_EQ(loader->offers[1].inBand, (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(loader->offers[2].asset, assets[1]);
    // An asset without in-band bytes is still offered, with an empty span, which gives a loader
    // the chance to fetch it from elsewhere.
    EXPECT_TRUE(loader->offers[2].inBand.empty());
    EXPECT_EQ(loader->offers[3].asset, assets[2]);
    EXPECT_EQ(loader->offers[3].inBand, (std::vector<uint8_t>{9}));

    // Declined with in-band bytes: the runtime keeps them. Claimed: it does not.
    EXPECT_EQ(assets[0]->contents().size(), 3u);
    // The two empty results have different causes: the font had no bytes in the file, while the
    // audio's single byte was dropped because the loader claimed it by name.
    EXPECT_TRUE(assets[1]->contents().empty());
    EXPECT_TRUE(assets[2]->contents().empty());
}

TEST(FileAssets, KeepInBandBytesWithoutALoader) {
    rive::rcp<rive::File> file = importBytes(assetFile());
    ASSERT_TRUE(file);
    EXPECT_EQ(file->assets()[0]->contents().size(), 3u);
    // The same audio asset is left empty when a loader claims it; with no loader to claim it, its
    // byte stays.
    EXPECT_EQ(file->assets()[2]->contents().size(), 1u);
}

TEST(FileAssets, NamesIdsAndCdnReferences) {
    rive::rcp<rive::File> file = importBytes(assetFile());
    ASSERT_TRUE(file);
    const std::vector<rive::FileAsset*>& assets = file->assets();
    ASSERT_EQ(assets.size(), 3u);
    EXPECT_TRUE(assets[0]->is<rive::ImageAsset>());
    EXPECT_TRUE(assets[1]->is<rive::FontAsset>());
    EXPECT_TRUE(assets[2]->is<rive::AudioAsset>());
    // The bytes within each dash-separated group print in reverse: the first four, 16 18 cb ed,
    // become edcb1816, and the last six are turned round in the same way.
    EXPECT_EQ(assets[0]->cdnUuidStr(), "edcb1816-8405-4983-acd2-16db48d85df4");
    // The image sets no cdnBaseUrl, so this is the default; the font below sets its own and gets
    // that back.
    EXPECT_EQ(assets[0]->cdnBaseUrl(), "https://public.rive.app/cdn/uuid");
    // The id goes between the name's stem and its extension, which keeps assets with equal names
    // apart.
    EXPECT_EQ(assets[0]->uniqueFilename(), "one-45008.png");
    // A repeated editor id moves past the largest one seen.
    EXPECT_EQ(assets[1]->assetId(), 45009u);
    EXPECT_EQ(assets[1]->uniqueFilename(), "f-45009.ttf");
    EXPECT_EQ(assets[1]->cdnUuidStr(), "");
    EXPECT_EQ(assets[1]->cdnBaseUrl(), "https://cdn.example");
    // The audio's id 3 is below the largest one seen but not a repeat, so it is left as it is.
    EXPECT_EQ(assets[2]->uniqueFilename(), "a-3.wav");
}

} // namespace
