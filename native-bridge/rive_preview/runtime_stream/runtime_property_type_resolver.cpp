/*
 * Decides how a property value is laid out in the stream, which tells a parser how many bytes to
 * consume. Resolution goes from the fixed list of byte-block keys to the runtime registry, then to
 * the stream's own ToC, and ends at uint, so a key unknown to all three still gets a kind.
 */
#include "rive_preview/runtime_stream/runtime_property_type_resolver.hpp"

#include "rive/core_registry.hpp"

#include <limits>
#include <set>

namespace quorlin::rive_preview {

namespace {

// A key beyond the registry's signed 32-bit range must not wrap into a known key.
int registryFieldId(std::uint64_t propertyKey) {
    if (propertyKey > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
        // fromCoreFieldId turns -1 into no answer, so resolve goes on to the ToC for such a key.
        return -1;
    }
    return rive::CoreRegistry::propertyFieldId(static_cast<int>(propertyKey));
}

} // namespace

bool isKnownBytesProperty(std::uint64_t propertyKey) {
    static const std::set<std::uint64_t> keys = {212, 223, 359, 582, 588, 711, 866, 868, 871, 911, 920, 963};
    return keys.count(propertyKey) != 0;
}

RuntimePropertyValueKind RuntimePropertyTypeResolver::resolve(
    std::uint64_t propertyKey, const std::map<std::uint64_t, RuntimePropertyValueKind>& tocKinds) {
    // Must come before the registry, which would answer string for these keys.
    if (isKnownBytesProperty(propertyKey)) {
        return RuntimePropertyValueKind::bytes;
    }
    if (const auto kind = fromCoreFieldId(registryFieldId(propertyKey))) {
        return *kind;
    }
    const auto it = tocKinds.find(propertyKey);
    if (it != tocKinds.end()) {
        return it->second;
    }
    return RuntimePropertyValueKind::uint;
}

std::optional<RuntimePropertyValueKind> RuntimePropertyTypeResolver::fromHeaderFieldId(std::uint8_t fieldType) {
    switch (fieldType) {
        case 0:
            return RuntimePropertyValueKind::uint;
        case 1:
            return RuntimePropertyValueKind::string;
        case 2:
            return RuntimePropertyValueKind::double_;
        case 3:
            return RuntimePropertyValueKind::color;
        default:
            return std::nullopt;
    }
}

std::optional<RuntimePropertyValueKind> RuntimePropertyTypeResolver::fromCoreFieldId(std::int32_t fieldId) {
    if (fieldId == 4) {
        return RuntimePropertyValueKind::bool_;
    }
    if (fieldId < 0 || fieldId > 3) {
        return std::nullopt;
    }
    // Goes through the switch because field codes and kinds are numbered differently: code 1 is
    // string, but kind 1 is double_.
    return fromHeaderFieldId(static_cast<std::uint8_t>(fieldId));
}

} // namespace quorlin::rive_preview
