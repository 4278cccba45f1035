#pragma once

#include "rive_preview/runtime_stream/runtime_record.hpp"

#include <cstdint>
#include <map>
#include <optional>

namespace quorlin::rive_preview {

// The 12 property keys whose payload is a byte block although the runtime
// registry files them as strings.
bool isKnownBytesProperty(std::uint64_t propertyKey);

// Chooses how a property value is encoded, from the runtime registry and the
// stream's own property ToC.
class RuntimePropertyTypeResolver {
public:
    static RuntimePropertyValueKind resolve(std::uint64_t propertyKey,
                                            const std::map<std::uint64_t, RuntimePropertyValueKind>& tocKinds);
    // ToC field type: 0 uint, 1 string, 2 double, 3 colour.
    static std::optional<RuntimePropertyValueKind> fromHeaderFieldId(std::uint8_t fieldType);
    // Registry field id: 0 uint, 1 string, 2 double, 3 colour, 4 bool.
    static std::optional<RuntimePropertyValueKind> fromCoreFieldId(std::int32_t fieldId);
};

} // namespace quorlin::rive_preview
