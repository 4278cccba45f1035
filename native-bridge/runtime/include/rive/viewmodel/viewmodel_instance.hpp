#pragma once

#include "rive/generated/viewmodel/viewmodel_instance_base.hpp"
#include "rive/refcnt.hpp"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace rive {

class File;
class ViewModel;
class ViewModelInstanceValue;

// An instance of a view model. Those in the file are templates; hosts get
// deep copies (File::createDefaultViewModelInstance), shared through rcp.
class ViewModelInstance : public ViewModelInstanceBase, public RefCnt<ViewModelInstance> {
public:
    ViewModelInstance();
    ~ViewModelInstance() override;

    ViewModel* viewModel() const { return m_viewModel; }
    void viewModel(ViewModel* value) { m_viewModel = value; }
    const std::vector<ViewModelInstanceValue*>& propertyValues() const { return m_values; }
    // The value whose property has this name, or null.
    ViewModelInstanceValue* propertyValue(const std::string& name) const;
    ViewModelInstanceValue* propertyValue(uint32_t viewModelPropertyId) const;

    void addValue(ViewModelInstanceValue* value) { m_values.push_back(value); }
    // Adds a value this instance owns (copies and blank instances).
    void adoptValue(std::unique_ptr<ViewModelInstanceValue> value);
    // Links each value to its property; values without one stay unlinked.
    void linkProperties();
    // A deep copy that owns its values.
    rcp<ViewModelInstance> copy() const;
    // This instance's own copy of the instance a view-model value refers to
    // (made on first use from the file's referenced view model), or null.
    rcp<ViewModelInstance> nestedInstance(const ViewModelInstanceValue* value, const File* file);

private:
    ViewModel* m_viewModel = nullptr;
    std::vector<ViewModelInstanceValue*> m_values;
    std::vector<std::unique_ptr<Core>> m_ownedValues;
    std::map<const ViewModelInstanceValue*, rcp<ViewModelInstance>> m_nested;
};

} // namespace rive
