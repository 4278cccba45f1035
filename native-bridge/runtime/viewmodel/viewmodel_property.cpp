/*
 * Translates a property's concrete class into the DataType that callers use to pick a matching
 * accessor. The runtime wrappers reach it when they list the properties of a view model.
 */
#include "rive/viewmodel/viewmodel_property.hpp"

#include "rive/generated/viewmodel/viewmodel_property_artboard_base.hpp"
#include "rive/generated/viewmodel/viewmodel_property_asset_blob_base.hpp"
#include "rive/generated/viewmodel/viewmodel_property_asset_font_base.hpp"
#include "rive/generated/viewmodel/viewmodel_property_asset_image_base.hpp"
#include "rive/generated/viewmodel/viewmodel_property_boolean_base.hpp"
#include "rive/generated/viewmodel/viewmodel_property_color_base.hpp"
#include "rive/generated/viewmodel/viewmodel_property_enum_base.hpp"
#include "rive/generated/viewmodel/viewmodel_property_list_base.hpp"
#include "rive/generated/viewmodel/viewmodel_property_number_base.hpp"
#include "rive/generated/viewmodel/viewmodel_property_string_base.hpp"
#include "rive/generated/viewmodel/viewmodel_property_symbol_list_index_base.hpp"
#include "rive/generated/viewmodel/viewmodel_property_trigger_base.hpp"
#include "rive/generated/viewmodel/viewmodel_property_viewmodel_base.hpp"

namespace rive {

// Tests run from top to bottom and the first match wins. Since is<> also accepts derived classes,
// a subclass reports the type of its base: a custom enum property gives enumType. A new property
// class that derives from one tested here needs its own test above that of its base, or it is
// reported as the base.
DataType ViewModelProperty::dataType() const {
    if (is<ViewModelPropertyNumber>()) {
        return DataType::number;
    }
    if (is<ViewModelPropertyString>()) {
        return DataType::string;
    }
    if (is<ViewModelPropertyBoolean>()) {
        return DataType::boolean;
    }
    if (is<ViewModelPropertyColor>()) {
        return DataType::color;
    }
    if (is<ViewModelPropertyList>()) {
        return DataType::list;
    }
    if (is<ViewModelPropertyEnum>()) {
        return DataType::enumType;
    }
    if (is<ViewModelPropertyTrigger>()) {
        return DataType::trigger;
    }
    if (is<ViewModelPropertyViewModel>()) {
        return DataType::viewModel;
    }
    if (is<ViewModelPropertySymbolListIndex>()) {
        return DataType::symbolListIndex;
    }
    if (is<ViewModelPropertyAssetImage>()) {
        return DataType::assetImage;
    }
    if (is<ViewModelPropertyAssetFont>()) {
        return DataType::assetFont;
    }
    if (is<ViewModelPropertyAssetBlob>()) {
        return DataType::assetBlob;
    }
    if (is<ViewModelPropertyArtboard>()) {
        return DataType::artboard;
    }
    // A class that matches no test is still listed by callers, with type none.
    return DataType::none;
}

} // namespace rive
