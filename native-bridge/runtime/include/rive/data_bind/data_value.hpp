#pragma once

#include <cstdint>
#include <string>

namespace rive {

// One value moving through a data bind: read from a view-model value or a
// bound property, passed through converters, written to the other side.
struct DataValue {
    enum class Kind : uint8_t { none, number, string, boolean, color, enumIndex, trigger, id, list };

    Kind kind = Kind::none;
    float number = 0.0f;        // number; list length for lists
    std::string string;         // string; enum value text for enums
    bool boolean = false;
    uint32_t color = 0xFF000000; // ARGB
    uint32_t index = 0;         // enum index, trigger count, asset/artboard id

    static DataValue ofNumber(float value) {
        DataValue v;
        v.kind = Kind::number;
        v.number = value;
        return v;
    }
    static DataValue ofString(std::string value) {
        DataValue v;
        v.kind = Kind::string;
        v.string = std::move(value);
        return v;
    }
    static DataValue ofBoolean(bool value) {
        DataValue v;
        v.kind = Kind::boolean;
        v.boolean = value;
        return v;
    }
    static DataValue ofColor(uint32_t value) {
        DataValue v;
        v.kind = Kind::color;
        v.color = value;
        return v;
    }
    static DataValue ofIndex(Kind kind, uint32_t value) {
        DataValue v;
        v.kind = kind;
        v.index = value;
        return v;
    }

    bool operator==(const DataValue& other) const {
        if (kind != other.kind) {
            return false;
        }
        switch (kind) {
            case Kind::none:
                return true;
            case Kind::number:
            case Kind::list:
                // NaN never equals itself; treat two NaNs as unchanged.
                return number == other.number || (number != number && other.number != other.number);
            case Kind::string:
                return string == other.string;
            case Kind::boolean:
                return boolean == other.boolean;
            case Kind::color:
                return color == other.color;
            case Kind::enumIndex:
                return index == other.index && string == other.string;
            case Kind::trigger:
            case Kind::id:
                return index == other.index;
        }
        return false;
    }
    bool operator!=(const DataValue& other) const { return !(*this == other); }

    // The value as a number: booleans 0/1, indices and colours as they are.
    float asNumber() const;
    // The value as text (numbers without trailing zeros).
    std::string asString() const;
    bool asBoolean() const;
};

} // namespace rive
