#pragma once

#include "rive/gl/gl_functions.hpp"

namespace rive::gl {

// Resolves one GL entry point by name; null when it is unknown.
using GLProcLookup = void* (*)(const char* name);

// Fills the process-wide GL entry points (glFunctions()) from lookup.
// Returns 1 when every entry point was found, 0 otherwise (a null lookup
// included); a table with gaps is still published, as the caller decides
// whether the context is usable.
int gladLoadCustomLoader(GLProcLookup lookup);

} // namespace rive::gl
