#pragma once

#include "rive/math/vec2d.hpp"
#include "rive/renderer.hpp"

#include <cstddef>
#include <cstdint>
#include <vector>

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

// The triangles of a mesh that can be drawn (indices in range, finite
// device points), their device bounds, and the area they cover in device
// pixels and in image pixels (to pick the image copy to sample from).
struct MeshTriangles {
    std::vector<uint16_t> kept;
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    double deviceArea = 0.0;
    double uvArea = 0.0;
};
MeshTriangles keepMeshTriangles(const Vec2D* points, size_t vertexCount, const Vec2D* uvs, const uint16_t* indices,
                                size_t indexCount);

} // namespace rive
