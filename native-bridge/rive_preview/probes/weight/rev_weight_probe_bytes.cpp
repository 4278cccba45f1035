/*
 * Decodes varints at arbitrary buffer positions and renders id sets, histograms and text lists as
 * short strings. The decoders build on one another: the flagged form checks its first byte and
 * hands the rest to the exact-length form, which calls the plain decoder and compares where it
 * stopped. Nothing here keeps state, and a position past the end gives false instead of a read.
 */
#include "rive_preview/probes/weight/rev_weight_probe_bytes.hpp"

#include "rive/core/var_uint_codec.hpp"

#include <algorithm>
#include <utility>

namespace quorlin::rive_preview::weight_probe {

bool decodeUVarIntAt(const Bytes& bytes, std::uint64_t pos, std::uint64_t& value,
                     std::uint64_t& next) {
    // A position equal to the size is refused too, so the codec is given at least one byte.
    if (pos >= bytes.size()) {
        return false;
    }
    const ::rive::var_uint::Decoded decoded = ::rive::var_uint::decode(bytes.data() + pos, bytes.size() - pos);
    if (!decoded.ok()) {
        return false;
    }
    value = decoded.value;
    next = pos + decoded.length;
    return true;
}

bool decodeUVarBytesExactly(const Bytes& bytes, std::uint64_t pos, std::uint64_t len,
                            std::uint64_t& value) {
    const std::uint64_t n = bytes.size();
    // Comparing len with n - pos, once pos > n is ruled out, avoids the wrap that pos + len could
    // suffer with huge arguments.
    if (len == 0 || pos > n || len > n - pos) {
        return false;
    }
    std::uint64_t next = 0;
    // A value that stops short of len or runs past it is refused, but `value` has been written by
    // then. With len 2, the bytes 05 01 decode to 5 after one byte, so the result is false.
    return decodeUVarIntAt(bytes, pos, value, next) && next == pos + len;
}

bool decodeFlaggedUVarBytesExactly(const Bytes& bytes, std::uint64_t pos, std::uint64_t len,
                                   std::uint64_t& value) {
    const std::uint64_t n = bytes.size();
    // The flag byte is read last, after the length tests have shown that pos lies inside the
    // buffer.
    if (len < 2 || pos > n || len > n - pos || bytes[pos] >= 0x80) {
        return false;
    }
    return decodeUVarBytesExactly(bytes, pos + 1, len - 1, value);
}

bool bytesEqualAt(const Bytes& bytes, std::uint64_t pos, const std::vector<std::uint8_t>& pattern) {
    const std::uint64_t n = bytes.size();
    if (pos > n || pattern.size() > n - pos) {
        return false;
    }
    return std::equal(pattern.begin(), pattern.end(), bytes.begin() + static_cast<std::ptrdiff_t>(pos));
}

std::string compactIdRangeString(const std::set<std::uint64_t>& ids, std::uint64_t limit) {
    std::string text;
    std::uint64_t written = 0;
    auto it = ids.begin();
    while (it != ids.end()) {
        const std::uint64_t first = *it;
        std::uint64_t last = first;
        ++it;
        // The UINT64_MAX test keeps last + 1 from wrapping to 0.
        while (it != ids.end() && last != UINT64_MAX && *it == last + 1) {
            last = *it;
            ++it;
        }
        // Tested only when another run has been found, so exactly `limit` runs end without the
        // dots.
        if (written == limit) {
            text += ",...";
            return text;
        }
        if (!text.empty()) {
            text += ',';
        }
        text += std::to_string(first);
        if (last != first) {
            text += "..";
            text += std::to_string(last);
        }
        ++written;
    }
    return text;
}

std::string stringHistogramString(const std::map<std::string, std::uint64_t>& histogram,
                                  std::uint64_t limit) {
    std::vector<std::pair<std::string, std::uint64_t>> entries(histogram.begin(), histogram.end());
    std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        if (a.second != b.second) {
            return a.second > b.second;
        }
        return a.first < b.first;
    });
    std::string text;
    std::uint64_t written = 0;
    for (const auto& [name, count] : entries) {
        if (written == limit) {
            text += ",...";
            break;
        }
        if (written != 0) {
            text += ',';
        }
        text += name;
        text += ':';
        text += std::to_string(count);
        ++written;
    }
    return text;
}

std::string stringSampleString(const std::vector<std::string>& texts, std::uint64_t limit) {
    std::string text;
    std::uint64_t written = 0;
    for (const std::string& entry : texts) {
        if (written == limit) {
            text += ";...";
            break;
        }
        if (written != 0) {
            text += ';';
        }
        text += entry;
        ++written;
    }
    return text;
}

} // namespace quorlin::rive_preview::weight_probe
