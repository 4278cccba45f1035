#include "handles/render_asset_loader.hpp"

#include "jni/jni_support.hpp"
#include "rive/simple_array.hpp"

#include <algorithm>

namespace kelvara::bridge {

namespace {

std::vector<std::uint8_t> javaBytes(JNIEnv* env, jbyteArray array) {
    const jsize length = env->GetArrayLength(array);
    std::vector<std::uint8_t> bytes(static_cast<size_t>(std::max<jsize>(length, 0)));
    if (!bytes.empty())
        env->GetByteArrayRegion(array, 0, length, reinterpret_cast<jbyte*>(bytes.data()));
    return bytes;
}

} // namespace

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
    if (slash != std::string::npos && slash + 1 < name.size())
        bytesByKey[name.substr(slash + 1)] = shared;
}

AssetBytesByKey assetBytesFromJava(JNIEnv* env, jobjectArray names, jobjectArray bytes) {
    AssetBytesByKey bytesByKey;
    if (names == nullptr || bytes == nullptr)
        return bytesByKey;
    const jsize count = std::min(env->GetArrayLength(names), env->GetArrayLength(bytes));
    for (jsize i = 0; i < count; ++i) {
        auto name = static_cast<jstring>(env->GetObjectArrayElement(names, i));
        auto data = static_cast<jbyteArray>(env->GetObjectArrayElement(bytes, i));
        if (name != nullptr && data != nullptr)
            storeAssetBytes(bytesByKey, toStdString(env, name), javaBytes(env, data));
        if (name != nullptr)
            env->DeleteLocalRef(name);
        if (data != nullptr)
            env->DeleteLocalRef(data);
    }
    return bytesByKey;
}

} // namespace kelvara::bridge
