/*
 * Clones an object through a fresh registry instance of its type, or returns null.
 */
#include "rive/core.hpp"

#include "rive/core_registry.hpp"

namespace rive {

std::unique_ptr<Core> Core::clone() const {
    std::unique_ptr<Core> copy(CoreRegistry::makeCoreInstance(coreType()));
    if (copy) {
        copy->copyPropertiesFrom(*this);
    }
    return copy;
}

} // namespace rive
