#pragma once

#include "rive/refcnt.hpp"
#include "rive/viewmodel/viewmodel_instance.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace rive {

class File;
class ViewModelInstanceValue;

// One value a data-bind path found: the value and the instance holding it
// (kept alive by the reference).
struct DataContextValue {
    rcp<ViewModelInstance> owner;
    ViewModelInstanceValue* value = nullptr;
    explicit operator bool() const { return value != nullptr; }
};

// What an artboard is bound to: one view-model instance, kept alive while
// bound, and the context of the host artboard it is nested in (if any).
class DataContext {
public:
    explicit DataContext(rcp<ViewModelInstance> instance, std::shared_ptr<DataContext> parent = nullptr)
        : m_instance(std::move(instance)), m_parent(std::move(parent)) {}
    const rcp<ViewModelInstance>& viewModelInstance() const { return m_instance; }
    const std::shared_ptr<DataContext>& parent() const { return m_parent; }

    // Resolves an absolute path [view model, property ids...]: the first
    // instance of that view model on the way up (this context, then the
    // parents) and the property ids descended from it. Nothing when any step
    // is missing.
    DataContextValue resolve(const std::vector<uint32_t>& path, const File* file) const;
    // Resolves a path of property names (a name-based bind's): from the
    // first context on the way up whose instance has them, any view model;
    // names before the last descend through view-model properties.
    DataContextValue resolveNames(const std::vector<std::string>& names, const File* file) const;
    // The view-model instance a path ending at a view-model property names.
    rcp<ViewModelInstance> resolveInstance(const std::vector<uint32_t>& path, const File* file) const;

private:
    rcp<ViewModelInstance> m_instance;
    std::shared_ptr<DataContext> m_parent;
};

// Decodes a list of varuints (a source path); stops at a truncated value.
std::vector<uint32_t> decodeIdList(const std::vector<uint8_t>& bytes);

} // namespace rive
