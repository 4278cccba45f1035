/*
 * Builds a growing byte buffer of little-endian values. Writes append at the end, while patches
 * overwrite bytes already there, so a field can be written as a placeholder and filled in once its
 * value is known. Multi-byte values go through writeLe or patchLe.
 */
#include "rive_preview/core/byte_writer.hpp"

#include <cstring>

namespace quorlin::rive_preview {

// The lowest byte goes first: 0x1234 with width 2 appends 0x34, then 0x12.
void ByteWriter::writeLe(std::uint64_t value, unsigned width) {
    for (unsigned i = 0; i < width; ++i) {
        m_bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

bool ByteWriter::patchLe(std::uint64_t offset, std::uint64_t value, unsigned width) {
    // Written as a subtraction so an offset near the top of u64 cannot wrap.
    const std::uint64_t size = m_bytes.size();
    // The first test keeps size - width from wrapping. With 10 bytes and width 4, offset 6 is
    // accepted and 7 is refused.
    if (size < width || offset > size - width) {
        return false;
    }
    for (unsigned i = 0; i < width; ++i) {
        m_bytes[static_cast<std::size_t>(offset + i)] = static_cast<std::uint8_t>(value >> (8 * i));
    }
    return true;
}

void ByteWriter::writeU8(std::uint8_t value) { m_bytes.push_back(value); }
void ByteWriter::writeU16Le(std::uint16_t value) { writeLe(value, 2); }
void ByteWriter::writeU32Le(std::uint32_t value) { writeLe(value, 4); }
void ByteWriter::writeU64Le(std::uint64_t value) { writeLe(value, 8); }

void ByteWriter::writeF32Le(float value) {
    std::uint32_t bits = 0;
    static_assert(sizeof(float) == sizeof(std::uint32_t), "IEEE-754 single precision expected");
    // The float's bit pattern is copied unchanged, matching a read that copies it back.
    std::memcpy(&bits, &value, sizeof(bits));
    writeU32Le(bits);
}

void ByteWriter::writeBytes(const std::vector<std::uint8_t>& bytes) {
    if (&bytes == &m_bytes) {
        // Appending a vector to itself: inserting from its own range is undefined.
        const std::vector<std::uint8_t> copy = bytes;
        m_bytes.insert(m_bytes.end(), copy.begin(), copy.end());
        return;
    }
    m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
}

bool ByteWriter::patchU16Le(std::uint64_t offset, std::uint16_t value) { return patchLe(offset, value, 2); }
bool ByteWriter::patchU32Le(std::uint64_t offset, std::uint32_t value) { return patchLe(offset, value, 4); }
bool ByteWriter::patchU64Le(std::uint64_t offset, std::uint64_t value) { return patchLe(offset, value, 8); }

// This sets aside capacity only; patching bytes that are reserved but not yet written still fails.
void ByteWriter::reserve(std::uint64_t n) { m_bytes.reserve(static_cast<std::size_t>(n)); }

} // namespace quorlin::rive_preview
