#pragma once

#include <cstdint>
#include <string>

namespace quorlin::rive_preview {

// Display names for type and property keys.
class RuntimeDefs {
public:
    // "type:<key>" for every key.
    std::string className(std::uint64_t typeKey) const;
    // "property:<key>", except the one property name the preview needs.
    std::string propertyName(std::uint64_t propertyKey) const;
};

} // namespace quorlin::rive_preview
