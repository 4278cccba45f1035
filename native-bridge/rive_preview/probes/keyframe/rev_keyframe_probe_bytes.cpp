/*
 * Supplies the byte-level steps on which pattern searches rest: decoding variable-length integers
 * and length-coded fields, printing hex, collecting pattern offsets and sorting header lengths
 * into buckets. The decoders treat a range that does not fit the buffer as a failed read, while
 * the hex printer clips it.
 */
#include "rive_preview/probes/keyframe/rev_keyframe_probe_bytes.hpp"


namespace quorlin::rive_preview::keyframe_probe {

namespace {
constexpr std::uint64_t kMaxFieldLength = 64;
} // namespace

// Succeeds only when the integer fills the given range exactly. The bytes AC 02 decode to 300 with
// a count of 2; a count of 3 fails, because decoding stops after two. The value may be set even on
// failure, so test the result first.
bool decodeUVarBytesExactly(const Bytes& bytes, std::uint64_t start, std::uint64_t count, std::uint64_t& value) {
    value = 0;
    const std::uint64_t size = bytes.size();
    // Comparing with size - start avoids the overflow that start + count could have.
    if (count == 0 || start > size || count > size - start) {
        return false;
    }
    const ::rive::var_uint::Decoded decoded =
        ::rive::var_uint::decode(bytes.data() + start, static_cast<std::size_t>(count));
    value = decoded.value;
    return decoded.ok() && decoded.length == count;
}

// Reads a variable-length key, one length byte and the payload. For 46 02 AA BB at position 0 the
// result is key 70, length byte at 1, payload from 2 up to but excluding 4, length 2.
std::optional<LengthCodedField> readLengthCodedField(const Bytes& bytes, std::uint64_t pos) {
    const std::uint64_t size = bytes.size();
    if (pos >= size) {
        return std::nullopt;
    }
    const ::rive::var_uint::Decoded key = ::rive::var_uint::decode(bytes.data() + pos, size - pos);
    if (!key.ok()) {
        return std::nullopt;
    }
    const std::uint64_t last = pos + key.length - 1;
    if (last + 1 >= size) {
        return std::nullopt;
    }
    const std::uint64_t length = bytes[last + 1];
    // The earlier test ensures last + 2 is at most size, so the subtraction cannot wrap.
    if (length > kMaxFieldLength || length > size - (last + 2)) {
        return std::nullopt;
    }
    return LengthCodedField{key.value, last + 1, last + 2, last + 2 + length, length};
}

std::string bytesToHex(const Bytes& bytes, std::uint64_t begin, std::uint64_t end) {
    static const char kDigits[] = "0123456789abcdef";
    const std::uint64_t clippedEnd = end < bytes.size() ? end : bytes.size();
    std::string out;
    // Also covers a begin past the buffer, and keeps the size computed below from wrapping.
    if (begin >= clippedEnd) {
        return out;
    }
    out.resize(2 * (clippedEnd - begin));
    for (std::uint64_t i = begin, o = 0; i < clippedEnd; ++i, o += 2) {
        out[o] = kDigits[bytes[i] >> 4];
        out[o + 1] = kDigits[bytes[i] & 0x0F];
    }
    return out;
}

std::vector<std::uint64_t> iterEncodedOffsets(const Bytes& bytes, const std::vector<std::uint8_t>& pattern,
                                              std::uint64_t start, std::uint64_t end) {
    std::vector<std::uint64_t> offsets;
    forEachEncodedOffset(bytes, pattern, start, end, [&](std::uint64_t offset) { offsets.push_back(offset); });
    return offsets;
}

const std::vector<KeyFrameTypeInfo>& keyFrameTypes() {
    static const std::vector<KeyFrameTypeInfo> kTypes = {
        {30, "KeyFrameDouble", 70}, {37, "KeyFrameColor", 88},    {50, "KeyFrameId", 122},
        {84, "KeyFrameBool", 181},  {142, "KeyFrameString", 280}, {450, "KeyFrameUint", 631},
    };
    return kTypes;
}

// A length of 7 gives 2, the bucket for 5 to 8.
std::size_t headerBucket(std::uint64_t headerLength) {
    if (headerLength < 4) {
        return 0;
    }
    if (headerLength == 4) {
        return 1;
    }
    if (headerLength <= 8) {
        return 2;
    }
    if (headerLength <= 12) {
        return 3;
    }
    return 4;
}

} // namespace quorlin::rive_preview::keyframe_probe
