/*
 * Turns a byte buffer into integers, floats, strings and byte blocks, moving a single position
 * forward through it. Variable-length numbers go through var_uint::decode, and strings, blocks and
 * skips first read such a number as their byte length. Reads compare what they need with
 * remaining() before moving, and failures go through fail().
 */
#pragma once

#include "rive/core/var_uint_codec.hpp"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace rive {

// Little-endian cursor over the bytes of a .riv file. Errors are sticky: after
// the first failed read every read returns a zero value and didOverflow()
// stays true, so a whole record can be read and checked once.
class BinaryReader {
public:
    BinaryReader(const uint8_t* bytes, size_t size) : m_bytes(bytes), m_size(size) {}

    size_t position() const { return m_position; }
    size_t remaining() const { return m_size - m_position; }
    bool reachedEnd() const { return m_position == m_size; }
    bool didOverflow() const { return m_overflowed; }
    // Moving to the end leaves remaining() at 0, which makes later reads fail too. reachedEnd() is
    // then also true, so it alone does not prove a complete read.
    void fail() {
        m_overflowed = true;
        m_position = m_size;
    }

    // Bytes AC 02 give 0x2C + (2 << 7) = 300 and move the position by 2.
    uint64_t readVarUint64() {
        const var_uint::Decoded decoded = var_uint::decode(m_bytes == nullptr ? nullptr : m_bytes + m_position, remaining());
        if (!decoded.ok()) {
            fail();
            return 0;
        }
        m_position += decoded.length;
        return decoded.value;
    }

    // A varuint that must fit 32 bits (ids, counts, enum values).
    uint32_t readVarUint32() {
        const uint64_t value = readVarUint64();
        if (value > UINT32_MAX) {
            fail();
            return 0;
        }
        return static_cast<uint32_t>(value);
    }

    uint32_t readUint32() {
        if (4 > remaining()) {
            fail();
            return 0;
        }
        const uint8_t* p = m_bytes + m_position;
        m_position += 4;
        // Shifts make the result independent of the host's byte order: 00 00 80 3F gives
        // 0x3F800000, which readFloat32 returns as 1.0.
        return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
               static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
    }

    float readFloat32() {
        const uint32_t bits = readUint32();
        float value;
        std::memcpy(&value, &bits, sizeof(value));
        return value;
    }

    uint8_t readByte() {
        if (1 > remaining()) {
            fail();
            return 0;
        }
        return m_bytes[m_position++];
    }

    bool readBool() { return readByte() != 0; }

    std::string readString() {
        const uint64_t length = readVarUint64();
        // A failed length read returns 0, which would pass the size test, so the flag is checked
        // too. Comparing before the cast keeps an oversized length from being truncated or
        // wrapping the position.
        if (m_overflowed || length > remaining()) {
            fail();
            return std::string();
        }
        std::string value(reinterpret_cast<const char*>(m_bytes + m_position),
                          static_cast<size_t>(length));
        m_position += static_cast<size_t>(length);
        return value;
    }

    std::vector<uint8_t> readBytes() {
        const uint64_t length = readVarUint64();
        if (m_overflowed || length > remaining()) {
            fail();
            return {};
        }
        const uint8_t* start = m_bytes + m_position;
        m_position += static_cast<size_t>(length);
        return std::vector<uint8_t>(start, start + length);
    }

    // Skips a length-prefixed block without copying it.
    void skipBytes() {
        const uint64_t length = readVarUint64();
        if (m_overflowed || length > remaining()) {
            fail();
            return;
        }
        m_position += static_cast<size_t>(length);
    }

private:
    // Not owned: the buffer must outlive the reader.
    const uint8_t* m_bytes;
    size_t m_size;
    // Never exceeds m_size, so remaining() cannot wrap.
    size_t m_position = 0;
    bool m_overflowed = false;
};

} // namespace rive
