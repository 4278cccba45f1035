/*
 * Converts between DataValue and the two places values are stored: view-model instance values,
 * picked by their type, and properties of scene objects, picked by a numeric key. Reading tags the
 * result with a kind that the writing side and the condition code rely on. Writing converts to the
 * type of the target and compares with what is stored before setting it, so false can mean either
 * refused or already equal. Triggers are the exception, as each write counts.
 */
#include "data_bind/view_model_value_io.hpp"

#include "rive/core_registry.hpp"
#include "rive/file.hpp"
#include "rive/generated/shapes/paint/gradient_stop_base.hpp"
#include "rive/generated/shapes/paint/solid_color_base.hpp"
#include "rive/generated/solo_base.hpp"
#include "rive/generated/transform_component_base.hpp"
#include "rive/generated/viewmodel/viewmodel_instance_artboard_base.hpp"
#include "rive/generated/viewmodel/viewmodel_instance_asset_base.hpp"
#include "rive/generated/viewmodel/viewmodel_instance_boolean_base.hpp"
#include "rive/generated/viewmodel/viewmodel_instance_color_base.hpp"
#include "rive/generated/viewmodel/viewmodel_instance_enum_base.hpp"
#include "rive/generated/viewmodel/viewmodel_instance_number_base.hpp"
#include "rive/generated/viewmodel/viewmodel_instance_string_base.hpp"
#include "rive/generated/viewmodel/viewmodel_instance_symbol_list_index_base.hpp"
#include "rive/generated/viewmodel/viewmodel_instance_trigger_base.hpp"
#include "rive/generated/viewmodel/viewmodel_property_enum_custom_base.hpp"
#include "rive/artboard.hpp"
#include "rive/container_component.hpp"
#include "rive/viewmodel/data_enum.hpp"
#include "rive/viewmodel/viewmodel_instance_value.hpp"
#include "rive/viewmodel/viewmodel_property.hpp"

#include <algorithm>
#include <cmath>

namespace rive {

namespace {
// The enum id is a position in the file's enum list. A missing file, a property that is not a
// custom enum or an id past the end gives null, which callers have to handle.
const DataEnum* enumOf(const ViewModelInstanceValue& value, const File* file) {
    const ViewModelProperty* property = value.viewModelProperty();
    if (file == nullptr || property == nullptr || !property->is<ViewModelPropertyEnumCustom>()) {
        return nullptr;
    }
    const uint32_t id = property->as<ViewModelPropertyEnumCustom>()->enumId();
    return id < file->enums().size() ? file->enums()[id] : nullptr;
}

// Numbers into unsigned fields: rounded, negatives and non-finite values to 0.
uint32_t toUnsigned(float value) {
    // Written as a negated comparison so that NaN, which fails every comparison, ends here along
    // with zero and the negatives.
    if (!(value > 0.0f)) {
        return 0;
    }
    // This is the largest float below 2 to the 32nd, so anything at or above it, positive infinity
    // included, is capped before the cast could overflow.
    if (value >= 4294967040.0f) {
        return 0xFFFFFF00u;
    }
    // Halves round away from zero: 2.5 gives 3 and 0.4 gives 0.
    return static_cast<uint32_t>(std::lround(value));
}

// A stored NaN would never equal itself, so the comparisons before each write would report a
// change every time.
float finite(float value) { return std::isfinite(value) ? value : 0.0f; }
} // namespace

DataValue readViewModelValue(const ViewModelInstanceValue& value, const File* file) {
    if (value.is<ViewModelInstanceNumber>()) {
        return DataValue::ofNumber(value.as<ViewModelInstanceNumber>()->propertyValue());
    }
    if (value.is<ViewModelInstanceString>()) {
        return DataValue::ofString(value.as<ViewModelInstanceString>()->propertyValue());
    }
    if (value.is<ViewModelInstanceBoolean>()) {
        return DataValue::ofBoolean(value.as<ViewModelInstanceBoolean>()->propertyValue());
    }
    if (value.is<ViewModelInstanceColor>()) {
        return DataValue::ofColor(value.as<ViewModelInstanceColor>()->propertyValue());
    }
    if (value.is<ViewModelInstanceEnum>()) {
        DataValue data = DataValue::ofIndex(DataValue::Kind::enumIndex, value.as<ViewModelInstanceEnum>()->propertyValue());
        // The index is what counts; the text is added only when the enum can be found, so that
        // string consumers have something to show.
        if (const DataEnum* dataEnum = enumOf(value, file)) {
            data.string = dataEnum->valueText(data.index);
        }
        return data;
    }
    // The count goes out as the index, and readers detect a fire by seeing it differ from the one
    // they held.
    if (value.is<ViewModelInstanceTrigger>()) {
        return DataValue::ofIndex(DataValue::Kind::trigger, value.as<ViewModelInstanceTrigger>()->propertyValue());
    }
    // Assets and artboards are both references, so they share the id kind.
    if (value.is<ViewModelInstanceAsset>()) {
        return DataValue::ofIndex(DataValue::Kind::id, value.as<ViewModelInstanceAsset>()->propertyValue());
    }
    if (value.is<ViewModelInstanceArtboard>()) {
        return DataValue::ofIndex(DataValue::Kind::id, value.as<ViewModelInstanceArtboard>()->propertyValue());
    }
    // A list index is read as a number, so it can be ordered and calculated with, although it is
    // stored unsigned.
    if (value.is<ViewModelInstanceSymbolListIndex>()) {
        return DataValue::ofNumber(static_cast<float>(value.as<ViewModelInstanceSymbolListIndex>()->propertyValue()));
    }
    return DataValue();
}

bool writeViewModelValue(ViewModelInstanceValue& value, const DataValue& data, const File* file) {
    if (data.kind == DataValue::Kind::none) {
        return false;
    }
    if (value.is<ViewModelInstanceNumber>()) {
        auto* number = value.as<ViewModelInstanceNumber>();
        const float next = finite(data.asNumber());
        if (number->propertyValue() == next) {
            return false;
        }
        number->propertyValue(next);
        return true;
    }
    if (value.is<ViewModelInstanceString>()) {
        auto* text = value.as<ViewModelInstanceString>();
        const std::string next = data.asString();
        if (text->propertyValue() == next) {
            return false;
        }
        text->propertyValue(next);
        return true;
    }
    if (value.is<ViewModelInstanceBoolean>()) {
        auto* boolean = value.as<ViewModelInstanceBoolean>();
        const bool next = data.asBoolean();
        if (boolean->propertyValue() == next) {
            return false;
        }
        boolean->propertyValue(next);
        return true;
    }
    if (value.is<ViewModelInstanceColor>()) {
        auto* color = value.as<ViewModelInstanceColor>();
        // A colour is copied bit for bit, because a float keeps only 24 significant bits:
        // 0xFF123456 sent through one would come back as 0xFF123400.
        const uint32_t next = data.kind == DataValue::Kind::color ? data.color : toUnsigned(data.asNumber());
        if (color->propertyValue() == next) {
            return false;
        }
        color->propertyValue(next);
        return true;
    }
    if (value.is<ViewModelInstanceEnum>()) {
        auto* enumValue = value.as<ViewModelInstanceEnum>();
        uint32_t next = data.kind == DataValue::Kind::enumIndex ? data.index : toUnsigned(data.asNumber());
        // A string is looked up among the option texts and replaces the number worked out above.
        // With options red, green and blue, "green" writes 1, while "pink" writes nothing and
        // leaves the current option in place.
        if (data.kind == DataValue::Kind::string) {
            const DataEnum* dataEnum = enumOf(value, file);
            if (dataEnum == nullptr) {
                return false;
            }
            bool found = false;
            // The search ends at the first match, so of two options with the same text the earlier
            // one is chosen.
            for (size_t i = 0; i < dataEnum->values().size() && !found; ++i) {
                if (dataEnum->valueText(i) == data.string) {
                    next = static_cast<uint32_t>(i);
                    found = true;
                }
            }
            if (!found) {
                return false;
            }
        }
        if (enumValue->propertyValue() == next) {
            return false;
        }
        enumValue->propertyValue(next);
        return true;
    }
    // What the data holds is ignored as long as it has a kind, and there is no equality check, so
    // running the same write twice fires twice.
    if (value.is<ViewModelInstanceTrigger>()) {
        auto* trigger = value.as<ViewModelInstanceTrigger>();
        // A trigger written back fires once more.
        trigger->propertyValue(trigger->propertyValue() + 1);
        return true;
    }
    if (value.is<ViewModelInstanceAsset>() || value.is<ViewModelInstanceArtboard>() ||
        value.is<ViewModelInstanceSymbolListIndex>()) {
        const uint32_t next = data.kind == DataValue::Kind::id ? data.index : toUnsigned(data.asNumber());
        // The three types differ only in their property key, so the comparison and the write go
        // through the registry instead of being repeated for each.
        const int key = value.is<ViewModelInstanceAsset>()      ? ViewModelInstanceAssetBase::propertyValuePropertyKey
                        : value.is<ViewModelInstanceArtboard>() ? ViewModelInstanceArtboardBase::propertyValuePropertyKey
                                                                : ViewModelInstanceSymbolListIndexBase::propertyValuePropertyKey;
        if (CoreRegistry::getUint(value, key) == next) {
            return false;
        }
        return CoreRegistry::setUint(value, key, next);
    }
    return false;
}

namespace {
// Red, green, blue and alpha of a colour, bound one by one (0-255): a view
// of the host's own colour property.
int channelShift(uint16_t key) {
    // The result is the channel's place in the packed colour: 0x80FF4020 has alpha 0x80 at 24, red
    // 0xFF at 16, green 0x40 at 8 and blue 0x20 at 0. The value -1 means the key is no channel.
    switch (key) {
        case 118: return 16;
        case 136: return 8;
        case 210: return 0;
        case 218: return 24;
        default: return -1;
    }
}

// A channel key counts only on an object that has a colour to view, so callers test this result
// together with channelShift. On other objects the key is handled as an ordinary property.
int hostColorKey(const Core& object) {
    if (object.is<SolidColor>()) {
        return SolidColorBase::colorValuePropertyKey;
    }
    if (object.is<GradientStop>()) {
        return GradientStopBase::colorValuePropertyKey;
    }
    return -1;
}
} // namespace

DataValue readProperty(const Core& object, uint16_t key) {
    const int shift = channelShift(key);
    const int colorKey = hostColorKey(object);
    // Colour channels are views of the host colour (the generated fields
    // of the same keys are never drawn).
    if (shift >= 0 && colorKey >= 0) {
        return DataValue::ofNumber(static_cast<float>((CoreRegistry::getColor(object, colorKey) >> shift) & 0xFFu));
    }
    // A node's computed place and size come from its artboard's last update.
    if (isComputedNodeKey(key) && object.is<Component>()) {
        float value = 0.0f;
        Artboard* artboard = object.as<Component>()->artboard();
        if (artboard != nullptr && artboard->computedValue(&object, key, value)) {
            return DataValue::ofNumber(value);
        }
    }
    // The field id tells which typed getter fits the key. Unsigned fields come out as ids,
    // whatever they mean to the object.
    switch (CoreRegistry::propertyFieldId(key)) {
        case 0:
            return DataValue::ofIndex(DataValue::Kind::id, CoreRegistry::getUint(object, key));
        case 1:
            return DataValue::ofString(CoreRegistry::getString(object, key));
        case 2:
            return DataValue::ofNumber(CoreRegistry::getDouble(object, key));
        case 3:
            return DataValue::ofColor(CoreRegistry::getColor(object, key));
        case 4:
            return DataValue::ofBoolean(CoreRegistry::getBool(object, key));
        default:
            return DataValue();
    }
}

// Channel keys are tested separately because they are views of the host colour and need not be
// among the object's own properties.
bool isBindableProperty(const Core& object, uint16_t key) {
    return CoreRegistry::isPropertyOf(object, key) || (channelShift(key) >= 0 && hostColorKey(object) >= 0);
}

bool writeProperty(Core& object, uint16_t key, const DataValue& data) {
    if (data.kind == DataValue::Kind::none) {
        return false;
    }
    const int shift = channelShift(key);
    const int colorKey = hostColorKey(object);
    // Channels are handled before the ownership test below, which could refuse their keys.
    if (shift >= 0 && colorKey >= 0) {
        // The order matters: non-finite input becomes 0 first, then the value is rounded and held
        // to 0-255. So 300 gives 255 and -5 gives 0, and the cast cannot spill into a neighbouring
        // channel.
        const float channel = std::max(0.0f, std::min(255.0f, std::round(finite(data.asNumber()))));
        const uint32_t color = CoreRegistry::getColor(object, colorKey);
        // The old channel is cleared before the new one is put in. Green 128 on 0xFF102030 first
        // leaves 0xFF100030 and then gives 0xFF108030.
        const uint32_t next = (color & ~(0xFFu << shift)) | (static_cast<uint32_t>(channel) << shift);
        return next != color && CoreRegistry::setColor(object, colorKey, next);
    }
    if (!CoreRegistry::isPropertyOf(object, key) || isComputedNodeKey(key)) {
        return false; // computed values are only read
    }
    switch (CoreRegistry::propertyFieldId(key)) {
        case 0: {
            uint32_t next = 0;
            if (data.kind == DataValue::Kind::id || data.kind == DataValue::Kind::enumIndex ||
                data.kind == DataValue::Kind::trigger) {
                next = data.index;
            } else {
                next = toUnsigned(data.asNumber());
            }
            // An id is taken as the component's own id, but any other kind is a position and has
            // to be translated first.
            if (key == SoloBase::activeComponentIdPropertyKey && object.is<Solo>() &&
                data.kind != DataValue::Kind::id) {
                // A number selects the solo's N-th option (its transform
                // children); one past the options changes nothing.
                const Component* chosen = nullptr;
                uint32_t option = 0;
                for (const Component* child : object.as<Solo>()->children()) {
                    // The counter moves only for transform children, as the type test comes first.
                    // With a transform, another kind of child and a second transform, option 1
                    // picks the third child.
                    if (child->is<TransformComponent>() && option++ == next) {
                        chosen = child;
                        break;
                    }
                }
                const Artboard* artboard = chosen != nullptr ? chosen->artboard() : nullptr;
                // This one test covers both an option past the end and a chosen child without an
                // artboard.
                if (artboard == nullptr) {
                    return false;
                }
                // The field stores the artboard's id of the child, so the position is replaced
                // before the comparison below.
                next = artboard->idOf(chosen);
            }
            if (CoreRegistry::getUint(object, key) == next) {
                return false;
            }
            return CoreRegistry::setUint(object, key, next);
        }
        case 1: {
            const std::string next = data.asString();
            if (CoreRegistry::getString(object, key) == next) {
                return false;
            }
            return CoreRegistry::setString(object, key, next);
        }
        case 2: {
            const float next = finite(data.asNumber());
            if (CoreRegistry::getDouble(object, key) == next) {
                return false;
            }
            return CoreRegistry::setDouble(object, key, next);
        }
        case 3: {
            // A real colour skips the float conversion and keeps all its bits; other kinds are
            // rounded into an unsigned value.
            const uint32_t next = data.kind == DataValue::Kind::color ? data.color : toUnsigned(data.asNumber());
            if (CoreRegistry::getColor(object, key) == next) {
                return false;
            }
            return CoreRegistry::setColor(object, key, next);
        }
        case 4: {
            const bool next = data.asBoolean();
            if (CoreRegistry::getBool(object, key) == next) {
                return false;
            }
            return CoreRegistry::setBool(object, key, next);
        }
        default:
            return false;
    }
}

} // namespace rive
