#pragma once

#include "rive/refcnt.hpp"

#include <cstdint>
#include <string>

namespace rive {

class DataEnum;
class ViewModelInstance;
class ViewModelInstanceValue;

// Host-side access to one property value of a view-model instance; keeps the
// instance that holds the value alive.
class ViewModelInstanceValueRuntime {
public:
    ViewModelInstanceValueRuntime(rcp<ViewModelInstance> owner, ViewModelInstanceValue* value)
        : m_owner(std::move(owner)), m_value(value) {}
    virtual ~ViewModelInstanceValueRuntime();
    const std::string& name() const;
    // Whether the value changed since the last clearChanges.
    bool hasChanged() const { return m_changed; }
    void clearChanges() { m_changed = false; }

protected:
    rcp<ViewModelInstance> m_owner;
    ViewModelInstanceValue* m_value;
    bool m_changed = false;
};

class ViewModelInstanceBooleanRuntime : public ViewModelInstanceValueRuntime {
public:
    using ViewModelInstanceValueRuntime::ViewModelInstanceValueRuntime;
    bool value() const;
    void value(bool newValue);
};

class ViewModelInstanceNumberRuntime : public ViewModelInstanceValueRuntime {
public:
    using ViewModelInstanceValueRuntime::ViewModelInstanceValueRuntime;
    float value() const;
    void value(float newValue);
};

class ViewModelInstanceStringRuntime : public ViewModelInstanceValueRuntime {
public:
    using ViewModelInstanceValueRuntime::ViewModelInstanceValueRuntime;
    const std::string& value() const;
    void value(const std::string& newValue);
};

// Colours are 32-bit ARGB.
class ViewModelInstanceColorRuntime : public ViewModelInstanceValueRuntime {
public:
    using ViewModelInstanceValueRuntime::ViewModelInstanceValueRuntime;
    int value() const;
    void value(int newValue);
};

// Enum values are set and read by the name (key) of the enum's value.
class ViewModelInstanceEnumRuntime : public ViewModelInstanceValueRuntime {
public:
    ViewModelInstanceEnumRuntime(rcp<ViewModelInstance> owner, ViewModelInstanceValue* value, const DataEnum* dataEnum)
        : ViewModelInstanceValueRuntime(std::move(owner), value), m_enum(dataEnum) {}
    std::string value() const;
    // A name the enum does not have changes nothing.
    void value(const std::string& name);
    uint32_t valueIndex() const;

private:
    const DataEnum* m_enum;
};

class ViewModelInstanceTriggerRuntime : public ViewModelInstanceValueRuntime {
public:
    using ViewModelInstanceValueRuntime::ViewModelInstanceValueRuntime;
    void trigger();
};

} // namespace rive
