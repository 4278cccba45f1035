#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quorlin::rive_preview {

class Hash {
public:
    // SHA-256 (FIPS 180-4) as 64 lowercase hexadecimal digits.
    static std::string sha256(const std::vector<std::uint8_t>& bytes);
    // Compares against a digest text, ignoring the case of its letters only.
    static bool sha256Equals(const std::vector<std::uint8_t>& bytes, const std::string& expectedHex);
    // FNV-1a style 64-bit checksum as 16 lowercase hex digits (diagnostic aid only).
    static std::string debugChecksum(const std::vector<std::uint8_t>& bytes);
};

} // namespace quorlin::rive_preview
