/*
 * Builds display names from numeric keys without a lookup table, so an unknown key still gets a
 * readable name: 7 gives "type:7" or "property:7".
 */
#include "rive_preview/runtime_stream/runtime_defs.hpp"

namespace quorlin::rive_preview {

std::string RuntimeDefs::className(std::uint64_t typeKey) const {
    return "type:" + std::to_string(typeKey);
}

std::string RuntimeDefs::propertyName(std::uint64_t propertyKey) const {
    if (propertyKey == 18) {
        return "WorldTransformComponent.opacity";
    }
    return "property:" + std::to_string(propertyKey);
}

} // namespace quorlin::rive_preview
