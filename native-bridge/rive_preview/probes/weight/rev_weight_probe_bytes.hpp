#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

// Byte primitives and bounded text samples shared by the weight probe stages.
// Every reader checks the buffer size before it touches a byte.
namespace quorlin::rive_preview::weight_probe {

using Bytes = std::vector<std::uint8_t>;

// Unsigned LEB128 at pos, at most ten bytes. On failure `next` is unchanged.
bool decodeUVarIntAt(const Bytes& bytes, std::uint64_t pos, std::uint64_t& value,
                     std::uint64_t& next);

// True when the len bytes at pos hold exactly one LEB128 value.
bool decodeUVarBytesExactly(const Bytes& bytes, std::uint64_t pos, std::uint64_t len,
                            std::uint64_t& value);

// A flag byte below 0x80, then exactly one LEB128 value in the other len - 1 bytes.
bool decodeFlaggedUVarBytesExactly(const Bytes& bytes, std::uint64_t pos, std::uint64_t len,
                                   std::uint64_t& value);

// True when the bytes at pos equal `pattern` (false when they would run past the end).
bool bytesEqualAt(const Bytes& bytes, std::uint64_t pos, const std::vector<std::uint8_t>& pattern);

// "1..3,7,9..10"; ",..." once `limit` ranges are written and more remain.
std::string compactIdRangeString(const std::set<std::uint64_t>& ids, std::uint64_t limit);

// "c:5,a:2,b:2": by count descending, then text ascending; ",..." past `limit`.
std::string stringHistogramString(const std::map<std::string, std::uint64_t>& histogram,
                                  std::uint64_t limit);

// The first `limit` texts joined by ";", then ";..." when more remain.
std::string stringSampleString(const std::vector<std::string>& texts, std::uint64_t limit);

} // namespace quorlin::rive_preview::weight_probe
