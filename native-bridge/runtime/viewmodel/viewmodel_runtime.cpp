/*
 * Public face of view models: one wrapper describes a view model, the other gives access to an
 * instance's values by slash-separated paths. A path is walked through nested instances to a value
 * and its owner, the value's type is checked, and a typed handle is created and cached in
 * m_properties. Handles belong to the instance wrapper, so callers get raw pointers that must not
 * outlive it.
 */
#include "rive/viewmodel/viewmodel_runtime.hpp"

#include "rive/file.hpp"
#include "rive/generated/viewmodel/viewmodel_instance_boolean_base.hpp"
#include "rive/generated/viewmodel/viewmodel_instance_color_base.hpp"
#include "rive/generated/viewmodel/viewmodel_instance_enum_base.hpp"
#include "rive/generated/viewmodel/viewmodel_instance_number_base.hpp"
#include "rive/generated/viewmodel/viewmodel_instance_string_base.hpp"
#include "rive/generated/viewmodel/viewmodel_instance_trigger_base.hpp"
#include "rive/generated/viewmodel/viewmodel_property_enum_custom_base.hpp"
#include "rive/viewmodel/data_enum.hpp"
#include "rive/viewmodel/viewmodel.hpp"
#include "rive/viewmodel/viewmodel_instance_value.hpp"
#include "rive/viewmodel/viewmodel_instance_value_runtime.hpp"
#include "rive/viewmodel/viewmodel_instance.hpp"
#include "rive/viewmodel/viewmodel_property.hpp"

namespace rive {

namespace {
// A null view model gives an empty list, which properties() relies on for a missing instance.
std::vector<PropertyData> describe(const ViewModel* viewModel) {
    std::vector<PropertyData> result;
    if (viewModel == nullptr) {
        return result;
    }
    result.reserve(viewModel->propertyCount());
    for (const ViewModelProperty* property : viewModel->properties()) {
        result.push_back({property->dataType(), property->name()});
    }
    return result;
}

// Gives name() something with static lifetime to refer to when there is no instance.
const std::string& emptyString() {
    static const std::string empty;
    return empty;
}
} // namespace

// These methods use m_viewModel without a null test, so the wrapper must be built on a real view
// model.
const std::string& ViewModelRuntime::name() const { return m_viewModel->name(); }
size_t ViewModelRuntime::propertyCount() const { return m_viewModel->propertyCount(); }
std::vector<PropertyData> ViewModelRuntime::properties() const { return describe(m_viewModel); }
size_t ViewModelRuntime::instanceCount() const { return m_viewModel->instanceCount(); }

std::vector<std::string> ViewModelRuntime::instanceNames() const {
    std::vector<std::string> names;
    for (const ViewModelInstance* instance : m_viewModel->instances()) {
        names.push_back(instance->name());
    }
    return names;
}

ViewModelInstanceRuntime::ViewModelInstanceRuntime(rcp<ViewModelInstance> instance, const File* file)
    : m_instance(std::move(instance)), m_file(file) {}

ViewModelInstanceRuntime::~ViewModelInstanceRuntime() = default;

const std::string& ViewModelInstanceRuntime::name() const {
    return m_instance ? m_instance->name() : emptyString();
}

size_t ViewModelInstanceRuntime::propertyCount() const {
    return m_instance && m_instance->viewModel() ? m_instance->viewModel()->propertyCount() : 0;
}

std::vector<PropertyData> ViewModelInstanceRuntime::properties() const {
    return describe(m_instance ? m_instance->viewModel() : nullptr);
}

// Walks the path one segment at a time and leaves in owner the instance that holds the returned
// value. For "panel/title", "panel" is looked up in m_instance, owner becomes its nested instance,
// and "title" is looked up there. Null when a segment is unknown or a middle one is not a nested
// view model.
ViewModelInstanceValue* ViewModelInstanceRuntime::resolve(const std::string& path,
                                                          rcp<ViewModelInstance>& owner) const {
    owner = m_instance;
    if (owner == nullptr || path.empty()) {
        return nullptr;
    }
    size_t start = 0;
    for (;;) {
        const size_t slash = path.find('/', start);
        // On the last segment slash is npos, and npos - start is still larger than what remains,
        // so substr takes the rest of the path.
        ViewModelInstanceValue* value = owner->propertyValue(path.substr(start, slash - start));
        if (slash == std::string::npos || value == nullptr) {
            return value;
        }
        owner = owner->nestedInstance(value, m_file);
        if (owner == nullptr) {
            return nullptr;
        }
        start = slash + 1;
    }
}

// The type is checked before the cache is touched, so a wrong-typed request returns null and adds
// no slot.
template <typename Runtime, typename Value> Runtime* ViewModelInstanceRuntime::property(const std::string& path) {
    rcp<ViewModelInstance> owner;
    ViewModelInstanceValue* value = resolve(path, owner);
    if (value == nullptr || !value->is<Value>()) {
        return nullptr;
    }
    // Repeated requests for a path return the same handle, so its changed state is shared by all
    // who ask. The slot is keyed by the full path, and the handle receives the owner along with
    // the value.
    auto& slot = m_properties[path];
    // Replacing a slot destroys the handle in it, and with it the target of pointers handed out
    // before.
    if (slot == nullptr || dynamic_cast<Runtime*>(slot.get()) == nullptr) {
        slot = std::make_unique<Runtime>(owner, value);
    }
    return static_cast<Runtime*>(slot.get());
}

ViewModelInstanceBooleanRuntime* ViewModelInstanceRuntime::propertyBoolean(const std::string& path) {
    return property<ViewModelInstanceBooleanRuntime, ViewModelInstanceBoolean>(path);
}

ViewModelInstanceNumberRuntime* ViewModelInstanceRuntime::propertyNumber(const std::string& path) {
    return property<ViewModelInstanceNumberRuntime, ViewModelInstanceNumber>(path);
}

ViewModelInstanceStringRuntime* ViewModelInstanceRuntime::propertyString(const std::string& path) {
    return property<ViewModelInstanceStringRuntime, ViewModelInstanceString>(path);
}

ViewModelInstanceColorRuntime* ViewModelInstanceRuntime::propertyColor(const std::string& path) {
    return property<ViewModelInstanceColorRuntime, ViewModelInstanceColor>(path);
}

ViewModelInstanceTriggerRuntime* ViewModelInstanceRuntime::propertyTrigger(const std::string& path) {
    return property<ViewModelInstanceTriggerRuntime, ViewModelInstanceTrigger>(path);
}

// Written apart from property() because the enum handle needs a third argument, the entries that
// map between index and key.
ViewModelInstanceEnumRuntime* ViewModelInstanceRuntime::propertyEnum(const std::string& path) {
    rcp<ViewModelInstance> owner;
    ViewModelInstanceValue* value = resolve(path, owner);
    if (value == nullptr || !value->is<ViewModelInstanceEnum>()) {
        return nullptr;
    }
    // Custom enums name their file enum; system enums have none here.
    const DataEnum* dataEnum = nullptr;
    const ViewModelProperty* property = value->viewModelProperty();
    if (m_file != nullptr && property != nullptr && property->is<ViewModelPropertyEnumCustom>()) {
        const uint32_t id = property->as<ViewModelPropertyEnumCustom>()->enumId();
        // enumId is an index into the file's enums. With an id out of range the handle is still
        // created, but without entries it reads as an empty string and ignores writes.
        dataEnum = id < m_file->enums().size() ? m_file->enums()[id] : nullptr;
    }
    auto& slot = m_properties[path];
    if (slot == nullptr || dynamic_cast<ViewModelInstanceEnumRuntime*>(slot.get()) == nullptr) {
        slot = std::make_unique<ViewModelInstanceEnumRuntime>(owner, value, dataEnum);
    }
    return static_cast<ViewModelInstanceEnumRuntime*>(slot.get());
}

} // namespace rive
