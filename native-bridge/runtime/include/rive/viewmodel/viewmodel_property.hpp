#pragma once

#include "rive/generated/viewmodel/viewmodel_property_base.hpp"
#include "rive/viewmodel/data_type.hpp"

namespace rive {

// A property of a view model (its index is the viewModelPropertyId of values).
class ViewModelProperty : public ViewModelPropertyBase {
public:
    DataType dataType() const;
};

} // namespace rive
