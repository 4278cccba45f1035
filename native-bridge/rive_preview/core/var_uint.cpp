#include "rive_preview/core/var_uint.hpp"

namespace quorlin::rive_preview {

bool VarUint::read(ByteReader& reader, std::uint64_t& value) {
    constexpr unsigned kMaxBytes = 10;
    value = 0;
    for (unsigned i = 0; i < kMaxBytes; ++i) {
        std::uint8_t byte = 0;
        if (!reader.readU8(byte)) {
            return false;
        }
        const unsigned shift = 7 * i;
        // The tenth group has room for bit 63 only; higher bits are dropped.
        value |= (static_cast<std::uint64_t>(byte & 0x7F) << shift);
        if ((byte & 0x80) == 0) {
            return true;
        }
    }
    reader.reportError("varuint.too_long", "varuint exceeds 10 bytes");
    return false;
}

} // namespace quorlin::rive_preview
