#pragma once

#include "rive_preview/core/byte_reader.hpp"

#include <cstdint>

namespace quorlin::rive_preview {

// Unsigned LEB128 of at most 10 bytes, least significant group first.
class VarUint {
public:
    // False on a cut-off input (the reader's overrun error) or on ten bytes
    // that all carry the continuation bit ("varuint.too_long").
    static bool read(ByteReader& reader, std::uint64_t& value);
};

} // namespace quorlin::rive_preview
