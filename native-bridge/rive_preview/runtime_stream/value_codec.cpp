#include "rive_preview/runtime_stream/value_codec.hpp"

namespace quorlin::rive_preview {

void ValueCodec::writeVarUint(ByteWriter& writer, std::uint64_t value) {
    do {
        std::uint8_t byte = value & 0x7F;
        value >>= 7;
        if (value != 0) {
            byte |= 0x80;
        }
        writer.writeU8(byte);
    } while (value != 0);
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
