#include "renderer/cairo/clip_mask.hpp"

#include <algorithm>

namespace rive {

namespace {

bool sameBox(const PixelBox& a, const PixelBox& b) {
    return a.left == b.left && a.top == b.top && a.width == b.width && a.height == b.height;
}

// The bounds of the pixels of an A8 surface at box with any coverage (empty
// when none has).
PixelBox coveredBox(cairo_surface_t* coverage, const PixelBox& box) {
    cairo_surface_flush(coverage);
    const unsigned char* pixels = cairo_image_surface_get_data(coverage);
    const int stride = cairo_image_surface_get_stride(coverage);
    int minX = box.width, minY = box.height, maxX = -1, maxY = -1;
    for (int y = 0; y < box.height; ++y) {
        const unsigned char* row = pixels + static_cast<size_t>(y) * stride;
        for (int x = 0; x < box.width; ++x) {
            if (row[x] == 0)
                continue;
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = y;
        }
    }
    if (maxX < 0)
        return PixelBox{box.left, box.top, 0, 0};
    return PixelBox{box.left + minX, box.top + minY, maxX - minX + 1, maxY - minY + 1};
}

// The part of an A8 surface at box that lies in part, as a surface of its own.
CairoSurface crop(cairo_surface_t* coverage, const PixelBox& box, const PixelBox& part) {
    CairoSurface cropped(cairo_image_surface_create(CAIRO_FORMAT_A8, part.width, part.height));
    if (cairo_surface_status(cropped.get()) != CAIRO_STATUS_SUCCESS)
        return nullptr;
    CairoContext cr(cairo_create(cropped.get()));
    cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr.get(), coverage, box.left - part.left, box.top - part.top);
    cairo_paint(cr.get());
    return cropped;
}

// Cairo's clip narrowed to box (whole device pixels, so no edge is shaded),
// or to nothing when box is empty.
void clipToBox(cairo_t* cr, const PixelBox& box) {
    cairo_matrix_t matrix;
    cairo_get_matrix(cr, &matrix);
    cairo_identity_matrix(cr);
    cairo_new_path(cr);
    if (box.width > 0 && box.height > 0)
        cairo_rectangle(cr, box.left, box.top, box.width, box.height);
    cairo_clip(cr);
    cairo_set_matrix(cr, &matrix);
}

// The coverage of path within area, times outer's, cropped to what is left.
std::shared_ptr<const ClipMask> build(const RawPath& path, FillRule rule, const Mat2D& matrix, const PixelBox& area,
                                      const ClipMask* outer) {
    const RenderPaint fill; // filled is the default style
    CairoSurface coverage = coverageMask(path, matrix, fill, rule, area);
    if (coverage == nullptr)
        return nullptr;
    if (outer != nullptr) {
        CairoContext cr(cairo_create(coverage.get()));
        cairo_set_operator(cr.get(), CAIRO_OPERATOR_IN);
        cairo_set_source_surface(cr.get(), outer->coverage.get(), outer->box.left - area.left,
                                 outer->box.top - area.top);
        cairo_paint(cr.get());
    }
    const PixelBox covered = coveredBox(coverage.get(), area);
    if (covered.width == 0)
        return nullptr;
    auto mask = std::make_shared<ClipMask>();
    mask->coverage = crop(coverage.get(), area, covered);
    mask->box = covered;
    if (mask->coverage == nullptr)
        return nullptr;
    return mask;
}

} // namespace

std::shared_ptr<const ClipMask> ClipMasks::narrow(cairo_t* cr, const RawPath& path, FillRule rule,
                                                  const std::shared_ptr<const ClipMask>& outer) {
    const Mat2D matrix = deviceMatrix(cr);
    const PixelBox area = deviceClipBox(cr);
    const bool same = m_hasLast && m_lastKey.rule == rule && m_lastKey.matrix == matrix &&
                      sameBox(m_lastKey.area, area) && m_lastKey.outer == outer &&
                      m_lastKey.verbs == path.verbs() && m_lastKey.points == path.points();
    if (!same) {
        m_last = build(path, rule, matrix, area, outer.get());
        m_lastKey = Key{path.verbs(), path.points(), rule, matrix, area, outer};
        m_hasLast = true;
    }
    clipToBox(cr, m_last != nullptr ? m_last->box : PixelBox{});
    return m_last;
}

void paintGroupThroughMask(cairo_t* cr, const ClipMask& mask, cairo_operator_t op) {
    // The group's pattern is locked to the user space it is set in, so the
    // mask can then be placed in device space.
    cairo_pop_group_to_source(cr);
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_set_operator(cr, op);
    cairo_mask_surface(cr, mask.coverage.get(), mask.box.left, mask.box.top);
    cairo_restore(cr);
}

} // namespace rive
