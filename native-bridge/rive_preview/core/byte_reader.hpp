#pragma once

#include "rive_preview/core/diagnostics.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace quorlin::rive_preview {

// Bounds-checked little-endian cursor over a byte vector it does not own.
// Overruns are reported into the optional Diagnostics; a failed operation
// never moves the offset nor touches its out argument.
class ByteReader {
public:
    ByteReader(const std::vector<std::uint8_t>& bytes, Diagnostics* diagnostics);
    // The reader keeps a reference: a temporary vector would dangle.
    ByteReader(std::vector<std::uint8_t>&&, Diagnostics*) = delete;

    std::uint64_t offset() const { return m_offset; }
    std::uint64_t size() const { return m_bytes.size(); }
    std::uint64_t remaining() const;
    bool canRead(std::uint64_t n) const { return n <= remaining(); }
    bool require(std::uint64_t n, const char* label) const;

    bool readU8(std::uint8_t& out);
    bool readU16Le(std::uint16_t& out);
    bool readU32Le(std::uint32_t& out);
    bool readU64Le(std::uint64_t& out);
    bool readF32Le(float& out);
    bool readBytes(std::uint64_t n, std::vector<std::uint8_t>& out);
    bool skip(std::uint64_t n);
    bool readRemaining(std::vector<std::uint8_t>& out);
    bool seek(std::uint64_t position);

    void reportError(std::string code, std::string message) const;

private:
    std::uint64_t readLe(unsigned width);

    const std::vector<std::uint8_t>& m_bytes;
    Diagnostics* m_diagnostics = nullptr;
    std::uint64_t m_offset = 0;
};

} // namespace quorlin::rive_preview
