/*
 * Typed handles through which callers read and write single view model values. Each handle casts
 * m_value to its concrete type without a test, so it must be built on a value of the matching
 * type. Setters write straight to the shared value and raise m_changed, even when the new value
 * equals the old one.
 */
#include "rive/viewmodel/viewmodel_instance_value_runtime.hpp"

#include "rive/generated/viewmodel/data_enum_value_base.hpp"
#include "rive/generated/viewmodel/viewmodel_instance_boolean_base.hpp"
#include "rive/generated/viewmodel/viewmodel_instance_color_base.hpp"
#include "rive/generated/viewmodel/viewmodel_instance_enum_base.hpp"
#include "rive/generated/viewmodel/viewmodel_instance_number_base.hpp"
#include "rive/generated/viewmodel/viewmodel_instance_string_base.hpp"
#include "rive/generated/viewmodel/viewmodel_instance_trigger_base.hpp"
#include "rive/viewmodel/data_enum.hpp"
#include "rive/viewmodel/viewmodel_instance.hpp"
#include "rive/viewmodel/viewmodel_property.hpp"

namespace rive {

ViewModelInstanceValueRuntime::~ViewModelInstanceValueRuntime() = default;

const std::string& ViewModelInstanceValueRuntime::name() const {
    // The function returns a reference, so the fallback for an unlinked value needs static
    // lifetime.
    static const std::string empty;
    return m_value->viewModelProperty() != nullptr ? m_value->viewModelProperty()->name() : empty;
}

bool ViewModelInstanceBooleanRuntime::value() const { return m_value->as<ViewModelInstanceBoolean>()->propertyValue(); }

void ViewModelInstanceBooleanRuntime::value(bool newValue) {
    m_value->as<ViewModelInstanceBoolean>()->propertyValue(newValue);
    m_changed = true;
}

float ViewModelInstanceNumberRuntime::value() const { return m_value->as<ViewModelInstanceNumber>()->propertyValue(); }

void ViewModelInstanceNumberRuntime::value(float newValue) {
    m_value->as<ViewModelInstanceNumber>()->propertyValue(newValue);
    m_changed = true;
}

const std::string& ViewModelInstanceStringRuntime::value() const {
    return m_value->as<ViewModelInstanceString>()->propertyValue();
}

void ViewModelInstanceStringRuntime::value(const std::string& newValue) {
    m_value->as<ViewModelInstanceString>()->propertyValue(newValue);
    m_changed = true;
}

// Colors are unsigned 32-bit in the value and signed here, with the same bits: 0xFF0000FF reads as
// -16776961, and the setter casts it back.
int ViewModelInstanceColorRuntime::value() const {
    return static_cast<int>(m_value->as<ViewModelInstanceColor>()->propertyValue());
}

void ViewModelInstanceColorRuntime::value(int newValue) {
    m_value->as<ViewModelInstanceColor>()->propertyValue(static_cast<uint32_t>(newValue));
    m_changed = true;
}

uint32_t ViewModelInstanceEnumRuntime::valueIndex() const {
    return m_value->as<ViewModelInstanceEnum>()->propertyValue();
}

// Returns the entry's key, not its display text. A missing enum or an index past its entries gives
// an empty string.
std::string ViewModelInstanceEnumRuntime::value() const {
    if (m_enum == nullptr || valueIndex() >= m_enum->values().size()) {
        return std::string();
    }
    return m_enum->values()[valueIndex()]->key();
}

// Matches against keys, as the getter returns them, and stores the position of the first match. An
// unknown name or a missing enum leaves both the value and m_changed as they were.
void ViewModelInstanceEnumRuntime::value(const std::string& name) {
    if (m_enum == nullptr) {
        return;
    }
    const std::vector<DataEnumValue*>& values = m_enum->values();
    for (size_t i = 0; i < values.size(); ++i) {
        if (values[i]->key() == name) {
            m_value->as<ViewModelInstanceEnum>()->propertyValue(static_cast<uint32_t>(i));
            m_changed = true;
            return;
        }
    }
}

// A trigger is a counter, so firing it is visible as a changed number: two calls take it from 4 to
// 6, which a flag could not tell from one.
void ViewModelInstanceTriggerRuntime::trigger() {
    auto* trigger = m_value->as<ViewModelInstanceTrigger>();
    trigger->propertyValue(trigger->propertyValue() + 1);
    m_changed = true;
}

} // namespace rive
