#include "handles/file_loading.hpp"

#include "jni/jni_support.hpp"
#include "handles/whole_file_read.hpp"

#include "rive/file.hpp"
#include "rive/no_op_factory.hpp"

#include <memory>
#include <optional>
#include <utility>

namespace kelvara::bridge {

namespace {

struct LoadedBytes {
    std::string path;
    std::optional<std::vector<std::uint8_t>> bytes;
};

// The path's bytes and the file read through them. A null path, or one whose
// characters the JVM could not hand over, reads as nothing with no path.
std::optional<LoadedBytes> readFileAt(JNIEnv* env, jstring path) {
    if (path == nullptr)
        return std::nullopt;
    LoadedBytes loaded;
    loaded.path = toStdString(env, path);
    if (env->ExceptionCheck())
        return std::nullopt;
    loaded.bytes = readWholeFile(loaded.path);
    return loaded;
}

// Reads the file for a load; raises FileNotFoundException with the path when
// it cannot be opened.
std::optional<std::vector<std::uint8_t>> readFileForLoad(JNIEnv* env, jstring path, std::string& pathBytes) {
    std::optional<LoadedBytes> loaded = readFileAt(env, path);
    if (!loaded)
        return std::nullopt;
    pathBytes = std::move(loaded->path);
    if (!loaded->bytes)
        throwFileNotFoundException(env, pathBytes);
    return std::move(loaded->bytes);
}

rive::rcp<rive::File> importFile(const std::vector<std::uint8_t>& bytes, rive::Factory* factory,
                                 rive::rcp<rive::FileAssetLoader> loader) {
    rive::ImportResult result = rive::ImportResult::malformed;
    rive::rcp<rive::File> file = rive::File::import(rive::Span<const std::uint8_t>(bytes.data(), bytes.size()),
                                                    factory, &result, std::move(loader), nullptr);
    if (result != rive::ImportResult::success)
        return nullptr;
    return file;
}

// The first index whose artboard is the file's default one; 0 when none is,
// -1 for a file without artboards.
int defaultArtboardIndex(const rive::File& file) {
    const rive::Artboard* fallback = file.artboard();
    for (size_t i = 0; i < file.artboardCount(); ++i) {
        if (file.artboard(i) == fallback)
            return static_cast<int>(i);
    }
    return file.artboardCount() > 0 ? 0 : -1;
}

// The render loads: import with the context's factory, make the default
// artboard active with its first animation.
RiveFileHandle* loadForRendering(JNIEnv* env, RiveContext* context, jstring path, jobjectArray assetNames,
                                 jobjectArray assetBytes, bool withAssets) {
    if (context == nullptr)
        return nullptr;
    std::string pathBytes;
    std::optional<std::vector<std::uint8_t>> bytes = readFileForLoad(env, path, pathBytes);
    if (!bytes)
        return nullptr;

    rive::rcp<RenderAssetLoader> loader;
    if (withAssets) {
        AssetBytesByKey bytesByKey = assetBytesFromJava(env, assetNames, assetBytes);
        if (!bytesByKey.empty())
            loader = rive::make_rcp<RenderAssetLoader>(std::move(bytesByKey));
    }
    rive::rcp<rive::File> file = importFile(*bytes, contextFactory(context), loader);
    if (file == nullptr) {
        throwRuntimeException(env, "File::import failed");
        return nullptr;
    }

    auto handle = std::make_unique<RiveFileHandle>();
    handle->renderLoader = std::move(loader);
    handle->file = std::move(file);
    const int index = defaultArtboardIndex(*handle->file);
    if (index < 0 || !switchArtboard(handle.get(), index) || handle->artboard == nullptr) {
        handle.reset();
        throwRuntimeException(env, "No default artboard");
        return nullptr;
    }
    if (handle->artboard->animationCount() > 0)
        handle->animation = handle->artboard->animationAt(0);
    rive_native_log(withAssets ? "RiveBridge: loaded with assets %s, animations=%zu\n"
                               : "RiveBridge: loaded %s, animations=%zu\n",
                    pathBytes.c_str(), handle->artboard->animationCount());
    return handle.release();
}

jobjectArray emptyStringArray(JNIEnv* env, jclass stringClass) {
    return env->NewObjectArray(0, stringClass, nullptr);
}

} // namespace

RiveFileHandle* loadFile(JNIEnv* env, RiveContext* context, jstring path) {
    return loadForRendering(env, context, path, nullptr, nullptr, false);
}

RiveFileHandle* loadFileWithAssets(JNIEnv* env, RiveContext* context, jstring path, jobjectArray assetNames,
                                   jobjectArray assetBytes) {
    return loadForRendering(env, context, path, assetNames, assetBytes, true);
}

RiveFileHandle* loadFileForInspector(JNIEnv* env, jstring path) {
    std::string pathBytes;
    std::optional<std::vector<std::uint8_t>> bytes = readFileForLoad(env, path, pathBytes);
    if (!bytes)
        return nullptr;
    static rive::NoOpFactory factory;
    auto loader = rive::make_rcp<InspectorAssetLoader>();
    rive::rcp<rive::File> file = importFile(*bytes, &factory, loader);
    if (file == nullptr) {
        throwRuntimeException(env, "File::import failed");
        return nullptr;
    }
    auto handle = std::make_unique<RiveFileHandle>();
    handle->file = std::move(file);
    handle->inspectorLoader = std::move(loader);
    rive_native_log("RiveBridge: inspector loaded %s\n", pathBytes.c_str());
    return handle.release();
}

void destroyFile(RiveFileHandle* handle) {
    delete handle;
}

jobjectArray getAnimationNames(JNIEnv* env, jstring path) {
    jclass stringClass = env->FindClass("java/lang/String");
    if (stringClass == nullptr)
        return nullptr;
    std::optional<LoadedBytes> loaded = readFileAt(env, path);
    if (env->ExceptionCheck())
        return nullptr;
    if (!loaded || !loaded->bytes)
        return emptyStringArray(env, stringClass);
    static rive::NoOpFactory factory;
    rive::rcp<rive::File> file = importFile(*loaded->bytes, &factory, nullptr);
    const rive::Artboard* artboard = file != nullptr ? file->artboard() : nullptr;
    if (artboard == nullptr)
        return emptyStringArray(env, stringClass);

    const auto count = static_cast<jsize>(artboard->animationCount());
    jobjectArray names = env->NewObjectArray(count, stringClass, nullptr);
    if (names == nullptr)
        return nullptr;
    for (jsize i = 0; i < count; ++i) {
        const rive::LinearAnimation* animation = artboard->animation(static_cast<size_t>(i));
        if (animation == nullptr)
            continue;
        jstring name = newJavaString(env, animation->name());
        if (name == nullptr)
            return nullptr;
        env->SetObjectArrayElement(names, i, name);
        env->DeleteLocalRef(name);
    }
    return names;
}

} // namespace kelvara::bridge
