// The two asset loaders: which key serves a CDN asset, how the host's
// name/bytes pairs become keys, and what the inspector loader records.
#include "in_process_jvm.hpp"
#include "handles/inspector_asset_loader.hpp"
#include "handles/render_asset_loader.hpp"
#include "jni/jni_support.hpp"

#include "rive/assets/font_asset.hpp"
#include "rive/assets/image_asset.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

using namespace kelvara::bridge;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Gives the sixteen bytes 0xa0 to 0xaf. They never vary, so every asset built with them has the
// same uuid string, and a key computed from one asset also finds the bytes of another.
std::vector<std::uint8_t> uuidBytes() {
    std::vector<std::uint8_t> uuid;
    for (std::uint8_t i = 0; i < 16; ++i)
        uuid.push_back(static_cast<std::uint8_t>(0xa0 + i));
    return uuid;
}

// A font asset keeps the bytes it decodes, so what was served can be read back.
struct CdnFont {
    // With withUuid false the uuid is never set, which gives the case where no key can be formed,
    // whatever the base URL is.
    explicit CdnFont(const std::string& baseUrl, bool withUuid = true) {
        asset.cdnBaseUrl(baseUrl);
        if (withUuid)
            asset.cdnUuid(uuidBytes());
    }
    std::string uuid() const { return asset.cdnUuidStr(); }
    // Copies the asset's contents. An empty result means the loader handed the asset nothing.
    Bytes served() const { return Bytes(asset.contents().begin(), asset.contents().end()); }
    rive::FontAsset asset;
};

class CountingFactory : public rive::Factory {
public:
    // The span doesn't own its bytes, so they are copied to be compared after the load. The null
    // image makes every decode fail, while the recorded entry still proves that the decode was
    // reached.
    rive::rcp<rive::RenderImage> decodeImage(rive::Span<const std::uint8_t> bytes) override {
        decoded.emplace_back(bytes.begin(), bytes.end());
        return nullptr;
    }
    std::vector<Bytes> decoded;
};

// An empty inBand stands for an asset whose bytes are not embedded in the file, the case in which
// the loader looks in its own map.
bool load(RenderAssetLoader& loader, rive::FileAsset& asset, const Bytes& inBand = {},
          rive::Factory* factory = nullptr) {
    return loader.loadContents(asset, rive::Span<const std::uint8_t>(inBand.data(), inBand.size()), factory);
}

} // namespace

TEST(CdnAssetKey, JoinsBaseAndUuidWithOneSlash) {
    CdnFont plain("https://cdn.example/uuid");
    CdnFont trailing("https://cdn.example/uuid/");
    CdnFont bare("");
    CdnFont noUuid("https://cdn.example/uuid", false);
    EXPECT_EQ(cdnAssetKey(plain.asset), "https://cdn.example/uuid/" + plain.uuid());
    EXPECT_EQ(cdnAssetKey(trailing.asset), "https://cdn.example/uuid/" + trailing.uuid());
    // An empty base adds no slash, so the key is the uuid alone.
    EXPECT_EQ(cdnAssetKey(bare.asset), bare.uuid());
    // Without a uuid the base URL can't tell assets apart, so the key is empty rather than the
    // bare base.
    EXPECT_EQ(cdnAssetKey(noUuid.asset), "");
}

TEST(RenderAssetLoader, ServesTheCdnKeyBeforeTheBareUuid) {
    struct Case {
        const char* base;
        std::string key; // "" stands for the asset's bare uuid
    };
    const std::string uuid = CdnFont("").uuid();
    const std::vector<Case> cases = {
        {"https://cdn.example/uuid", "https://cdn.example/uuid/" + uuid},
        {"https://cdn.example/uuid/", "https://cdn.example/uuid/" + uuid},
        {"", ""},
        {"https://cdn.example/uuid", ""},
    };
    for (const Case& c : cases) {
        CdnFont font(c.base);
        AssetBytesByKey bytes;
        // In the last case the base is set but the bytes are stored under the bare uuid only, so
        // serving them proves the fallback from the full key.
        bytes[c.key.empty() ? uuid : c.key] = {1, 2, 3};
        RenderAssetLoader loader(bytes);
        // Three bytes are no font: the loader answers with the failed decode.
        EXPECT_FALSE(load(loader, font.asset)) << c.base << " / " << c.key;
        EXPECT_EQ(font.served(), (Bytes{1, 2, 3})) << c.base << " / " << c.key;
    }

    // Both present: the full key wins.
    CdnFont font("https://cdn.example/uuid");
    RenderAssetLoader loader(AssetBytesByKey{{uuid, {9}}, {cdnAssetKey(font.asset), {7, 7}}});
    EXPECT_FALSE(load(loader, font.asset));
    EXPECT_EQ(font.served(), (Bytes{7, 7}));
}

TEST(RenderAssetLoader, LeavesEmbeddedUnknownAndUuidlessAssetsAlone) {
    const std::string uuid = CdnFont("").uuid();
    // The first entry matches the uuid of the embedded font below, so its bytes would be served if
    // in-band bytes didn't take precedence. The second has a base that no asset here uses.
    RenderAssetLoader loader(AssetBytesByKey{{uuid, {1}}, {"https://other/" + uuid, {2}}});

    CdnFont embedded("");
    EXPECT_FALSE(load(loader, embedded.asset, Bytes{5, 5}));
    EXPECT_TRUE(embedded.served().empty());

    CdnFont noUuid("", false);
    EXPECT_FALSE(load(loader, noUuid.asset));

    RenderAssetLoader empty(AssetBytesByKey{});
    CdnFont absent("https://cdn.example/uuid");
    EXPECT_FALSE(load(empty, absent.asset));
    EXPECT_TRUE(absent.served().empty());
}

TEST(RenderAssetLoader, ReturnsTheDecodeResultAndLogsTheKey) {
    rive::ImageAsset image;
    image.cdnBaseUrl("https://cdn.example/uuid");
    image.cdnUuid(uuidBytes());
    const std::string key = cdnAssetKey(image);
    // The bytes are stored under the bare uuid, yet the expected log line names the full key: the
    // log tells which asset was loaded, not which map entry served it.
    RenderAssetLoader loader(AssetBytesByKey{{image.cdnUuidStr(), {1, 2, 3, 4}}});
    CountingFactory factory;

    setenv("KELVARA_NATIVE_LOG", "1", 1);
    testing::internal::CaptureStderr();
    // The factory makes no image, so the decode fails.
    const bool loaded = load(loader, image, {}, &factory);
    const std::string log = testing::internal::GetCapturedStderr();
    // Cleared before the checks, because a failing ASSERT returns at once and would leave logging
    // on for later tests.
    unsetenv("KELVARA_NATIVE_LOG");

    EXPECT_FALSE(loaded);
    ASSERT_EQ(factory.decoded.size(), 1u);
    EXPECT_EQ(factory.decoded[0], (Bytes{1, 2, 3, 4}));
    EXPECT_EQ(log, "RiveBridge: render asset " + key + " decoded=0 bytes=4\n");
}

// "a/b.png" is stored under itself and "b.png". "dir/" has nothing after its slash, so it adds no
// second key. "d/x.png" comes after "x.png" and replaces its {4} with {5}. An empty name or empty
// bytes store nothing.
TEST(StoreAssetBytes, KeepsNamesAndBasenamesLastWriterWins) {
    AssetBytesByKey keys;
    storeAssetBytes(keys, "a/b.png", {1});
    storeAssetBytes(keys, "c.png", {2});
    storeAssetBytes(keys, "dir/", {3});
    storeAssetBytes(keys, "x.png", {4});
    storeAssetBytes(keys, "d/x.png", {5});
    storeAssetBytes(keys, "", {6});
    storeAssetBytes(keys, "empty.png", {});
    const AssetBytesByKey expected = {
        {"a/b.png", {1}}, {"b.png", {1}}, {"c.png", {2}}, {"dir/", {3}}, {"x.png", {5}}, {"d/x.png", {5}},
    };
    EXPECT_EQ(keys, expected);
    // The bytes a name and its basename stand for are held once.
    EXPECT_EQ(keys["a/b.png"].data(), keys["b.png"].data());
    EXPECT_EQ(keys["d/x.png"].data(), keys["x.png"].data());
}

namespace {

// A nullptr entry is skipped and keeps the null that NewObjectArray put in each slot. The array
// holds its strings, so each local reference can be dropped inside the loop, which keeps their
// number from growing with the input.
jobjectArray javaStrings(JNIEnv* env, const std::vector<const char*>& values) {
    jclass stringClass = env->FindClass("java/lang/String");
    jobjectArray array = env->NewObjectArray(static_cast<jsize>(values.size()), stringClass, nullptr);
    for (size_t i = 0; i < values.size(); ++i) {
        if (values[i] == nullptr)
            continue;
        jstring value = env->NewStringUTF(values[i]);
        env->SetObjectArrayElement(array, static_cast<jsize>(i), value);
        env->DeleteLocalRef(value);
    }
    return array;
}

// Byte arrays of the given sizes, each filled with its size; -1 is a null element.
jobjectArray javaByteArrays(JNIEnv* env, const std::vector<int>& sizes) {
    jclass byteArrayClass = env->FindClass("[B");
    jobjectArray array = env->NewObjectArray(static_cast<jsize>(sizes.size()), byteArrayClass, nullptr);
    for (size_t i = 0; i < sizes.size(); ++i) {
        if (sizes[i] < 0)
            continue;
        // Size 0 makes a real but empty array, distinct from the null element that -1 leaves.
        jbyteArray bytes = env->NewByteArray(sizes[i]);
        const std::vector<jbyte> fill(static_cast<size_t>(sizes[i]), static_cast<jbyte>(sizes[i]));
        env->SetByteArrayRegion(bytes, 0, sizes[i], fill.data());
        env->SetObjectArrayElement(array, static_cast<jsize>(i), bytes);
        env->DeleteLocalRef(bytes);
    }
    return array;
}

} // namespace

// Of seven names and six arrays, six pairs are looked at, so "beyond.png" is dropped. The third
// has a null name, the fourth null bytes, the fifth an empty name and the sixth no bytes. The two
// that remain give three keys, since "a/b.png" also adds "b.png".
TEST(AssetBytesFromJava, PairsTheShorterLengthAndSkipsNullsAndEmpties) {
    JNIEnv* env = inProcessJvm();
    ASSERT_NE(env, nullptr) << "no in-process JVM";

    const AssetBytesByKey pairs = assetBytesFromJava(
        env, javaStrings(env, {"a/b.png", "c.png", nullptr, "d.png", "", "f.png", "beyond.png"}),
        javaByteArrays(env, {2, 3, 4, -1, 5, 0}));
    const AssetBytesByKey expected = {{"a/b.png", {2, 2}}, {"b.png", {2, 2}}, {"c.png", {3, 3, 3}}};
    EXPECT_EQ(pairs, expected);

    EXPECT_TRUE(assetBytesFromJava(env, nullptr, javaByteArrays(env, {1})).empty());
    EXPECT_TRUE(assetBytesFromJava(env, javaStrings(env, {"a.png"}), nullptr).empty());
    // A null array must yield an empty map without leaving a Java exception pending, which would
    // upset later JNI calls on this thread.
    EXPECT_FALSE(env->ExceptionCheck());
}

TEST(InspectorAssetLoader, RecordsInBandBytesAndLeavesDecodingToTheRuntime) {
    InspectorAssetLoader loader;
    rive::ImageAsset embedded;
    rive::ImageAsset referenced;
    const Bytes first = {1, 2};
    const Bytes second = {3, 4, 5};
    EXPECT_FALSE(loader.loadContents(embedded, rive::Span<const std::uint8_t>(first.data(), first.size()), nullptr));
    EXPECT_FALSE(loader.loadContents(referenced, rive::Span<const std::uint8_t>(), nullptr));
    EXPECT_FALSE(
        loader.loadContents(embedded, rive::Span<const std::uint8_t>(second.data(), second.size()), nullptr));
    // Entries are keyed by the asset's address. The load with an empty span adds none, and the
    // second load of the same asset replaces {1, 2} with {3, 4, 5}, so one entry remains after
    // three calls.
    ASSERT_EQ(loader.bytesByAsset.size(), 1u);
    EXPECT_EQ(loader.bytesByAsset.at(&embedded), second);
}
