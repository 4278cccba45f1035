/*
 * Decodes little-endian values from a byte vector while tracking an offset. The reads and skip
 * pass through require, which compares the request with what remains and reports a shortfall; only
 * then does the offset move. The fixed-width integer reads share readLe, and the float read builds
 * on the 32-bit one.
 */
#include "rive_preview/core/byte_reader.hpp"

#include <cstring>

namespace quorlin::rive_preview {

ByteReader::ByteReader(const std::vector<std::uint8_t>& bytes, Diagnostics* diagnostics)
    : m_bytes(bytes), m_diagnostics(diagnostics) {}

std::uint64_t ByteReader::remaining() const {
    // The vector is held by reference and could shrink below the offset; the result is then 0
    // instead of a wrapped difference.
    const std::uint64_t total = m_bytes.size();
    return m_offset < total ? total - m_offset : 0;
}

bool ByteReader::require(std::uint64_t n, const char* label) const {
    // Comparing with the remainder avoids computing offset + n, which could wrap for a huge n.
    if (n <= remaining()) {
        return true;
    }
    reportError("byte_reader.out_of_bounds", std::string(label) + " exceeds available input bytes");
    return false;
}

// Caller has checked that `width` bytes remain.
std::uint64_t ByteReader::readLe(unsigned width) {
    std::uint64_t value = 0;
    for (unsigned i = 0; i < width; ++i) {
        // The byte is widened before the shift because a 32-bit int cannot be shifted by 32 or
        // more. The bytes 0x34 0x12 give 0x1234.
        value |= static_cast<std::uint64_t>(m_bytes[static_cast<std::size_t>(m_offset + i)]) << (8 * i);
    }
    m_offset += width;
    return value;
}

bool ByteReader::readU8(std::uint8_t& out) {
    if (!require(1, "readU8")) {
        return false;
    }
    out = static_cast<std::uint8_t>(readLe(1));
    return true;
}

bool ByteReader::readU16Le(std::uint16_t& out) {
    if (!require(2, "readU16Le")) {
        return false;
    }
    out = static_cast<std::uint16_t>(readLe(2));
    return true;
}

bool ByteReader::readU32Le(std::uint32_t& out) {
    if (!require(4, "readU32Le")) {
        return false;
    }
    out = static_cast<std::uint32_t>(readLe(4));
    return true;
}

bool ByteReader::readU64Le(std::uint64_t& out) {
    if (!require(8, "readU64Le")) {
        return false;
    }
    out = readLe(8);
    return true;
}

bool ByteReader::readF32Le(float& out) {
    std::uint32_t bits = 0;
    // An overrun here is reported under the label "readU32Le".
    if (!readU32Le(bits)) {
        return false;
    }
    static_assert(sizeof(float) == sizeof(std::uint32_t), "IEEE-754 single precision expected");
    // Copying the bits avoids reading an integer through a float pointer, which is undefined.
    std::memcpy(&out, &bits, sizeof(out));
    return true;
}

bool ByteReader::readBytes(std::uint64_t n, std::vector<std::uint8_t>& out) {
    if (!require(n, "readBytes")) {
        return false;
    }
    const auto begin = m_bytes.begin() + static_cast<std::ptrdiff_t>(m_offset);
    out.assign(begin, begin + static_cast<std::ptrdiff_t>(n));
    m_offset += n;
    return true;
}

bool ByteReader::skip(std::uint64_t n) {
    if (!require(n, "skip")) {
        return false;
    }
    m_offset += n;
    return true;
}

// At the end of the input this succeeds and leaves out empty.
bool ByteReader::readRemaining(std::vector<std::uint8_t>& out) {
    return readBytes(remaining(), out);
}

bool ByteReader::seek(std::uint64_t position) {
    // A position equal to the size is allowed and leaves nothing remaining.
    if (position > m_bytes.size()) {
        reportError("byte_reader.seek_out_of_bounds", "seek offset exceeds available input bytes");
        return false;
    }
    m_offset = position;
    return true;
}

void ByteReader::reportError(std::string code, std::string message) const {
    if (m_diagnostics != nullptr) {
        m_diagnostics->error(std::move(code), std::move(message));
    }
}

} // namespace quorlin::rive_preview
