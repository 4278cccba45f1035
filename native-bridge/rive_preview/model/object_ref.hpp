#pragma once

#include "rive_preview/model/preview_types.hpp"

#include <cstdint>
#include <string>

namespace quorlin::rive_preview {

// A reference to one object by runtime id, local id or name and type.
struct ObjectRef {
    ObjectIdSpace space = ObjectIdSpace::unknown;
    std::uint64_t localId = 0;   // 0 means none
    std::uint64_t runtimeId = 0; // 0 means none
    std::string name;
    std::string type;

    bool hasLocalId() const { return localId != 0; }
    bool hasRuntimeId() const { return runtimeId != 0; }
    bool hasName() const { return !name.empty(); }
    // "<space>:runtime:<id>", else "<space>:local:<id>", else "<space>:name:<name>:type:<type>".
    std::string stableKey() const;
    std::string displayName() const;

    bool operator==(const ObjectRef& other) const;
    bool operator!=(const ObjectRef& other) const { return !(*this == other); }
};

} // namespace quorlin::rive_preview
