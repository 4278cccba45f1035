/*
 * Maps a property key to its field id with a switch built from the property table; an unknown key
 * gives -1.
 */
#include "rive/core_registry.hpp"

namespace rive {

int CoreRegistry::propertyFieldId(int propertyKey) {
    switch (propertyKey) {
#define RIVE_CORE_PROPERTY(key, owner, name, kind, fieldId, initial, alternate) \
    case key:                                                                   \
        return fieldId;
#include "core/generated/core_properties.def"
#undef RIVE_CORE_PROPERTY
        default:
            return -1;
    }
}

} // namespace rive
