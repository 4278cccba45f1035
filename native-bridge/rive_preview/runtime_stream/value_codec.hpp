#pragma once

#include "rive_preview/core/byte_writer.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace quorlin::rive_preview {

// Encoders of runtime record values that the preview writers append.
class ValueCodec {
public:
    static void writeVarUint(ByteWriter& writer, std::uint64_t value);
    // Byte length as a varuint, then the bytes unchanged (no terminator).
    static void writeLengthPrefixedString(ByteWriter& writer, const std::string& text);
    static void writeLengthPrefixedBytes(ByteWriter& writer, const std::vector<std::uint8_t>& bytes);
};

} // namespace quorlin::rive_preview
