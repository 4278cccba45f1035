/*
 * Finds the view-model value that feeds a bind, following either an id path or property names
 * taken from the file's manifest.
 */
#include "data_bind/bind_source.hpp"

#include "data_bind/artboard_bindings.hpp"
#include "rive/file.hpp"
#include "rive/generated/data_bind/data_bind_context_base.hpp"

namespace rive {

DataContextValue resolveBindSource(const DataContext& context, const DataBind& bind, const File* file) {
    if (!bind.is<DataBindContext>()) {
        return {};
    }
    const std::vector<uint32_t> path = decodeIdList(bind.as<DataBindContext>()->sourcePathIds());
    if ((bind.flags() & DataBindFlags::NameBased) == 0) {
        return context.resolve(path, file);
    }
    // A name-based bind carries exactly one manifest path id, so an empty or longer list resolves
    // to nothing.
    if (file == nullptr || path.size() != 1) {
        return {};
    }
    return context.resolveNames(file->dataBindTable().manifest.pathNames(path[0]), file);
}

} // namespace rive
