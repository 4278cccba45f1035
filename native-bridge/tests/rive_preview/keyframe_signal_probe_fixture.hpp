#pragma once

// Builds raw revision-stream bytes for the keyframe and signal probe tests.
// 0xFF is the neutral filler: it is no key, no length and no printable text.

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace kelvara::test {

class ProbeBytes {
public:
    using Bytes = std::vector<std::uint8_t>;

    ProbeBytes& raw(std::initializer_list<int> values) {
        for (const int value : values) {
            m_bytes.push_back(static_cast<std::uint8_t>(value));
        }
        return *this;
    }
    ProbeBytes& raw(const Bytes& bytes) {
        m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
        return *this;
    }
    ProbeBytes& fill(std::size_t count = 4, std::uint8_t value = 0xFF) {
        m_bytes.insert(m_bytes.end(), count, value);
        return *this;
    }
    ProbeBytes& text(const std::string& text) {
        m_bytes.insert(m_bytes.end(), text.begin(), text.end());
        return *this;
    }
    ProbeBytes& varint(std::uint64_t value) {
        do {
            std::uint8_t b = static_cast<std::uint8_t>(value & 0x7F);
            value >>= 7;
            m_bytes.push_back(value != 0 ? static_cast<std::uint8_t>(b | 0x80) : b);
        } while (value != 0);
        return *this;
    }
    // Property key, one length byte, payload.
    ProbeBytes& field(std::uint64_t key, const Bytes& payload) {
        varint(key);
        m_bytes.push_back(static_cast<std::uint8_t>(payload.size()));
        return raw(payload);
    }

    // Type key 31, header, fps field 54, name field 55, duration 57 and loop 59.
    ProbeBytes& animationBlock(const Bytes& header, const std::string& name) {
        raw({31}).raw(header).field(54, {0x00});
        raw({55, static_cast<int>(name.size())}).text(name);
        return field(57, {0x00}).field(59, {0x00});
    }
    // Type key 25, header, object id field 51, animation reference field 52.
    ProbeBytes& keyedObject(const Bytes& header, const Bytes& animationRef, const Bytes& objectId = {0x07}) {
        return raw({25}).raw(header).field(51, objectId).field(52, animationRef);
    }
    // Type key 26, header, owner reference field 71, property key field 53.
    ProbeBytes& keyedProperty(const Bytes& header, const Bytes& keyedObjectRef, std::uint64_t propertyKey = 13) {
        raw({26}).raw(header).field(71, keyedObjectRef);
        Bytes key;
        std::uint64_t v = propertyKey;
        do {
            std::uint8_t b = static_cast<std::uint8_t>(v & 0x7F);
            v >>= 7;
            key.push_back(v != 0 ? static_cast<std::uint8_t>(b | 0x80) : b);
        } while (v != 0);
        return field(53, key);
    }

    struct KeyFrame {
        std::uint64_t typeKey = 30;
        Bytes header = {0xE1, 0xE2, 0xE3, 0xE4};
        Bytes keyedPropertyRef;
        std::optional<Bytes> frame;  // field 67
        bool interpolation = false;  // field 68
        bool interpolator = false;   // field 69
        std::optional<Bytes> value;  // under the type's value key
    };
    static std::uint64_t valueKeyOf(std::uint64_t typeKey) {
        switch (typeKey) {
            case 30: return 70;
            case 37: return 88;
            case 50: return 122;
            case 84: return 181;
            case 142: return 280;
            default: return 631;
        }
    }
    ProbeBytes& keyFrame(const KeyFrame& kf) {
        varint(kf.typeKey).raw(kf.header).field(72, kf.keyedPropertyRef);
        if (kf.frame) {
            field(67, *kf.frame);
        }
        if (kf.interpolation) {
            field(68, {0x01});
        }
        if (kf.interpolator) {
            field(69, {0x02});
        }
        if (kf.value) {
            field(valueKeyOf(kf.typeKey), *kf.value);
        }
        return *this;
    }

    std::size_t size() const { return m_bytes.size(); }
    const Bytes& bytes() const { return m_bytes; }

private:
    Bytes m_bytes;
};

} // namespace kelvara::test
