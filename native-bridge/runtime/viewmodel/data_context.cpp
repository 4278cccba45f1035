/*
 * Finds view model values for data bindings, either by a path of numeric ids or by a list of
 * names. Both searches start at the nearest context and move to m_parent when a context has no
 * match, so inner data hides outer data. Within a context, each step before the last must lead to
 * a nested instance. Results carry the owning instance together with the value.
 */
#include "rive/viewmodel/data_context.hpp"

#include "rive/artboard.hpp"
#include "rive/core/binary_reader.hpp"
#include "rive/file.hpp"
#include "rive/viewmodel/viewmodel.hpp"
#include "rive/viewmodel/viewmodel_instance_value.hpp"

namespace rive {

namespace {
// Deeper paths than this are malformed (view models nest far less).
constexpr size_t kMaxPathLength = 64;

// Starts at path[1] because path[0] is the view model id that resolve has already matched. For {3,
// 1, 4}, property 1 must hold a nested instance, and property 4 is then looked up in that one.
DataContextValue descend(rcp<ViewModelInstance> instance, const std::vector<uint32_t>& path, const File* file) {
    DataContextValue found;
    for (size_t i = 1; i < path.size() && instance != nullptr; ++i) {
        ViewModelInstanceValue* value = instance->propertyValue(path[i]);
        if (value == nullptr) {
            return {};
        }
        if (i + 1 == path.size()) {
            // The value is a raw pointer, so the instance that holds it travels with it as a
            // counted reference.
            found.owner = instance;
            found.value = value;
            return found;
        }
        instance = instance->nestedInstance(value, file);
    }
    return {};
}
} // namespace

// Reads ids packed as variable-length integers, seven bits per byte: bytes 02 85 01 give ids 2 and
// 133 (5 + 128).
std::vector<uint32_t> decodeIdList(const std::vector<uint8_t>& bytes) {
    std::vector<uint32_t> ids;
    BinaryReader reader(bytes.data(), bytes.size());
    while (!reader.reachedEnd()) {
        const uint64_t id = reader.readVarUint64();
        if (reader.didOverflow()) {
            // An unfinished last id is dropped; an id wider than 64 bits
            // leaves no usable path.
            if ((bytes.back() & 0x80) == 0) {
                ids.clear();
            }
            break;
        }
        ids.push_back(static_cast<uint32_t>(id));
    }
    return ids;
}

// A path needs a view model id and at least one property id, hence the minimum of two. A context
// of another view model, or one where the descent fails, passes the search on to its parent.
DataContextValue DataContext::resolve(const std::vector<uint32_t>& path, const File* file) const {
    if (path.size() < 2 || path.size() > kMaxPathLength) {
        return {};
    }
    for (const DataContext* context = this; context != nullptr; context = context->m_parent.get()) {
        const rcp<ViewModelInstance>& instance = context->m_instance;
        if (instance == nullptr || instance->viewModel() == nullptr || file == nullptr ||
            file->viewModel(path[0]) != instance->viewModel()) {
            continue;
        }
        DataContextValue found = descend(instance, path, file);
        if (found) {
            return found;
        }
    }
    return {};
}

// Unlike resolve, names carry no view model id, so each context is tried whatever its view model
// is.
DataContextValue DataContext::resolveNames(const std::vector<std::string>& names, const File* file) const {
    if (names.empty() || names.size() > kMaxPathLength) {
        return {};
    }
    for (const DataContext* context = this; context != nullptr; context = context->m_parent.get()) {
        rcp<ViewModelInstance> instance = context->m_instance;
        for (size_t i = 0; instance != nullptr; ++i) {
            ViewModelInstanceValue* value = instance->propertyValue(names[i]);
            if (value == nullptr) {
                break;
            }
            if (i + 1 == names.size()) {
                DataContextValue found;
                found.owner = instance;
                found.value = value;
                return found;
            }
            instance = instance->nestedInstance(value, file);
        }
    }
    return {};
}

// Null when the path fails or when it ends at a value that is not a nested view model.
rcp<ViewModelInstance> DataContext::resolveInstance(const std::vector<uint32_t>& path, const File* file) const {
    DataContextValue found = resolve(path, file);
    return found ? found.owner->nestedInstance(found.value, file) : nullptr;
}

} // namespace rive
