#pragma once

#include "rive/math/vec2d.hpp"
#include "rive/renderer.hpp"

#include <cstddef>
#include <cstdint>

namespace rive {

// Premultiplied ARGB32 pixels (native-endian words), stride in words.
struct ArgbPixels {
    uint32_t* data = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;
};

// Draws textured triangles source-over into target, whose pixel (0, 0) lies
// at device point origin. A pixel belongs to a triangle when its centre is
// inside (shared edges go to one side only, so meshes have no seams or
// double-drawn edges). Points are in device space, texels in image pixels.
void rasterizeMesh(const ArgbPixels& target, Vec2D origin, const ArgbPixels& image, ImageSampler sampler,
                   const Vec2D* points, const Vec2D* texels, const uint16_t* indices, size_t indexCount);

} // namespace rive
