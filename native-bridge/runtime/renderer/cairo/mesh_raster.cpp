/*
 * Fills the triangles of a textured mesh into a premultiplied pixel buffer in software.
 * keepMeshTriangles goes first: it drops triangles that cannot be drawn and gathers the bounds and
 * areas from which a caller sizes its target and picks an image copy. rasterizeMesh then hands
 * three corners at a time to drawTriangle, which tests pixel centres, interpolates the texture
 * position, samples the image there and blends the result into the target. No state is kept
 * between calls.
 */
#include "renderer/cairo/mesh_raster.hpp"

#include <algorithm>
#include <cmath>

namespace rive {

namespace {

// Brings an index into 0 ... size - 1; size must be above zero. With size 4, index -1 gives 3 for
// repeat, 0 for mirror and 0 for clamp, and index 5 gives 1, 2 and 3.
int wrapIndex(int i, int size, ImageWrap wrap) {
    switch (wrap) {
        case ImageWrap::repeat: {
            const int m = i % size;
            return m < 0 ? m + size : m;
        }
        case ImageWrap::mirror: {
            const int period = 2 * size;
            int m = i % period;
            if (m < 0) m += period;
            return m < size ? m : period - 1 - m;
        }
        case ImageWrap::clamp: break;
    }
    return std::clamp(i, 0, size - 1);
}

uint32_t texel(const ArgbPixels& image, int x, int y, const ImageSampler& sampler) {
    x = wrapIndex(x, image.width, sampler.wrapX);
    y = wrapIndex(y, image.height, sampler.wrapY);
    return image.data[static_cast<size_t>(y) * image.stride + x];
}

uint32_t sample(const ArgbPixels& image, float u, float v, const ImageSampler& sampler) {
    if (sampler.filter == ImageFilter::nearest) {
        return texel(image, static_cast<int>(std::floor(u)), static_cast<int>(std::floor(v)), sampler);
    }
    const float fx = u - 0.5f;
    const float fy = v - 0.5f;
    const float x0f = std::floor(fx);
    const float y0f = std::floor(fy);
    const int x0 = static_cast<int>(x0f);
    const int y0 = static_cast<int>(y0f);
    // Weights are in 256ths. Texel centres lie at half positions, so u = 1.75 gives fx = 1.25:
    // texel 1 with weight 192 and texel 2 with weight 64.
    const uint32_t wx = static_cast<uint32_t>((fx - x0f) * 256.0f);
    const uint32_t wy = static_cast<uint32_t>((fy - y0f) * 256.0f);
    const uint32_t a = texel(image, x0, y0, sampler), b = texel(image, x0 + 1, y0, sampler);
    const uint32_t c = texel(image, x0, y0 + 1, sampler), d = texel(image, x0 + 1, y0 + 1, sampler);
    uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t top = ((a >> shift) & 0xFF) * (256 - wx) + ((b >> shift) & 0xFF) * wx;
        const uint32_t bottom = ((c >> shift) & 0xFF) * (256 - wx) + ((d >> shift) & 0xFF) * wx;
        // The two weightings scale by 256 * 256 = 65536, so adding 32768 before the shift rounds
        // to nearest; the largest sum still fits in 32 bits.
        result |= (((top * (256 - wy) + bottom * wy) + 32768) >> 16) << shift;
    }
    return result;
}

uint32_t over(uint32_t src, uint32_t dst) {
    const uint32_t inverse = 255 - (src >> 24);
    if (inverse == 0) {
        return src;
    }
    uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        // Rounded division by 255 without a divide: 200 * 127 + 128 = 25528, plus 99, shifted by
        // 8, gives 100 (25400 / 255 is 99.6).
        const uint32_t d = ((dst >> shift) & 0xFF) * inverse + 128;
        result |= std::min<uint32_t>(255, ((src >> shift) & 0xFF) + ((d + (d >> 8)) >> 8)) << shift;
    }
    return result;
}

// Edge functions are positive inside a counter-clockwise (y-down: clockwise
// on screen) triangle; a centre exactly on an edge belongs to the triangle
// only for top and left edges.
bool ownsEdge(Vec2D a, Vec2D b) { return (a.y == b.y && b.x < a.x) || b.y > a.y; }

void drawTriangle(const ArgbPixels& target, Vec2D origin, const ArgbPixels& image, const ImageSampler& sampler,
                  Vec2D p0, Vec2D p1, Vec2D p2, Vec2D t0, Vec2D t1, Vec2D t2) {
    float area = Vec2D::cross(p1 - p0, p2 - p0);
    if (area == 0.0f || !std::isfinite(area)) {
        return;
    }
    if (area < 0.0f) {
        // The inside test needs a positive area, so the winding is turned; texture points must
        // swap along with their corners.
        std::swap(p1, p2);
        std::swap(t1, t2);
        area = -area;
    }
    const float minX = std::min({p0.x, p1.x, p2.x}) - origin.x;
    const float maxX = std::max({p0.x, p1.x, p2.x}) - origin.x;
    const float minY = std::min({p0.y, p1.y, p2.y}) - origin.y;
    const float maxY = std::max({p0.y, p1.y, p2.y}) - origin.y;
    const int x0 = std::max(0, static_cast<int>(std::floor(minX)));
    const int x1 = std::min(target.width - 1, static_cast<int>(std::ceil(maxX)));
    const int y0 = std::max(0, static_cast<int>(std::floor(minY)));
    const int y1 = std::min(target.height - 1, static_cast<int>(std::ceil(maxY)));
    // Edge k lies opposite corner k, so w[k] / area is that corner's weight. For (0, 0), (4, 0),
    // (0, 4) and centre (1.5, 0.5), w is 8, 6, 2 and area 16: weights 0.5, 0.375, 0.125.
    const Vec2D e[3][2] = {{p1, p2}, {p2, p0}, {p0, p1}};
    bool owns[3];
    for (int k = 0; k < 3; ++k) {
        owns[k] = ownsEdge(e[k][0], e[k][1]);
    }
    const float inverseArea = 1.0f / area;
    for (int y = y0; y <= y1; ++y) {
        const float py = origin.y + static_cast<float>(y) + 0.5f;
        uint32_t* row = target.data + static_cast<size_t>(y) * target.stride;
        for (int x = x0; x <= x1; ++x) {
            const Vec2D p(origin.x + static_cast<float>(x) + 0.5f, py);
            float w[3];
            bool inside = true;
            for (int k = 0; k < 3 && inside; ++k) {
                w[k] = Vec2D::cross(e[k][1] - e[k][0], p - e[k][0]);
                inside = w[k] > 0.0f || (w[k] == 0.0f && owns[k]);
            }
            if (!inside) {
                continue;
            }
            const float b0 = w[0] * inverseArea, b1 = w[1] * inverseArea, b2 = w[2] * inverseArea;
            const float u = t0.x * b0 + t1.x * b1 + t2.x * b2;
            const float v = t0.y * b0 + t1.y * b1 + t2.y * b2;
            row[x] = over(sample(image, u, v, sampler), row[x]);
        }
    }
}

} // namespace

// Indices are used without a range check, so pass the kept list of keepMeshTriangles. Later
// triangles paint over earlier ones.
void rasterizeMesh(const ArgbPixels& target, Vec2D origin, const ArgbPixels& image, ImageSampler sampler,
                   const Vec2D* points, const Vec2D* texels, const uint16_t* indices, size_t indexCount) {
    // With a size of zero, wrapIndex would divide by zero.
    if (image.width <= 0 || image.height <= 0) {
        return;
    }
    for (size_t i = 0; i + 2 < indexCount; i += 3) {
        const uint16_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        drawTriangle(target, origin, image, sampler, points[a], points[b], points[c], texels[a], texels[b],
                     texels[c]);
    }
}

MeshTriangles keepMeshTriangles(const Vec2D* points, size_t vertexCount, const Vec2D* uvs, const uint16_t* indices,
                                size_t indexCount) {
    MeshTriangles out;
    out.kept.reserve(indexCount);
    for (size_t i = 0; i + 2 < indexCount; i += 3) {
        const uint16_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a >= vertexCount || b >= vertexCount || c >= vertexCount) {
            continue;
        }
        const Vec2D p0 = points[a], p1 = points[b], p2 = points[c];
        // One test covers six values: an infinity or NaN in any of them makes the sum non-finite.
        if (!std::isfinite(p0.x + p0.y + p1.x + p1.y + p2.x + p2.y)) {
            continue;
        }
        // The first kept triangle seeds the bounds; starting from the default zeros would stretch
        // them to the origin.
        if (out.kept.empty()) {
            out.minX = out.maxX = p0.x;
            out.minY = out.maxY = p0.y;
        }
        for (Vec2D p : {p0, p1, p2}) {
            out.minX = std::min(out.minX, p.x);
            out.maxX = std::max(out.maxX, p.x);
            out.minY = std::min(out.minY, p.y);
            out.maxY = std::max(out.maxY, p.y);
        }
        // Both sums hold twice the area, which cancels in their ratio. Absolute values stop
        // mirrored triangles from cancelling others. uvArea is in units of uvs, so drawImageMesh
        // multiplies it by the image size.
        out.deviceArea += std::fabs(Vec2D::cross(p1 - p0, p2 - p0));
        out.uvArea += std::fabs(Vec2D::cross(uvs[b] - uvs[a], uvs[c] - uvs[a]));
        out.kept.insert(out.kept.end(), {a, b, c});
    }
    return out;
}

} // namespace rive
