/*
 * Derives a text key for an object reference from the strongest identifier it has, and compares
 * references field by field.
 */
#include "rive_preview/model/object_ref.hpp"

namespace quorlin::rive_preview {

std::string ObjectRef::stableKey() const {
    std::string key = toString(space) + ":";
    // A runtime id wins over a local id, so with runtimeId 7 and localId 3 the key ends in
    // "runtime:7".
    if (runtimeId != 0) {
        return key + "runtime:" + std::to_string(runtimeId);
    }
    if (localId != 0) {
        return key + "local:" + std::to_string(localId);
    }
    return key + "name:" + name + ":type:" + type;
}

std::string ObjectRef::displayName() const {
    return name.empty() ? stableKey() : name;
}

// Stricter than comparing stable keys: two references with the same runtime id but different names
// share a key and are still unequal.
bool ObjectRef::operator==(const ObjectRef& other) const {
    return space == other.space && localId == other.localId && runtimeId == other.runtimeId && name == other.name &&
           type == other.type;
}

} // namespace quorlin::rive_preview
