/*
 * Turns a filled or stroked path into an A8 coverage mask by a sampled scanline sweep, then paints
 * Cairo's current source through it. The outline, or the triangles of a stroke, is reduced to
 * straight edges in device pixels, sorted by their top. Each pixel row then marks where edges
 * change the winding number on its sample rows, sums those marks from left to right and counts the
 * covered samples of each pixel. The clip's device box sets the size and place of the mask, so
 * nothing outside it is rasterised.
 */
#include "renderer/cairo/large_path_coverage.hpp"

#include "renderer/cairo/cairo_handles.hpp"
#include "renderer/gl/path_tessellation.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace rive {

namespace {

// The 16 samples of a pixel are counted in a uint8_t, so this can't go above 15 without
// overflowing that count.
constexpr int kSamples = 4; // per pixel, across and down
constexpr float kFlatness = 0.25f;

// One edge in device pixels, top to bottom; winding +1 when it went down.
struct Edge {
    float top;
    float bottom;
    float xAtTop;
    float slope; // dx / dy
    int winding;
};

void addEdge(Vec2D a, Vec2D b, int winding, std::vector<Edge>& edges) {
    // A level edge crosses no sample row, and its slope would divide by zero.
    if (a.y == b.y)
        return;
    // From (0, 5) to (2, 1) gives top 1, bottom 5, xAtTop 2, slope -0.5 and winding -1.
    if (a.y > b.y) {
        std::swap(a, b);
        winding = -winding;
    }
    edges.push_back({a.y, b.y, a.x, (b.x - a.x) / (b.y - a.y), winding});
}

// Edges whose winding numbers, summed, say how often the shape covers a point.
std::vector<Edge> coverageEdges(const RawPath& path, const Mat2D& matrix, const RenderPaint& paint) {
    std::vector<Edge> edges;
    if (paint.style() == RenderPaintStyle::fill) {
        std::vector<gl::Polyline> contours;
        gl::flatten(path, matrix, kFlatness, contours);
        for (const gl::Polyline& contour : contours) {
            const size_t n = contour.points.size();
            for (size_t i = 0; i + 1 < n; ++i)
                addEdge(contour.points[i], contour.points[i + 1], 1, edges);
            if (n > 2) // a fill closes every contour
                addEdge(contour.points[n - 1], contour.points[0], 1, edges);
        }
        return edges;
    }
    gl::StrokeStyle style;
    style.width = paint.thickness();
    style.join = paint.join();
    style.cap = paint.cap();
    gl::Triangles triangles;
    gl::strokeTriangles(path, matrix, style, triangles);
    // The stroke is the union of its triangles: each counts once, whichever
    // way round it was made.
    for (size_t i = 0; i + 2 < triangles.points.size(); i += 3) {
        const Vec2D a = triangles.points[i];
        Vec2D b = triangles.points[i + 1];
        Vec2D c = triangles.points[i + 2];
        // Gives every triangle the same direction, so that overlapping ones add up instead of
        // cancelling to zero.
        if (Vec2D::cross(b - a, c - a) < 0.0f)
            std::swap(b, c);
        addEdge(a, b, 1, edges);
        addEdge(b, c, 1, edges);
        addEdge(c, a, 1, edges);
    }
    return edges;
}

// The sample column right of x: the first whose centre lies beyond it.
int firstColumnAfter(float x, int columns) {
    // Column c has its centre at (c + 0.5) / 4, so x = 1.3 gives ceil(4.7) = 5, whose centre is
    // 1.375. The negated test below also sends NaN to column 0.
    const float column = std::ceil(x * kSamples - 0.5f);
    if (!(column > 0.0f))
        return 0;
    return column >= static_cast<float>(columns) ? columns : static_cast<int>(column);
}

} // namespace

// Cairo reports clip extents in user space, so the matrix is made identity for the query and then
// restored. The box is rounded outwards: x from 2.3 to 5.1 gives left 2 and width 4.
PixelBox deviceClipBox(cairo_t* cr) {
    cairo_save(cr);
    cairo_identity_matrix(cr);
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
    cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
    cairo_restore(cr);
    PixelBox box;
    box.left = static_cast<int>(std::floor(x1));
    box.top = static_cast<int>(std::floor(y1));
    // A clip no wider than the largest surface Cairo makes.
    box.width = std::max(0, static_cast<int>(std::min(std::ceil(x2) - box.left, 32767.0)));
    box.height = std::max(0, static_cast<int>(std::min(std::ceil(y2) - box.top, 32767.0)));
    return box;
}

Mat2D deviceMatrix(cairo_t* cr) {
    cairo_matrix_t ctm;
    cairo_get_matrix(cr, &ctm);
    return Mat2D(static_cast<float>(ctm.xx), static_cast<float>(ctm.yx), static_cast<float>(ctm.xy),
                 static_cast<float>(ctm.yy), static_cast<float>(ctm.x0), static_cast<float>(ctm.y0));
}

CairoSurface coverageMask(const RawPath& path, const Mat2D& matrix, const RenderPaint& paint, FillRule rule,
                          const PixelBox& box) {
    if (box.width <= 0 || box.height <= 0)
        return nullptr;
    const int left = box.left;
    const int top = box.top;
    const int width = box.width;
    const int height = box.height;
    std::vector<Edge> edges = coverageEdges(path, matrix, paint);
    // Only rows decide what is dropped: an edge left of the box still changes the winding inside
    // it. The negated comparisons also drop edges with a NaN top or bottom, which would break the
    // sort's ordering.
    edges.erase(std::remove_if(edges.begin(), edges.end(),
                               [&](const Edge& e) {
                                   return !(e.bottom > static_cast<float>(top)) ||
                                          !(e.top < static_cast<float>(top + height));
                               }),
                edges.end());
    std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.top < b.top; });

    CairoSurface mask(cairo_image_surface_create(CAIRO_FORMAT_A8, width, height));
    // Cairo reports failure through an error surface rather than a null pointer.
    if (cairo_surface_status(mask.get()) != CAIRO_STATUS_SUCCESS)
        return nullptr;
    cairo_surface_flush(mask.get());
    unsigned char* const pixels = cairo_image_surface_get_data(mask.get());
    const int stride = cairo_image_surface_get_stride(mask.get());
    const int columns = width * kSamples;
    // Winding changes per sample row of one pixel row, summed left to right.
    std::vector<std::int32_t> changes(static_cast<size_t>(kSamples) * (columns + 1));
    std::vector<std::uint8_t> covered(width);
    // Points into edges, which must not be changed or reordered from here on.
    std::vector<const Edge*> active;
    size_t next = 0;
    // Stroke triangles overlap, so even-odd would punch holes where two of them meet.
    const bool evenOdd = rule == FillRule::evenOdd && paint.style() == RenderPaintStyle::fill;
    for (int row = 0; row < height; ++row) {
        const float rowTop = static_cast<float>(top + row);
        // The first row also takes in the edges that start above the box.
        while (next < edges.size() && edges[next].top < rowTop + 1.0f)
            active.push_back(&edges[next++]);
        std::fill(changes.begin(), changes.end(), 0);
        for (const Edge* e : active) {
            for (int k = 0; k < kSamples; ++k) {
                const float y = rowTop + (static_cast<float>(k) + 0.5f) / kSamples;
                // The bottom is exclusive, so a sample row through a vertex shared by two stacked
                // edges counts only one of them.
                if (y < e->top || y >= e->bottom)
                    continue;
                const float x = e->xAtTop + (y - e->top) * e->slope - static_cast<float>(left);
                // Edges beyond the right side land in the extra slot at index columns, which the
                // sum never reads.
                changes[static_cast<size_t>(k) * (columns + 1) + firstColumnAfter(x, columns)] += e->winding;
            }
        }
        active.erase(std::remove_if(active.begin(), active.end(),
                                    [&](const Edge* e) { return e->bottom <= rowTop + 1.0f; }),
                     active.end());
        std::fill(covered.begin(), covered.end(), 0);
        for (int k = 0; k < kSamples; ++k) {
            const std::int32_t* change = &changes[static_cast<size_t>(k) * (columns + 1)];
            std::int32_t winding = 0;
            for (int c = 0; c < columns; ++c) {
                // A shape from x = 1.3 to 3.0 changes at columns 5 and 12, so it covers 5 to 11:
                // three samples of pixel 1 and all four of pixel 2.
                winding += change[c];
                if (evenOdd ? (winding & 1) != 0 : winding != 0)
                    ++covered[c / kSamples];
            }
        }
        unsigned char* out = pixels + static_cast<size_t>(row) * stride;
        for (int px = 0; px < width; ++px)
            out[px] = static_cast<unsigned char>((covered[px] * 255 + kSamples * kSamples / 2) / (kSamples * kSamples));
    }
    cairo_surface_mark_dirty(mask.get());
    return mask;
}

// The clip box and matrix are read before the matrix is reset. It is still identity on return, so
// a caller that needs its own matrix must save it first.
void drawLargePath(cairo_t* cr, const RawPath& path, const RenderPaint& paint, FillRule rule) {
    const PixelBox box = deviceClipBox(cr);
    CairoSurface mask = coverageMask(path, deviceMatrix(cr), paint, rule, box);
    if (mask == nullptr)
        return;
    // The mask is placed in device space; the source keeps the user space it
    // was set in.
    cairo_identity_matrix(cr);
    cairo_mask_surface(cr, mask.get(), box.left, box.top);
}

} // namespace rive
