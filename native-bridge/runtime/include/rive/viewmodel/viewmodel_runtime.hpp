#pragma once

#include "rive/refcnt.hpp"
#include "rive/viewmodel/data_type.hpp"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace rive {

class File;
class ViewModel;
class ViewModelInstance;
class ViewModelInstanceBooleanRuntime;
class ViewModelInstanceColorRuntime;
class ViewModelInstanceEnumRuntime;
class ViewModelInstanceNumberRuntime;
class ViewModelInstanceStringRuntime;
class ViewModelInstanceTriggerRuntime;
class ViewModelInstanceValue;
class ViewModelInstanceValueRuntime;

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

// Host-side handle on one usable view-model instance. Properties are found
// by path: names separated by "/", every name but the last naming a nested
// view-model property. file (optional) resolves enums and nested view models.
class ViewModelInstanceRuntime : public RefCnt<ViewModelInstanceRuntime> {
public:
    explicit ViewModelInstanceRuntime(rcp<ViewModelInstance> instance, const File* file = nullptr);
    ~ViewModelInstanceRuntime();

    const std::string& name() const;
    size_t propertyCount() const;
    std::vector<PropertyData> properties() const;
    const rcp<ViewModelInstance>& instance() const { return m_instance; }

    // The property at path when it exists with that kind, else null. The
    // runtime owns the returned objects.
    ViewModelInstanceBooleanRuntime* propertyBoolean(const std::string& path);
    ViewModelInstanceNumberRuntime* propertyNumber(const std::string& path);
    ViewModelInstanceStringRuntime* propertyString(const std::string& path);
    ViewModelInstanceColorRuntime* propertyColor(const std::string& path);
    ViewModelInstanceEnumRuntime* propertyEnum(const std::string& path);
    ViewModelInstanceTriggerRuntime* propertyTrigger(const std::string& path);

private:
    // The value at path and the instance holding it, or null.
    ViewModelInstanceValue* resolve(const std::string& path, rcp<ViewModelInstance>& owner) const;
    template <typename Runtime, typename Value> Runtime* property(const std::string& path);

    rcp<ViewModelInstance> m_instance;
    const File* m_file;
    std::map<std::string, std::unique_ptr<ViewModelInstanceValueRuntime>> m_properties;
};

} // namespace rive
