#pragma once

#include <cstddef>
#include <cstdint>

// The bitmap's pixel words (premultiplied, alpha in the top byte) as the
// bytes red, green, blue, alpha each, in the same order.
void pixelWordsToRgba(const std::uint32_t* words, std::size_t count, std::uint8_t* out);
