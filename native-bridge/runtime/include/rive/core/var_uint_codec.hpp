#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Unsigned LEB128 of at most ten bytes, least significant group first: the
// one varint rule of the runtime's reader and of every tool that reads or
// writes its files. A value that would need bits above 63 is refused rather
// than cut, so each accepted encoding stands for the value it spells.
namespace rive::var_uint {

constexpr std::size_t kMaxBytes = 10;

enum class Step {
    done,     // the byte ended the value
    more,     // a further byte follows
    tooLong,  // the tenth byte asks for an eleventh
    overflow, // the tenth byte carries bits above 63
};

// Folds byte number `index` (from 0) of an encoding into `value`, as far as
// its bits fit in 64; the step says whether the value goes on, ended, or is
// refused.
inline Step fold(std::uint64_t& value, std::size_t index, std::uint8_t byte) {
    if (index == kMaxBytes - 1) {
        value |= static_cast<std::uint64_t>(byte & 0x01) << 63;
        if ((byte & 0x80) != 0)
            return Step::tooLong;
        return (byte & 0x7E) != 0 ? Step::overflow : Step::done;
    }
    value |= static_cast<std::uint64_t>(byte & 0x7F) << (7 * index);
    return (byte & 0x80) != 0 ? Step::more : Step::done;
}

struct Decoded {
    std::uint64_t value = 0; // the groups gathered, also when refused or cut off
    std::size_t length = 0; // bytes taken; 0 unless `status` is done
    Step status = Step::more; // `more` here means the bytes ended first
    bool ok() const { return status == Step::done; }
};

inline Decoded decode(const std::uint8_t* bytes, std::size_t size) {
    Decoded decoded;
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < size && i < kMaxBytes; ++i) {
        decoded.status = fold(value, i, bytes[i]);
        decoded.value = value;
        if (decoded.status == Step::done) {
            decoded.length = i + 1;
            return decoded;
        }
        if (decoded.status != Step::more)
            return decoded;
    }
    return decoded;
}

inline std::size_t encodedLength(std::uint64_t value) {
    std::size_t length = 1;
    while (value >= 0x80) {
        value >>= 7;
        ++length;
    }
    return length;
}

inline void append(std::vector<std::uint8_t>& out, std::uint64_t value) {
    while (value >= 0x80) {
        out.push_back(static_cast<std::uint8_t>((value & 0x7F) | 0x80));
        value >>= 7;
    }
    out.push_back(static_cast<std::uint8_t>(value));
}

inline std::vector<std::uint8_t> encode(std::uint64_t value) {
    std::vector<std::uint8_t> out;
    append(out, value);
    return out;
}

} // namespace rive::var_uint
