/*
 * Holds the values of one view model instance and creates its nested instances on demand. m_values
 * is the list that lookups scan, while m_ownedValues keeps adopted and copied values alive. Values
 * must be linked to their properties before they can be found by name; lookup by id works without
 * that.
 */
#include "rive/viewmodel/viewmodel_instance.hpp"

#include "rive/viewmodel/viewmodel.hpp"
#include "rive/viewmodel/viewmodel_instance_value.hpp"
#include "rive/viewmodel/viewmodel_property.hpp"
#include "rive/file.hpp"
#include "rive/generated/viewmodel/viewmodel_instance_viewmodel_base.hpp"
#include "rive/generated/viewmodel/viewmodel_property_viewmodel_base.hpp"

namespace rive {

ViewModelInstance::ViewModelInstance() = default;
ViewModelInstance::~ViewModelInstance() = default;

// Values without a linked property are skipped, so linkProperties has to run before adopted values
// can be found here.
ViewModelInstanceValue* ViewModelInstance::propertyValue(const std::string& name) const {
    for (ViewModelInstanceValue* value : m_values) {
        if (value->viewModelProperty() != nullptr && value->viewModelProperty()->name() == name) {
            return value;
        }
    }
    return nullptr;
}

ViewModelInstanceValue* ViewModelInstance::propertyValue(uint32_t viewModelPropertyId) const {
    for (ViewModelInstanceValue* value : m_values) {
        if (value->viewModelPropertyId() == viewModelPropertyId) {
            return value;
        }
    }
    return nullptr;
}

void ViewModelInstance::adoptValue(std::unique_ptr<ViewModelInstanceValue> value) {
    // The raw pointer is taken before the move, which leaves value null.
    m_values.push_back(value.get());
    m_ownedValues.push_back(std::move(value));
}

// Without a view model every link is cleared to null, which hides the values from lookup by name.
void ViewModelInstance::linkProperties() {
    for (ViewModelInstanceValue* value : m_values) {
        value->viewModelProperty(m_viewModel != nullptr ? m_viewModel->property(value->viewModelPropertyId())
                                                        : nullptr);
    }
}

// Clones each value, so edits to the copy leave this instance alone. Property links are carried
// over, so the copy needs no linkProperties call. m_nested is not carried over, and the copy
// builds its own nested instances when asked.
rcp<ViewModelInstance> ViewModelInstance::copy() const {
    rcp<ViewModelInstance> result(new ViewModelInstance());
    result->copyPropertiesFrom(*this);
    result->m_viewModel = m_viewModel;
    for (const ViewModelInstanceValue* value : m_values) {
        std::unique_ptr<Core> clone = value->clone();
        auto* copied = static_cast<ViewModelInstanceValue*>(clone.get());
        copied->viewModelProperty(value->viewModelProperty());
        result->m_values.push_back(copied);
        result->m_ownedValues.push_back(std::move(clone));
    }
    return result;
}

} // namespace rive

namespace rive {

// The first successful call for a value stores its instance in m_nested, and later calls return
// that same one, so edits made through it are seen by everyone who reaches it through this
// instance.
rcp<ViewModelInstance> ViewModelInstance::nestedInstance(const ViewModelInstanceValue* value, const File* file) {
    if (value == nullptr || !value->is<ViewModelInstanceViewModel>()) {
        return nullptr;
    }
    auto cached = m_nested.find(value);
    if (cached != m_nested.end()) {
        return cached->second;
    }
    const ViewModelProperty* property = value->viewModelProperty();
    if (file == nullptr || property == nullptr || !property->is<ViewModelPropertyViewModel>()) {
        return nullptr;
    }
    const ViewModel* referenced =
        file->viewModel(static_cast<size_t>(property->as<ViewModelPropertyViewModel>()->viewModelReferenceId()));
    if (referenced == nullptr) {
        return nullptr;
    }
    // The value holds an index into the referenced view model's instances. The one found is
    // copied, not shared; with none found, a blank instance takes its place.
    const ViewModelInstance* source =
        referenced->instance(static_cast<size_t>(value->as<ViewModelInstanceViewModel>()->propertyValue()));
    rcp<ViewModelInstance> nested =
        source != nullptr ? source->copy() : file->createBlankViewModelInstance(referenced);
    if (nested != nullptr) {
        m_nested[value] = nested;
    }
    return nested;
}

} // namespace rive
