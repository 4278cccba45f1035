/*
 * Reads a .riv file into memory, imports it through the runtime and wraps the result in a
 * RiveFileHandle, or only lists its animation names. Both rendering loads share one route, which
 * uses the context's factory and ends with an artboard active. The inspector load and the name
 * listing use a no-op factory instead, so they need no context, and an inspector handle starts
 * without an active artboard.
 */
#include "handles/file_loading.hpp"

#include "handles/whole_file_read.hpp"
#include "common/native_log.hpp"

#include "rive/file.hpp"
#include "rive/no_op_factory.hpp"

#include <utility>

namespace kelvara::bridge {

namespace {

// Folds the runtime's result code into the pointer: anything but success gives null, so callers
// have one thing to test.
rive::rcp<rive::File> importFile(const std::vector<std::uint8_t>& bytes, rive::Factory* factory,
                                 rive::rcp<rive::FileAssetLoader> loader) {
    // Starts as a failure, so an import that never sets it is not taken for a success.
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
    // Artboards are matched by pointer, not by name. With three artboards and the second as
    // default, the loop stops at i = 1 and returns 1.
    const rive::Artboard* fallback = file.artboard();
    for (size_t i = 0; i < file.artboardCount(); ++i) {
        if (file.artboard(i) == fallback)
            return static_cast<int>(i);
    }
    return file.artboardCount() > 0 ? 0 : -1;
}

// The render loads: import with the context's factory, make the default
// artboard active with its first animation.
FileHandleResult loadForRendering(RiveContext* context, const std::optional<std::string>& path,
                                  AssetBytesByKey assetBytes, bool withAssets) {
    if (context == nullptr || !path)
        return std::unique_ptr<RiveFileHandle>();
    std::optional<std::vector<std::uint8_t>> bytes = readWholeFile(*path);
    if (!bytes)
        return fileNotFound(*path);

    rive::rcp<RenderAssetLoader> loader;
    // Without host bytes no loader is made, and the import runs with a null one.
    if (withAssets && !assetBytes.empty())
        loader = rive::make_rcp<RenderAssetLoader>(std::move(assetBytes));
    // The loader is passed by copy, since the handle takes its own reference below.
    rive::rcp<rive::File> file = importFile(*bytes, contextFactory(context), loader);
    if (file == nullptr)
        return runtimeFailure("File::import failed");

    auto handle = std::make_unique<RiveFileHandle>();
    handle->renderLoader = std::move(loader);
    handle->file = std::move(file);
    // The file must already be in the handle here, because switchArtboard makes its instance from
    // handle->file.
    const int index = defaultArtboardIndex(*handle->file);
    // A negative index is caught before the switch is tried. On this return the unique_ptr frees
    // the half-built handle together with its file and loader.
    if (index < 0 || !switchArtboard(handle.get(), index) || handle->artboard == nullptr)
        return runtimeFailure("No default artboard");
    // Set only after the switch, which resets the handle's animation. An artboard without
    // animations still loads, with animation left null.
    if (handle->artboard->animationCount() > 0)
        handle->animation = handle->artboard->animationAt(0);
    rive_native_log(withAssets ? "RiveBridge: loaded with assets %s, animations=%zu\n"
                               : "RiveBridge: loaded %s, animations=%zu\n",
                    path->c_str(), handle->artboard->animationCount());
    return FileHandleResult(std::move(handle));
}

} // namespace

FileHandleResult loadFile(RiveContext* context, const std::optional<std::string>& path) {
    return loadForRendering(context, path, AssetBytesByKey(), false);
}

FileHandleResult loadFileWithAssets(RiveContext* context, const std::optional<std::string>& path,
                                    AssetBytesByKey assetBytes) {
    return loadForRendering(context, path, std::move(assetBytes), true);
}

FileHandleResult loadFileForInspector(const std::optional<std::string>& path) {
    if (!path)
        return std::unique_ptr<RiveFileHandle>();
    std::optional<std::vector<std::uint8_t>> bytes = readWholeFile(*path);
    if (!bytes)
        return fileNotFound(*path);
    // Static because the imported file leaves this function inside the handle, so its factory must
    // not end with the call.
    static rive::NoOpFactory factory;
    auto loader = rive::make_rcp<InspectorAssetLoader>();
    rive::rcp<rive::File> file = importFile(*bytes, &factory, loader);
    if (file == nullptr)
        return runtimeFailure("File::import failed");
    auto handle = std::make_unique<RiveFileHandle>();
    handle->file = std::move(file);
    // The loader collected the embedded bytes during the import. Its map is keyed by asset
    // pointers, so it is kept in the same handle as the file that was imported with it.
    handle->inspectorLoader = std::move(loader);
    rive_native_log("RiveBridge: inspector loaded %s\n", path->c_str());
    return FileHandleResult(std::move(handle));
}

// Deleting runs the member destructors in the order the handle's layout depends on; null does
// nothing.
void destroyFile(RiveFileHandle* handle) {
    delete handle;
}

std::vector<std::optional<std::string>> getAnimationNames(const std::optional<std::string>& path) {
    std::vector<std::optional<std::string>> names;
    if (!path)
        return names;
    std::optional<std::vector<std::uint8_t>> bytes = readWholeFile(*path);
    if (!bytes)
        return names;
    static rive::NoOpFactory factory;
    rive::rcp<rive::File> file = importFile(*bytes, &factory, nullptr);
    const rive::Artboard* artboard = file != nullptr ? file->artboard() : nullptr;
    if (artboard == nullptr)
        return names;
    // The file is local and goes away on return, so the names are copied out as strings. A null
    // animation still takes a place in the list, which keeps each position equal to the
    // animation's index.
    for (size_t i = 0; i < artboard->animationCount(); ++i) {
        const rive::LinearAnimation* animation = artboard->animation(i);
        names.push_back(animation != nullptr ? std::optional<std::string>(animation->name()) : std::nullopt);
    }
    return names;
}

} // namespace kelvara::bridge
