#pragma once

#include "rive/artboard_instance.hpp"
#include "rive/data_bind/data_bind_table.hpp"
#include "rive/file_asset_loader.hpp"
#include "rive/refcnt.hpp"
#include "rive/span.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rive {

class Artboard;
class ArtboardInstance;
class Core;
class DataEnum;
class Factory;
class FileAsset;
class ScriptingVM;
class ViewModel;
class ViewModelInstance;
class ViewModelRuntime;

enum class ImportResult {
    success,
    unsupportedVersion,
    malformed,
};

// An imported .riv file: the shared, immutable definitions (artboards,
// animations, state machines, assets, view models) that instances play.
class File : public RefCnt<File> {
public:
    static constexpr uint32_t majorVersion = 7;
    static constexpr uint32_t minorVersion = 3;

    // Imports a whole file. Null (and result malformed or unsupportedVersion)
    // when the bytes are not a readable file; never a partial file. The
    // loader, when given, is offered every asset once, in file order.
    static rcp<File> import(Span<const uint8_t> bytes, Factory* factory,
                            ImportResult* result = nullptr,
                            rcp<FileAssetLoader> assetLoader = nullptr,
                            ScriptingVM* scriptingVM = nullptr);

    File(const File&) = delete;
    File& operator=(const File&) = delete;
    ~File();

    uint32_t fileMinorVersion() const { return m_minorVersion; }
    uint32_t fileId() const { return m_fileId; }

    // Source artboards (definitions). The default is the first one.
    size_t artboardCount() const { return m_artboards.size(); }
    Artboard* artboard() const { return artboard(size_t(0)); }
    Artboard* artboard(size_t index) const {
        return index < m_artboards.size() ? m_artboards[index] : nullptr;
    }
    Artboard* artboard(const std::string& name) const;
    // New instances of source artboards, or null.
    std::unique_ptr<ArtboardInstance> artboardAt(size_t index) const;
    std::unique_ptr<ArtboardInstance> artboardDefault() const { return artboardAt(0); }
    std::unique_ptr<ArtboardInstance> artboardNamed(const std::string& name) const;

    // File assets in file order (the ids Image.assetId etc. refer to).
    const std::vector<FileAsset*>& assets() const { return m_assets; }

    size_t viewModelCount() const { return m_viewModels.size(); }
    ViewModel* viewModel(size_t index) const {
        return index < m_viewModels.size() ? m_viewModels[index] : nullptr;
    }
    ViewModel* viewModel(const std::string& name) const;
    // Host-side descriptions of the view models, parallel to viewModel(i).
    ViewModelRuntime* viewModelRuntime(size_t index) const;
    ViewModelRuntime* viewModelByName(const std::string& name) const;
    // The view model an artboard names (viewModelId), or null.
    ViewModelRuntime* defaultArtboardViewModel(const Artboard* artboard) const;
    // A usable copy of the artboard's default view-model instance (its view
    // model's instance 0, else a blank instance), or null without one.
    rcp<ViewModelInstance> createDefaultViewModelInstance(const Artboard* artboard) const;
    rcp<ViewModelInstance> createViewModelInstance(const ViewModel* viewModel) const;
    rcp<ViewModelInstance> createBlankViewModelInstance(const ViewModel* viewModel) const;

    const std::vector<DataEnum*>& enums() const { return m_enums; }

    // Data converters in file order (the ids DataBind.converterId names).
    const std::vector<Core*>& dataConverters() const { return m_dataConverters; }
    Core* dataConverter(uint32_t id) const { return id < m_dataConverters.size() ? m_dataConverters[id] : nullptr; }
    // File-level interpolators (range mapper and interpolator converters).
    Core* fileInterpolator(uint32_t id) const { return id < m_interpolators.size() ? m_interpolators[id] : nullptr; }
    // Every data bind with its target and owner, and the order-given links.
    const DataBindTable& dataBindTable() const { return m_dataBindTable; }
    // Scroll physics records in file order (ScrollConstraint.physicsId); null
    // past the end.
    const Core* scrollPhysics(uint32_t index) const {
        return index < m_scrollPhysics.size() ? m_scrollPhysics[index] : nullptr;
    }

    // Where the random draws of this file's content come from (formula
    // random(), random transitions), each a value in [0, 1). Unset, every
    // bind and layer draws from a generator of its own with a fixed seed, so
    // a file plays alike on every run; a host that replays a recorded run
    // hands the recorded draws out here. What draws when stays the same.
    void randomSource(std::function<float()> source) { m_randomSource = std::move(source); }
    // The source's next draw (kept inside [0, 1)), or none without a source.
    std::optional<float> sourcedRandom() const;

private:
    File() = default;
    friend class FileImporter;

    uint32_t m_minorVersion = 0;
    uint32_t m_fileId = 0;
    // Every imported record, in stream order; the lists below point into it.
    std::vector<std::unique_ptr<Core>> m_objects;
    std::vector<Artboard*> m_artboards;
    std::vector<FileAsset*> m_assets;
    std::vector<ViewModel*> m_viewModels;
    std::vector<std::unique_ptr<ViewModelRuntime>> m_viewModelRuntimes;
    std::vector<ViewModelInstance*> m_viewModelInstances;
    std::vector<DataEnum*> m_enums;
    std::vector<Core*> m_dataConverters;
    std::vector<Core*> m_interpolators;
    std::vector<Core*> m_scrollPhysics;
    std::vector<Core*> m_dataBinds;
    std::vector<Core*> m_otherObjects;
    DataBindTable m_dataBindTable;
    rcp<FileAssetLoader> m_assetLoader;
    std::function<float()> m_randomSource;
};

} // namespace rive
