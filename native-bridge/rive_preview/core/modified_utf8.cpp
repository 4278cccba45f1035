/*
 * Turns a byte string into the form the JVM reads in one left-to-right pass. At each position the
 * lead byte picks a shape, the bytes after it must complete that shape, and the matching branch
 * copies them, rewrites them or writes a replacement character. Every branch moves i forward, so
 * the loop ends. The output can outgrow the reserved size, since one stray byte becomes three.
 */
#include "rive_preview/core/modified_utf8.hpp"

#include <cstddef>
#include <cstdint>

namespace quorlin::rive_preview {

namespace {

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Expects a unit of at most 0xFFFF; higher bits would spill into the marker bits of the lead byte.
void appendThreeByte(std::string& out, std::uint32_t unit) {
    out += static_cast<char>(0xE0 | (unit >> 12));
    out += static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (unit & 0x3F));
}

void appendReplacement(std::string& out) { out += "\xEF\xBF\xBD"; }

// The surrogate (D800 to DFFF) that the three bytes at i encode, or 0.
std::uint32_t surrogateAt(const std::string& text, std::size_t i) {
    // The index may lie past the end, as when the caller looks for a second surrogate at i + 3;
    // that gives 0 too.
    if (i + 2 >= text.size() || static_cast<unsigned char>(text[i]) != 0xED)
        return 0;
    const auto b1 = static_cast<unsigned char>(text[i + 1]);
    const auto b2 = static_cast<unsigned char>(text[i + 2]);
    if (b1 < 0xA0 || b1 > 0xBF || !isContinuation(b2))
        return 0;
    // For ED A0 BD this is D000 | 0800 | 003D = D83D.
    return 0xD000u | (static_cast<std::uint32_t>(b1 & 0x3F) << 6) | (b2 & 0x3F);
}

} // namespace

std::string toModifiedUtf8(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        const auto b0 = static_cast<unsigned char>(text[i]);
        // Past the end this yields 0, which is no continuation byte, so a cut-off character fails
        // its shape test and falls through to the last branch.
        const auto at = [&](std::size_t k) { return i + k < n ? static_cast<unsigned char>(text[i + k]) : 0; };
        if (b0 == 0x00) {
            out += "\xC0\x80";
            i += 1;
        } else if (b0 < 0x80) {
            out += static_cast<char>(b0);
            i += 1;
        } else if (b0 == 0xC0 && at(1) == 0x80) {
            out += "\xC0\x80";
            i += 2;
        } else if (b0 >= 0xC2 && b0 <= 0xDF && isContinuation(at(1))) {
            out.append(text, i, 2);
            i += 2;
        } else if (b0 >= 0xE0 && b0 <= 0xEF && isContinuation(at(1)) && isContinuation(at(2)) &&
                   !(b0 == 0xE0 && at(1) < 0xA0)) {
            const std::uint32_t high = surrogateAt(text, i);
            if (high == 0) {
                out.append(text, i, 3);
                i += 3;
            } else if (high < 0xDC00 && surrogateAt(text, i + 3) >= 0xDC00) {
                // A surrogate pair, as modified UTF-8 writes supplementary characters.
                out.append(text, i, 6);
                i += 6;
            } else {
                // A surrogate without its partner is replaced as a whole, one U+FFFD for its three
                // bytes.
                appendReplacement(out);
                i += 3;
            }
        } else if (b0 >= 0xF0 && b0 <= 0xF4 && isContinuation(at(1)) && isContinuation(at(2)) &&
                   isContinuation(at(3)) && !(b0 == 0xF0 && at(1) < 0x90) && !(b0 == 0xF4 && at(1) > 0x8F)) {
            // Standard UTF-8's four-byte form becomes the surrogate pair.
            const std::uint32_t code = (static_cast<std::uint32_t>(b0 & 0x07) << 18) |
                                       (static_cast<std::uint32_t>(at(1) & 0x3F) << 12) |
                                       (static_cast<std::uint32_t>(at(2) & 0x3F) << 6) | (at(3) & 0x3F);
            // F0 9F 98 80 is U+1F600: the offset is F600, its top ten bits 3D give D83D and its
            // low ten bits 200 give DE00.
            const std::uint32_t offset = code - 0x10000;
            appendThreeByte(out, 0xD800 | (offset >> 10));
            appendThreeByte(out, 0xDC00 | (offset & 0x3FF));
            i += 4;
        } else {
            appendReplacement(out);
            // Skips just the lead byte, so that a good character right after it is kept: E2 41
            // becomes U+FFFD and then "A".
            i += 1;
        }
    }
    return out;
}

} // namespace quorlin::rive_preview
