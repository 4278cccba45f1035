/*
 * Reads one tagged value as a number, text or truth, converting from whichever kind it holds, so
 * callers need not check the kind first.
 */
#include "rive/data_bind/data_value.hpp"

#include <cmath>
#include <cstdio>

namespace rive {

float DataValue::asNumber() const {
    switch (kind) {
        case Kind::number:
        case Kind::list:
            return number;
        case Kind::boolean:
            return boolean ? 1.0f : 0.0f;
        case Kind::color:
            return static_cast<float>(color);
        case Kind::enumIndex:
        case Kind::trigger:
        case Kind::id:
            return static_cast<float>(index);
        case Kind::string: {
            char* end = nullptr;
            // strtof skips leading space and stops at the first character that does not fit, so
            // "12px" gives 12; text with no number, or one that overflows, gives 0.
            const float parsed = std::strtof(string.c_str(), &end);
            return end != string.c_str() && std::isfinite(parsed) ? parsed : 0.0f;
        }
        case Kind::none:
            break;
    }
    return 0.0f;
}

std::string DataValue::asString() const {
    switch (kind) {
        case Kind::string:
        case Kind::enumIndex:
            return string;
        case Kind::boolean:
            return boolean ? "true" : "false";
        case Kind::none:
            return std::string();
        default: {
            // Numbers, colours, ids, triggers and lists print through %g, which keeps six
            // significant digits: 1234567 becomes 1.23457e+06.
            const float value = asNumber();
            if (!std::isfinite(value)) {
                return "0";
            }
            char text[64];
            std::snprintf(text, sizeof(text), "%g", static_cast<double>(value));
            return text;
        }
    }
}

bool DataValue::asBoolean() const {
    switch (kind) {
        case Kind::boolean:
            return boolean;
        case Kind::string:
            // Only these two spellings count as true, so "2" or "TRUE" is false.
            return string == "true" || string == "1";
        default:
            return asNumber() != 0.0f;
    }
}

} // namespace rive
