#pragma once

#include "rive_preview/rev/rev_resource_reader.hpp"

#include <cstdint>
#include <vector>

namespace quorlin::rive_preview {

// Pixel size of an embedded picture; (0, 0) when it cannot be read.
struct PictureSize {
    float width = 0.0f;
    float height = 0.0f;

    bool known() const { return width > 0.0f && height > 0.0f; }
};

// The blocks the preview writers may embed: complete, non-empty PNG and
// RIFF/WEBP blocks, in the scan's (ascending offset) order.
std::vector<RevResourceBlock> selectWritableImageBlocks(const std::vector<RevResourceBlock>& blocks);

// True when a block of this kind, size and completeness could be embedded.
bool isWritableImageBlock(const RevResourceBlock& block);

// True when the block's bytes lie inside `available` bytes.
bool blockWithinBounds(const RevResourceBlock& block, std::uint64_t available);

// Width and height from the IHDR chunk of a PNG.
PictureSize pngDimensions(const std::vector<std::uint8_t>& bytes);

// Width and height from the first VP8X, VP8L or VP8 chunk of a RIFF/WEBP.
PictureSize webpDimensions(const std::vector<std::uint8_t>& bytes);

} // namespace quorlin::rive_preview
