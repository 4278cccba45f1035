#pragma once

#include "rive/viewmodel/data_context.hpp"

namespace rive {

class DataBind;
class File;

// The view-model value a bind's source path names in a context: a path of
// ids (view model, then properties), or with flag bit 4 one path id of the
// file's manifest, whose property names are followed from the context's
// instance. Nothing when the path does not resolve.
DataContextValue resolveBindSource(const DataContext& context, const DataBind& bind, const File* file);

} // namespace rive
