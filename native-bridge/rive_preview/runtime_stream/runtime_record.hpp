#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace quorlin::rive_preview {

enum class RuntimePropertyValueKind : std::uint32_t {
    uint = 0,
    double_ = 1,
    string = 2,
    color = 3,
    bool_ = 4,
    bytes = 5,
};

// One decoded property value; fields that do not apply to the kind stay 0 or empty.
struct RuntimePropertyValue {
    RuntimePropertyValueKind kind = RuntimePropertyValueKind::uint;
    std::uint64_t uintValue = 0;   // uint, color (32-bit value), bool (0 or 1)
    double doubleValue = 0.0;      // double (the 32-bit float widened)
    std::string stringValue;       // string
    std::vector<std::uint8_t> bytesValue; // string and bytes payloads
};

// One object record of a runtime record stream.
struct RuntimeRecord {
    std::uint64_t typeKey = 0;
    std::uint64_t runtimeId = 0;   // 1, 2, 3 ... for components inside an artboard
    std::uint64_t componentId = 0; // same as runtimeId
    std::uint64_t globalComponentId = 0;
    std::int32_t artboardIndex = -1; // -1 before the first artboard
    std::string typeName;
    std::uint64_t offset = 0;     // input offset of the type key
    std::uint64_t byteLength = 0; // up to and including the terminating 0 key
    std::vector<std::uint8_t> rawBytes;
    std::map<std::uint64_t, std::vector<std::uint8_t>> rawProperties; // encoded value bytes per key
    std::map<std::uint64_t, RuntimePropertyValue> properties;

    bool hasProperty(std::uint64_t key) const { return properties.count(key) != 0; }
    // Null when the record has no such property.
    const RuntimePropertyValue* property(std::uint64_t key) const;
};

} // namespace quorlin::rive_preview
