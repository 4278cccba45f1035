/*
 * Keeps a view model's properties and instances in the order they were added, and looks them up by
 * position or by name.
 */
#pragma once

#include "rive/generated/viewmodel/viewmodel_base.hpp"

#include <string>
#include <vector>

namespace rive {

class ViewModelInstance;
class ViewModelProperty;

// A view model: its properties and its instances (instance 0 is the default).
class ViewModel : public ViewModelBase {
public:
    const std::vector<ViewModelProperty*>& properties() const { return m_properties; }
    size_t propertyCount() const { return m_properties.size(); }
    // An index past the end gives null, so callers can probe without checking propertyCount()
    // first.
    ViewModelProperty* property(size_t index) const {
        return index < m_properties.size() ? m_properties[index] : nullptr;
    }
    ViewModelProperty* property(const std::string& name) const;
    const std::vector<ViewModelInstance*>& instances() const { return m_instances; }
    size_t instanceCount() const { return m_instances.size(); }
    ViewModelInstance* instance(size_t index) const {
        return index < m_instances.size() ? m_instances[index] : nullptr;
    }
    ViewModelInstance* instance(const std::string& name) const;
    // Null while no instance has been added, since it goes through the checked lookup.
    ViewModelInstance* defaultInstance() const { return instance(0); }

    void addProperty(ViewModelProperty* property) { m_properties.push_back(property); }
    void addInstance(ViewModelInstance* instance) { m_instances.push_back(instance); }

private:
    // Plain pointers that this class does not delete; the order matters, as a property's position
    // is its id.
    std::vector<ViewModelProperty*> m_properties;
    std::vector<ViewModelInstance*> m_instances;
};

} // namespace rive
