#pragma once

#include "rive_preview/core/byte_reader.hpp"

#include <cstdint>

namespace quorlin::rive_preview {

// Unsigned LEB128 of at most 10 bytes through a ByteReader, by the runtime's
// one varint rule (rive/core/var_uint_codec.hpp).
class VarUint {
public:
    // False on a cut-off input (the reader's overrun error), on ten bytes
    // that all carry the continuation bit ("varuint.too_long") and on a tenth
    // byte with bits above 63 ("varuint.overflow").
    static bool read(ByteReader& reader, std::uint64_t& value);
};

} // namespace quorlin::rive_preview
