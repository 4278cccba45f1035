#pragma once

#include "rive/refcnt.hpp"
#include "rive/viewmodel/data_type.hpp"

#include <string>
#include <vector>

namespace rive {

class ViewModel;
class ViewModelInstance;

// Name and kind of one view-model property, as hosts list them.
struct PropertyData {
    DataType type = DataType::none;
    std::string name;
};

// Host-side description of a view model of a file.
class ViewModelRuntime {
public:
    explicit ViewModelRuntime(const ViewModel* viewModel) : m_viewModel(viewModel) {}

    const std::string& name() const;
    size_t propertyCount() const;
    std::vector<PropertyData> properties() const;
    size_t instanceCount() const;
    std::vector<std::string> instanceNames() const;
    const ViewModel* viewModel() const { return m_viewModel; }

private:
    const ViewModel* m_viewModel;
};

// Host-side handle on one usable view-model instance.
class ViewModelInstanceRuntime : public RefCnt<ViewModelInstanceRuntime> {
public:
    explicit ViewModelInstanceRuntime(rcp<ViewModelInstance> instance);
    ~ViewModelInstanceRuntime();

    const std::string& name() const;
    size_t propertyCount() const;
    std::vector<PropertyData> properties() const;
    const rcp<ViewModelInstance>& instance() const { return m_instance; }

private:
    rcp<ViewModelInstance> m_instance;
};

} // namespace rive
