#pragma once

// The frame measure the corpus tests hold our frames to: strict enough that a
// missing label or icon counts, loose enough for different anti-aliasing.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace kelvara::test {

struct FrameVerdict {
    // Pixels where some channel differs from the reference by more than 48.
    std::size_t offPixels = 0;
    // 0.1% of the frame plus 10% of the reference's non-background pixels.
    std::size_t allowedOff = 0;
    std::size_t referenceForeground = 0;
    bool sizeMismatch = false;

    bool matches() const { return !sizeMismatch && offPixels <= allowedOff; }
};

// Compares two RGBA frames of the same size (top row first). The background
// is the reference frame's most frequent colour.
FrameVerdict compareFrame(const std::vector<std::uint8_t>& ours, const std::vector<std::uint8_t>& reference);

// A reference frame decoded to RGBA; nothing when the file is missing or
// does not decode.
struct ReferenceFrame {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};
std::optional<ReferenceFrame> readReferenceFrame(const std::filesystem::path& png);

} // namespace kelvara::test
