/*
 * Looks up an enum entry's text by index, falling back to its key when its value is empty.
 */
#include "rive/viewmodel/data_enum.hpp"

#include "rive/generated/viewmodel/data_enum_value_base.hpp"

namespace rive {

std::string DataEnum::valueText(size_t index) const {
    if (index >= m_values.size()) {
        return std::string();
    }
    const DataEnumValue* value = m_values[index];
    return value->value().empty() ? value->key() : value->value();
}

} // namespace rive
