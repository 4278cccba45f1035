#pragma once

// Byte helpers and the key-frame type table shared by the keyframe probe's stages.

#include "rive/core/var_uint_codec.hpp"

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quorlin::rive_preview::keyframe_probe {

using Bytes = std::vector<std::uint8_t>;

struct KeyFrameTypeInfo {
    std::uint64_t typeKey = 0;
    std::string typeName;
    std::uint64_t valueKey = 0;
};

// A property key, one length byte and the payload it announces.
struct LengthCodedField {
    std::uint64_t key = 0;
    std::uint64_t lengthOffset = 0;
    std::uint64_t valueStart = 0;
    std::uint64_t valueEnd = 0;
    std::uint64_t length = 0;
};

// True only when [start, start + count) holds exactly one LEB128 value; value
// holds what was decoded so far even when the answer is false.
bool decodeUVarBytesExactly(const Bytes& bytes, std::uint64_t start, std::uint64_t count, std::uint64_t& value);

std::optional<LengthCodedField> readLengthCodedField(const Bytes& bytes, std::uint64_t pos);

// Lowercase hex of bytes[begin, min(end, size)).
std::string bytesToHex(const Bytes& bytes, std::uint64_t begin, std::uint64_t end);

// Offsets of every (possibly overlapping) whole match of pattern at or after start
// inside bytes[0, min(end, size)).
std::vector<std::uint64_t> iterEncodedOffsets(const Bytes& bytes, const std::vector<std::uint8_t>& pattern,
                                              std::uint64_t start, std::uint64_t end);

// Calls visit(offset) for every offset iterEncodedOffsets would list, in order,
// without materialising them: a type key may occur at millions of offsets.
template <typename Visit>
void forEachEncodedOffset(const Bytes& bytes, const std::vector<std::uint8_t>& pattern, std::uint64_t start,
                          std::uint64_t end, Visit&& visit) {
    const std::uint64_t size = bytes.size();
    const std::uint64_t limit = end < size ? end : size;
    if (pattern.empty() || start >= size || pattern.size() > limit) {
        return;
    }
    const std::uint64_t lastStart = limit - pattern.size();
    const std::uint8_t* data = bytes.data();
    for (std::uint64_t i = start; i <= lastStart; ++i) {
        const void* hit = std::memchr(data + i, pattern[0], lastStart - i + 1);
        if (hit == nullptr) {
            return;
        }
        i = static_cast<std::uint64_t>(static_cast<const std::uint8_t*>(hit) - data);
        if (std::memcmp(data + i, pattern.data(), pattern.size()) == 0) {
            visit(i);
        }
    }
}

// Every offset at which the LEB128 encoding of typeKey occurs, in order.
template <typename Visit>
void forEachTypeKeyOccurrence(const Bytes& bytes, std::uint64_t typeKey, Visit&& visit) {
    forEachEncodedOffset(bytes, ::rive::var_uint::encode(typeKey), 0, bytes.size(), std::forward<Visit>(visit));
}

const std::vector<KeyFrameTypeInfo>& keyFrameTypes();

// Header-length buckets Lt4, 4, 5To8, 9To12, Gt12 as indices 0 to 4.
constexpr std::size_t kHeaderBucketCount = 5;
std::size_t headerBucket(std::uint64_t headerLength);

} // namespace quorlin::rive_preview::keyframe_probe
