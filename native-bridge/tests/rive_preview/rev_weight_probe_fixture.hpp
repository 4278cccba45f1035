#pragma once

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace kelvara::test {

// Builds revision-like byte buffers for the weight probe tests. Filler is
// 0xFF, which starts no field, header or name the probe looks for.
class WeightProbeBytesBuilder {
public:
    WeightProbeBytesBuilder& fill(std::size_t count) {
        m_bytes.insert(m_bytes.end(), count, 0xFF);
        return *this;
    }
    WeightProbeBytesBuilder& raw(std::initializer_list<int> bytes) {
        for (const int b : bytes) {
            m_bytes.push_back(static_cast<std::uint8_t>(b));
        }
        return *this;
    }
    WeightProbeBytesBuilder& text(const std::string& text) {
        m_bytes.insert(m_bytes.end(), text.begin(), text.end());
        return *this;
    }
    WeightProbeBytesBuilder& varint(std::uint64_t value) {
        do {
            std::uint8_t b = value & 0x7F;
            value >>= 7;
            if (value != 0) {
                b |= 0x80;
            }
            m_bytes.push_back(b);
        } while (value != 0);
        return *this;
    }
    // Name field: 04, length, text.
    WeightProbeBytesBuilder& name(const std::string& name) {
        raw({0x04, static_cast<int>(name.size())});
        return text(name);
    }
    // Parent field of form B: 05 len flag varint.
    WeightProbeBytesBuilder& parent(std::uint64_t id, int flag = 0) {
        const std::size_t length = id < 128 ? 2 : 3;
        raw({0x05, static_cast<int>(length), flag});
        return varint(id);
    }
    // Parent field of form A: 06 05 04 00 and the id as three varint bytes.
    // Unlike form B ("05 02 00 id") its bytes never read as a header for the id.
    WeightProbeBytesBuilder& parentA(std::uint64_t id) {
        raw({0x06, 0x05, 0x04, 0x00});
        return raw({static_cast<int>((id & 0x7F) | 0x80), static_cast<int>(((id >> 7) & 0x7F) | 0x80),
                    static_cast<int>((id >> 14) & 0x7F)});
    }
    // An object found by id whose parent field is of form A.
    WeightProbeBytesBuilder& objectA(int type, std::uint64_t id, std::uint64_t parentId, const std::string& objectName) {
        header(type, 0x06, id).parentA(parentId);
        return name(objectName);
    }
    // A field with a one-byte key and the given payload.
    WeightProbeBytesBuilder& field(int key, std::initializer_list<int> payload) {
        raw({key, static_cast<int>(payload.size())});
        return raw(payload);
    }
    // A field whose payload is one varint.
    WeightProbeBytesBuilder& uintField(int key, std::uint64_t value) {
        WeightProbeBytesBuilder payload;
        payload.varint(value);
        raw({key, static_cast<int>(payload.size())});
        m_bytes.insert(m_bytes.end(), payload.m_bytes.begin(), payload.m_bytes.end());
        return *this;
    }
    // A 4-byte little-endian float field.
    WeightProbeBytesBuilder& floatField(int key, float value) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof(bits));
        return field(key, {static_cast<int>(bits & 0xFF), static_cast<int>((bits >> 8) & 0xFF),
                           static_cast<int>((bits >> 16) & 0xFF), static_cast<int>(bits >> 24)});
    }
    // Object header: type, kind, id.
    WeightProbeBytesBuilder& header(int type, int kind, std::uint64_t id) {
        raw({type, kind});
        return varint(id);
    }
    // An object found by id: header, parent field, name field.
    WeightProbeBytesBuilder& object(int type, std::uint64_t id, std::uint64_t parentId, const std::string& objectName) {
        header(type, 0x06, id).parent(parentId);
        if (!objectName.empty()) {
            name(objectName);
        }
        return *this;
    }

    std::size_t size() const { return m_bytes.size(); }
    const std::vector<std::uint8_t>& bytes() const { return m_bytes; }

private:
    std::vector<std::uint8_t> m_bytes;
};

} // namespace kelvara::test
