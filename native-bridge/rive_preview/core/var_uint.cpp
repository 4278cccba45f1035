/*
 * Reads bytes one at a time and lets the runtime's fold gather them into a 64-bit value, turning
 * each step it returns into going on, success or a reported error.
 */
#include "rive_preview/core/var_uint.hpp"

#include "rive/core/var_uint_codec.hpp"

namespace quorlin::rive_preview {

bool VarUint::read(ByteReader& reader, std::uint64_t& value) {
    std::uint64_t gathered = 0;
    for (std::size_t i = 0; i < rive::var_uint::kMaxBytes; ++i) {
        std::uint8_t byte = 0;
        if (!reader.readU8(byte)) {
            // A cut-off input still hands back the bits gathered so far.
            value = gathered;
            return false;
        }
        switch (rive::var_uint::fold(gathered, i, byte)) {
        case rive::var_uint::Step::done:
            value = gathered;
            return true;
        case rive::var_uint::Step::more:
            break;
        case rive::var_uint::Step::tooLong:
            value = gathered;
            reader.reportError("varuint.too_long", "varuint exceeds 10 bytes");
            return false;
        case rive::var_uint::Step::overflow:
            // Unlike the other failures, this one leaves value as the caller had it.
            reader.reportError("varuint.overflow", "varuint exceeds 64 bits");
            return false;
        }
    }
    return false;
}

} // namespace quorlin::rive_preview
