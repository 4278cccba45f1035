#include "rive/viewmodel/viewmodel_runtime.hpp"

#include "rive/viewmodel/viewmodel.hpp"
#include "rive/viewmodel/viewmodel_instance.hpp"
#include "rive/viewmodel/viewmodel_property.hpp"

namespace rive {

namespace {
std::vector<PropertyData> describe(const ViewModel* viewModel) {
    std::vector<PropertyData> result;
    if (viewModel == nullptr) {
        return result;
    }
    result.reserve(viewModel->propertyCount());
    for (const ViewModelProperty* property : viewModel->properties()) {
        result.push_back({property->dataType(), property->name()});
    }
    return result;
}

const std::string& emptyString() {
    static const std::string empty;
    return empty;
}
} // namespace

const std::string& ViewModelRuntime::name() const { return m_viewModel->name(); }
size_t ViewModelRuntime::propertyCount() const { return m_viewModel->propertyCount(); }
std::vector<PropertyData> ViewModelRuntime::properties() const { return describe(m_viewModel); }
size_t ViewModelRuntime::instanceCount() const { return m_viewModel->instanceCount(); }

std::vector<std::string> ViewModelRuntime::instanceNames() const {
    std::vector<std::string> names;
    for (const ViewModelInstance* instance : m_viewModel->instances()) {
        names.push_back(instance->name());
    }
    return names;
}

ViewModelInstanceRuntime::ViewModelInstanceRuntime(rcp<ViewModelInstance> instance)
    : m_instance(std::move(instance)) {}

ViewModelInstanceRuntime::~ViewModelInstanceRuntime() = default;

const std::string& ViewModelInstanceRuntime::name() const {
    return m_instance ? m_instance->name() : emptyString();
}

size_t ViewModelInstanceRuntime::propertyCount() const {
    return m_instance && m_instance->viewModel() ? m_instance->viewModel()->propertyCount() : 0;
}

std::vector<PropertyData> ViewModelInstanceRuntime::properties() const {
    return describe(m_instance ? m_instance->viewModel() : nullptr);
}

} // namespace rive
