/*
 * Appends values in their stream encoding. Both length-prefixed writers send the size through
 * writeVarUint first, and that size counts bytes, not characters: a two-byte UTF-8 letter is
 * written with length 2.
 */
#include "rive_preview/runtime_stream/value_codec.hpp"

#include "rive/core/var_uint_codec.hpp"

namespace quorlin::rive_preview {

void ValueCodec::writeVarUint(ByteWriter& writer, std::uint64_t value) {
    writer.writeBytes(rive::var_uint::encode(value));
}

void ValueCodec::writeLengthPrefixedString(ByteWriter& writer, const std::string& text) {
    writeVarUint(writer, text.size());
    writer.writeBytes(std::vector<std::uint8_t>(text.begin(), text.end()));
}

void ValueCodec::writeLengthPrefixedBytes(ByteWriter& writer, const std::vector<std::uint8_t>& bytes) {
    writeVarUint(writer, bytes.size());
    writer.writeBytes(bytes);
}

} // namespace quorlin::rive_preview
