/*
 * Imports a file's bytes into a File and answers lookups of its artboards and view models. import
 * runs a FileImporter that fills the new File's lists; the lookups then search those lists by name
 * or index and return null when nothing matches. Artboards are handed out as pointers to the
 * file's own or as new instances, and view-model instances are copied from a default one or built
 * blank.
 */
#include "rive/file.hpp"

#include "importers/file_importer.hpp"
#include "rive/artboard.hpp"
#include "rive/artboard_instance.hpp"
#include "rive/assets/file_asset.hpp"
#include "rive/assets/image_decoder.hpp"
#include "rive/core/binary_reader.hpp"
#include "rive/generated/viewmodel/viewmodel_instance_artboard_base.hpp"
#include "rive/generated/viewmodel/viewmodel_instance_asset_blob_base.hpp"
#include "rive/generated/viewmodel/viewmodel_instance_asset_font_base.hpp"
#include "rive/generated/viewmodel/viewmodel_instance_asset_image_base.hpp"
#include "rive/generated/viewmodel/viewmodel_instance_boolean_base.hpp"
#include "rive/generated/viewmodel/viewmodel_instance_color_base.hpp"
#include "rive/generated/viewmodel/viewmodel_instance_enum_base.hpp"
#include "rive/viewmodel/viewmodel_instance_list.hpp"
#include "rive/generated/viewmodel/viewmodel_instance_number_base.hpp"
#include "rive/generated/viewmodel/viewmodel_instance_string_base.hpp"
#include "rive/generated/viewmodel/viewmodel_instance_symbol_list_index_base.hpp"
#include "rive/generated/viewmodel/viewmodel_instance_trigger_base.hpp"
#include "rive/generated/viewmodel/viewmodel_instance_viewmodel_base.hpp"
#include "rive/viewmodel/data_enum.hpp"
#include "rive/viewmodel/viewmodel.hpp"
#include "rive/viewmodel/viewmodel_instance.hpp"
#include "rive/viewmodel/viewmodel_instance_value.hpp"
#include "rive/viewmodel/viewmodel_property.hpp"
#include "rive/viewmodel/viewmodel_runtime.hpp"

namespace rive {

namespace {
// A value of the kind a property of this data type holds, at its default.
ViewModelInstanceValue* makeBlankValue(DataType type) {
    // Types not listed give null, and createBlankViewModelInstance then leaves that property
    // without a value.
    switch (type) {
        case DataType::number:
            return new ViewModelInstanceNumber();
        case DataType::string:
            return new ViewModelInstanceString();
        case DataType::boolean:
            return new ViewModelInstanceBoolean();
        case DataType::color:
            return new ViewModelInstanceColor();
        case DataType::list:
            return new ViewModelInstanceList();
        case DataType::enumType:
            return new ViewModelInstanceEnum();
        case DataType::trigger:
            return new ViewModelInstanceTrigger();
        case DataType::viewModel:
            return new ViewModelInstanceViewModel();
        case DataType::symbolListIndex:
            return new ViewModelInstanceSymbolListIndex();
        case DataType::assetImage:
            return new ViewModelInstanceAssetImage();
        case DataType::assetFont:
            return new ViewModelInstanceAssetFont();
        case DataType::assetBlob:
            return new ViewModelInstanceAssetBlob();
        case DataType::artboard:
            return new ViewModelInstanceArtboard();
        default:
            return nullptr;
    }
}
} // namespace

rcp<File> File::import(Span<const uint8_t> bytes, Factory* factory, ImportResult* result,
                       rcp<FileAssetLoader> assetLoader, ScriptingVM* scriptingVM) {
    (void)scriptingVM; // built without scripting
    rcp<File> file(new File());
    file->m_assetLoader = assetLoader;
    BinaryReader reader(bytes.data(), bytes.size());
    ImageDecodeBudget imageBudget(ImageDecodeBudget::kPixelsPerFile);
    FileImporter importer(*file, factory, assetLoader.get());
    const ImportResult outcome = importer.run(reader);
    if (result != nullptr) {
        *result = outcome;
    }
    // A failed run can leave the File partly filled, so the caller gets null and the File goes
    // away with its last reference. The reason is found only in result, if the caller passed one.
    if (outcome != ImportResult::success) {
        return nullptr;
    }
    return file;
}

File::~File() = default;

Artboard* File::artboard(const std::string& name) const {
    // Names need not be unique: the first match in file order wins.
    for (Artboard* candidate : m_artboards) {
        if (candidate->name() == name) {
            return candidate;
        }
    }
    return nullptr;
}

std::unique_ptr<ArtboardInstance> File::artboardAt(size_t index) const {
    const Artboard* source = artboard(index);
    // The source stays with the file, and the caller owns the instance made from it.
    return source != nullptr ? source->instance() : nullptr;
}

std::unique_ptr<ArtboardInstance> File::artboardNamed(const std::string& name) const {
    const Artboard* source = artboard(name);
    return source != nullptr ? source->instance() : nullptr;
}

ViewModel* File::viewModel(const std::string& name) const {
    for (ViewModel* candidate : m_viewModels) {
        if (candidate->name() == name) {
            return candidate;
        }
    }
    return nullptr;
}

ViewModelRuntime* File::viewModelRuntime(size_t index) const {
    // The importer makes one runtime per view model in the order of m_viewModels, so an index
    // names the same model in both lists. An index past the end gives null.
    return index < m_viewModelRuntimes.size() ? m_viewModelRuntimes[index].get() : nullptr;
}

ViewModelRuntime* File::viewModelByName(const std::string& name) const {
    for (const auto& runtime : m_viewModelRuntimes) {
        if (runtime->name() == name) {
            return runtime.get();
        }
    }
    return nullptr;
}

ViewModelRuntime* File::defaultArtboardViewModel(const Artboard* artboard) const {
    // The artboard's id serves as an index into the runtimes, and one that names no model ends as
    // null in the bounds check.
    return artboard != nullptr ? viewModelRuntime(artboard->viewModelId()) : nullptr;
}

rcp<ViewModelInstance> File::createDefaultViewModelInstance(const Artboard* artboard) const {
    if (artboard == nullptr) {
        return nullptr;
    }
    return createViewModelInstance(viewModel(static_cast<size_t>(artboard->viewModelId())));
}

rcp<ViewModelInstance> File::createViewModelInstance(const ViewModel* model) const {
    if (model == nullptr) {
        return nullptr;
    }
    // The model's default instance is only a template: callers get a copy, not the file's own
    // object. A model without one still yields an instance, with blank values.
    const ViewModelInstance* template_ = model->defaultInstance();
    return template_ != nullptr ? template_->copy() : createBlankViewModelInstance(model);
}

rcp<ViewModelInstance> File::createBlankViewModelInstance(const ViewModel* model) const {
    if (model == nullptr) {
        return nullptr;
    }
    rcp<ViewModelInstance> blank(new ViewModelInstance());
    // The cast only satisfies the setter's parameter type; this method does not change the model.
    blank->viewModel(const_cast<ViewModel*>(model));
    rcp<ViewModelInstance> result = blank->copy(); // owns its values
    uint32_t id = 0;
    for (ViewModelProperty* property : model->properties()) {
        // The unique_ptr holds the value until adoptValue takes it over.
        std::unique_ptr<ViewModelInstanceValue> value(makeBlankValue(property->dataType()));
        if (value != nullptr) {
            // Both the id and the property pointer are set here, because these values do not pass
            // through the importer, which links the ones read from a file.
            value->viewModelPropertyId(id);
            value->viewModelProperty(property);
            result->adoptValue(std::move(value));
        }
        // Skipped properties count too, because ids are positions in the property list: with a
        // number, an unsupported type and a string, the values get ids 0 and 2.
        ++id;
    }
    return result;
}

} // namespace rive
