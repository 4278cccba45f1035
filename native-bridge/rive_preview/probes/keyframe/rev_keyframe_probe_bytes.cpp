#include "rive_preview/probes/keyframe/rev_keyframe_probe_bytes.hpp"


namespace quorlin::rive_preview::keyframe_probe {

namespace {
constexpr std::uint64_t kMaxVarIntBytes = 10;
constexpr std::uint64_t kMaxFieldLength = 64;
} // namespace

std::vector<std::uint8_t> encodeUVarInt(std::uint64_t value) {
    std::vector<std::uint8_t> out;
    do {
        std::uint8_t b = static_cast<std::uint8_t>(value & 0x7F);
        value >>= 7;
        if (value != 0) {
            b |= 0x80;
        }
        out.push_back(b);
    } while (value != 0);
    return out;
}

std::uint64_t encodedUVarIntLength(std::uint64_t value) {
    std::uint64_t length = 1;
    while (value >= 0x80) {
        value >>= 7;
        ++length;
    }
    return length;
}

bool decodeUVarBytesExactly(const Bytes& bytes, std::uint64_t start, std::uint64_t count, std::uint64_t& value) {
    value = 0;
    const std::uint64_t size = bytes.size();
    if (count == 0 || start > size || count > size - start) {
        return false;
    }
    for (std::uint64_t i = 0; i < count && i < kMaxVarIntBytes; ++i) {
        const std::uint8_t b = bytes[start + i];
        if (i == kMaxVarIntBytes - 1) {
            // The tenth byte carries only bit 63 and must end the value.
            if (b >= 0x80) {
                return false;
            }
            value |= static_cast<std::uint64_t>(b & 0x01) << 63;
            return i == count - 1;
        }
        value |= static_cast<std::uint64_t>(b & 0x7F) << (7 * i);
        if ((b & 0x80) == 0) {
            return i == count - 1;
        }
    }
    return false;
}

std::optional<LengthCodedField> readLengthCodedField(const Bytes& bytes, std::uint64_t pos) {
    const std::uint64_t size = bytes.size();
    if (pos >= size) {
        return std::nullopt;
    }
    std::uint64_t key = 0;
    std::uint64_t last = pos;
    bool terminated = false;
    for (std::uint64_t i = 0; i < kMaxVarIntBytes && pos + i < size; ++i) {
        const std::uint8_t b = bytes[pos + i];
        if (i == kMaxVarIntBytes - 1) {
            if (b >= 0x80) {
                return std::nullopt;
            }
            key |= static_cast<std::uint64_t>(b & 0x01) << 63;
            last = pos + i;
            terminated = true;
            break;
        }
        key |= static_cast<std::uint64_t>(b & 0x7F) << (7 * i);
        if ((b & 0x80) == 0) {
            last = pos + i;
            terminated = true;
            break;
        }
    }
    if (!terminated || last + 1 >= size) {
        return std::nullopt;
    }
    const std::uint64_t length = bytes[last + 1];
    if (length > kMaxFieldLength || length > size - (last + 2)) {
        return std::nullopt;
    }
    return LengthCodedField{key, last + 1, last + 2, last + 2 + length, length};
}

std::string bytesToHex(const Bytes& bytes, std::uint64_t begin, std::uint64_t end) {
    static const char kDigits[] = "0123456789abcdef";
    const std::uint64_t clippedEnd = end < bytes.size() ? end : bytes.size();
    std::string out;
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
