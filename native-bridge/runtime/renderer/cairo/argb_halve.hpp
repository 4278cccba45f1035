#pragma once

#include "renderer/cairo/mesh_raster.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace rive {

// Writes into target ((w + 1) / 2 by (h + 1) / 2 pixels of source) each pixel
// as the rounded average of a 2x2 block of source, the last row or column
// repeating for odd sizes: the smaller copies images are sampled from.
inline void halveArgb(const ArgbPixels& source, const ArgbPixels& target) {
    for (int y = 0; y < target.height; ++y) {
        const uint32_t* row0 = source.data + static_cast<size_t>(2 * y) * source.stride;
        const uint32_t* row1 = source.data + static_cast<size_t>(std::min(2 * y + 1, source.height - 1)) * source.stride;
        uint32_t* row = target.data + static_cast<size_t>(y) * target.stride;
        for (int x = 0; x < target.width; ++x) {
            const int x0 = 2 * x;
            const int x1 = std::min(2 * x + 1, source.width - 1);
            const uint32_t p[4] = {row0[x0], row0[x1], row1[x0], row1[x1]};
            uint32_t result = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                uint32_t sum = 2;
                for (uint32_t q : p) {
                    sum += (q >> shift) & 0xFF;
                }
                result |= (sum / 4) << shift;
            }
            row[x] = result;
        }
    }
}

} // namespace rive
