#pragma once

#include <cstdint>
#include <vector>

namespace quorlin::rive_preview {

// Growable little-endian byte buffer; patches overwrite fields already written.
class ByteWriter {
public:
    void writeU8(std::uint8_t value);
    void writeU16Le(std::uint16_t value);
    void writeU32Le(std::uint32_t value);
    void writeU64Le(std::uint64_t value);
    void writeF32Le(float value);
    void writeBytes(const std::vector<std::uint8_t>& bytes);

    // True only when the whole field lies inside the bytes already written.
    bool patchU16Le(std::uint64_t offset, std::uint16_t value);
    bool patchU32Le(std::uint64_t offset, std::uint32_t value);
    bool patchU64Le(std::uint64_t offset, std::uint64_t value);

    std::uint64_t offset() const { return m_bytes.size(); }
    const std::vector<std::uint8_t>& bytes() const { return m_bytes; }
    void reserve(std::uint64_t n);
    void clear() { m_bytes.clear(); }

private:
    void writeLe(std::uint64_t value, unsigned width);
    bool patchLe(std::uint64_t offset, std::uint64_t value, unsigned width);

    std::vector<std::uint8_t> m_bytes;
};

} // namespace quorlin::rive_preview
