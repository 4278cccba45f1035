#pragma once

#include "rive/generated/viewmodel/viewmodel_instance_value_base.hpp"

namespace rive {

class ViewModelProperty;

// One value of a view-model instance, linked to its property by
// viewModelPropertyId.
class ViewModelInstanceValue : public ViewModelInstanceValueBase {
public:
    ViewModelProperty* viewModelProperty() const { return m_property; }
    void viewModelProperty(ViewModelProperty* property) { m_property = property; }

private:
    ViewModelProperty* m_property = nullptr;
};

} // namespace rive
