/*
 * Finds a view model's properties and instances by name with a linear scan; among duplicate names
 * the first in list order wins, and a name without a match gives null.
 */
#include "rive/viewmodel/viewmodel.hpp"

#include "rive/viewmodel/viewmodel_instance.hpp"
#include "rive/viewmodel/viewmodel_property.hpp"

namespace rive {

ViewModelProperty* ViewModel::property(const std::string& name) const {
    for (ViewModelProperty* candidate : m_properties) {
        if (candidate->name() == name) {
            return candidate;
        }
    }
    return nullptr;
}

ViewModelInstance* ViewModel::instance(const std::string& name) const {
    for (ViewModelInstance* candidate : m_instances) {
        if (candidate->name() == name) {
            return candidate;
        }
    }
    return nullptr;
}

} // namespace rive
