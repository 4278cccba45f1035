#pragma once

#include "rive/generated/viewmodel/data_enum_base.hpp"

#include <string>
#include <vector>

namespace rive {

class DataEnumValue;

// An enum of the file with its values in order.
class DataEnum : public DataEnumBase {
public:
    const std::vector<DataEnumValue*>& values() const { return m_values; }
    void addValue(DataEnumValue* value) { m_values.push_back(value); }
    // The text of value i: its value, or its key when the value is empty.
    std::string valueText(size_t index) const;

private:
    std::vector<DataEnumValue*> m_values;
};

} // namespace rive
