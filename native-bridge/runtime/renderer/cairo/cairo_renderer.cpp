#include "renderer/cairo/cairo_renderer.hpp"

#include "renderer/cairo/cairo_image.hpp"
#include "renderer/cairo/large_path_coverage.hpp"
#include "renderer/cairo/mesh_raster.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace rive {

namespace {
cairo_operator_t toOperator(BlendMode mode) {
    switch (mode) {
        case BlendMode::screen: return CAIRO_OPERATOR_SCREEN;
        case BlendMode::overlay: return CAIRO_OPERATOR_OVERLAY;
        case BlendMode::darken: return CAIRO_OPERATOR_DARKEN;
        case BlendMode::lighten: return CAIRO_OPERATOR_LIGHTEN;
        case BlendMode::colorDodge: return CAIRO_OPERATOR_COLOR_DODGE;
        case BlendMode::colorBurn: return CAIRO_OPERATOR_COLOR_BURN;
        case BlendMode::hardLight: return CAIRO_OPERATOR_HARD_LIGHT;
        case BlendMode::softLight: return CAIRO_OPERATOR_SOFT_LIGHT;
        case BlendMode::difference: return CAIRO_OPERATOR_DIFFERENCE;
        case BlendMode::exclusion: return CAIRO_OPERATOR_EXCLUSION;
        case BlendMode::multiply: return CAIRO_OPERATOR_MULTIPLY;
        case BlendMode::hue: return CAIRO_OPERATOR_HSL_HUE;
        case BlendMode::saturation: return CAIRO_OPERATOR_HSL_SATURATION;
        case BlendMode::color: return CAIRO_OPERATOR_HSL_COLOR;
        case BlendMode::luminosity: return CAIRO_OPERATOR_HSL_LUMINOSITY;
        case BlendMode::srcOver: break;
    }
    return CAIRO_OPERATOR_OVER;
}

// The clockwise rule has no Cairo counterpart; paths reach the renderer
// oriented so that non-zero gives the same picture except where a hole
// overlaps two ordinary paths.
cairo_fill_rule_t toFillRule(FillRule rule) {
    return rule == FillRule::evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING;
}

double channel(ColorInt color, int shift) { return ((color >> shift) & 0xFF) / 255.0; }

CairoPattern makeGradient(const RenderShader& shader, float opacity) {
    CairoPattern pattern;
    Vec2D s = shader.start();
    Vec2D e = shader.end();
    if (!std::isfinite(s.x) || !std::isfinite(s.y) || !std::isfinite(e.x) || !std::isfinite(e.y)) {
        return pattern; // null: the caller skips the draw
    }
    if (shader.kind() == RenderShader::Kind::linear) {
        pattern.reset(cairo_pattern_create_linear(s.x, s.y, e.x, e.y));
    } else {
        pattern.reset(cairo_pattern_create_radial(s.x, s.y, 0.0, s.x, s.y, Vec2D::distance(s, e)));
    }
    const auto& colors = shader.colors();
    const auto& stops = shader.stops();
    for (size_t i = 0; i < colors.size(); ++i) {
        ColorInt c = colors[i];
        cairo_pattern_add_color_stop_rgba(pattern.get(), stops[i], channel(c, 16), channel(c, 8), channel(c, 0),
                                          channel(c, 24) * opacity);
    }
    cairo_pattern_set_extend(pattern.get(), CAIRO_EXTEND_PAD);
    return pattern;
}

cairo_extend_t toExtend(ImageWrap wrap) {
    switch (wrap) {
        case ImageWrap::repeat: return CAIRO_EXTEND_REPEAT;
        case ImageWrap::mirror: return CAIRO_EXTEND_REFLECT;
        case ImageWrap::clamp: break;
    }
    return CAIRO_EXTEND_PAD;
}

// Largest length one image pixel takes on the device under m.
float deviceScale(const cairo_matrix_t& m) {
    const double sx = std::sqrt(m.xx * m.xx + m.yx * m.yx);
    const double sy = std::sqrt(m.xy * m.xy + m.yy * m.yy);
    return static_cast<float>(std::max(sx, sy));
}

// Sets the image as source; imageToUser maps image pixels to user space.
// Shrunk images are sampled bilinearly from a pre-shrunk copy, which looks
// like Cairo's "good" filter at a fraction of its cost.
void setImageSource(cairo_t* cr, const RenderImage* image, ImageSampler sampler, const cairo_matrix_t& imageToUser) {
    const auto* cairoImage = static_cast<const CairoImage*>(image);
    cairo_surface_t* surface = cairoImage->surface();
    if (sampler.filter != ImageFilter::nearest) {
        cairo_matrix_t ctm;
        cairo_get_matrix(cr, &ctm);
        cairo_matrix_t imageToDevice;
        cairo_matrix_multiply(&imageToDevice, &imageToUser, &ctm);
        surface = cairoImage->surfaceForScale(deviceScale(imageToDevice));
    }
    // A view of the pixels of its own: Cairo's image sources share one
    // pixman image whose count is not atomic, and frames may be drawn in
    // bands on several threads at once.
    CairoSurface view(cairo_image_surface_create_for_data(
        cairo_image_surface_get_data(surface), cairo_image_surface_get_format(surface),
        cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface),
        cairo_image_surface_get_stride(surface)));
    cairo_set_source_surface(cr, view.get(), 0.0, 0.0);
    cairo_pattern_t* source = cairo_get_source(cr);
    cairo_pattern_set_filter(source, sampler.filter == ImageFilter::nearest ? CAIRO_FILTER_NEAREST
                                                                             : CAIRO_FILTER_BILINEAR);
    // Cairo has one extend mode per pattern; the x wrap decides.
    cairo_pattern_set_extend(source, toExtend(sampler.wrapX));
    // Pattern space is the level's pixels: user -> image pixels -> level.
    cairo_matrix_t userToImage = imageToUser;
    if (cairo_matrix_invert(&userToImage) != CAIRO_STATUS_SUCCESS) {
        return;
    }
    cairo_matrix_t toLevel;
    cairo_matrix_init_scale(&toLevel,
                            static_cast<double>(cairo_image_surface_get_width(surface)) / image->width(),
                            static_cast<double>(cairo_image_surface_get_height(surface)) / image->height());
    cairo_matrix_t patternMatrix;
    cairo_matrix_multiply(&patternMatrix, &userToImage, &toLevel);
    cairo_pattern_set_matrix(source, &patternMatrix);
}
} // namespace

CairoRenderer::CairoRenderer(cairo_t* cr, CoverageCache* coverage) : m_cr(cr), m_coverage(coverage) {
    cairo_set_antialias(m_cr, CAIRO_ANTIALIAS_GOOD);
    cairo_save(m_cr);
    cairo_identity_matrix(m_cr);
    cairo_clip_extents(m_cr, &m_baseClip[0], &m_baseClip[1], &m_baseClip[2], &m_baseClip[3]);
    cairo_restore(m_cr);
}

void CairoRenderer::save() {
    cairo_save(m_cr);
    m_state.push_back(m_state.back());
}

void CairoRenderer::restore() {
    if (m_state.size() > 1) {
        cairo_restore(m_cr);
        m_state.pop_back();
    }
}

void CairoRenderer::transform(const Mat2D& m) {
    if (degenerate()) {
        return;
    }
    for (int i = 0; i < 6; ++i) {
        if (!std::isfinite(m[i])) {
            m_state.back().degenerate = true;
            return;
        }
    }
    cairo_matrix_t current;
    cairo_get_matrix(m_cr, &current);
    cairo_matrix_t matrix;
    cairo_matrix_init(&matrix, m[0], m[1], m[2], m[3], m[4], m[5]);
    cairo_matrix_t product;
    cairo_matrix_multiply(&product, &matrix, &current);
    const double det = product.xx * product.yy - product.xy * product.yx;
    if (det == 0.0 || !std::isfinite(det)) {
        m_state.back().degenerate = true;
        return;
    }
    cairo_set_matrix(m_cr, &product);
}

void CairoRenderer::modulateOpacity(float value) { m_state.back().opacity *= value; }

namespace {
// Replaces Cairo's current path with the path.
void appendPath(cairo_t* cr, const RawPath& path) {
    cairo_new_path(cr);
    path.forEach([cr](PathVerb verb, const Vec2D* pts) {
        switch (verb) {
            case PathVerb::move: cairo_move_to(cr, pts[0].x, pts[0].y); break;
            case PathVerb::line: cairo_line_to(cr, pts[1].x, pts[1].y); break;
            case PathVerb::cubic: cairo_curve_to(cr, pts[1].x, pts[1].y, pts[2].x, pts[2].y, pts[3].x, pts[3].y); break;
            case PathVerb::close: cairo_close_path(cr); break;
        }
    });
}

// Fills (rule) or strokes (paint's style, width, join, cap) Cairo's current path.
void fillOrStroke(cairo_t* cr, const RenderPaint& paint, FillRule rule) {
    if (paint.style() == RenderPaintStyle::fill) {
        cairo_set_fill_rule(cr, toFillRule(rule));
        cairo_fill(cr);
        return;
    }
    cairo_set_line_width(cr, paint.thickness());
    cairo_set_line_cap(cr, paint.cap() == StrokeCap::round    ? CAIRO_LINE_CAP_ROUND
                           : paint.cap() == StrokeCap::square ? CAIRO_LINE_CAP_SQUARE
                                                              : CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(cr, paint.join() == StrokeJoin::round   ? CAIRO_LINE_JOIN_ROUND
                            : paint.join() == StrokeJoin::bevel ? CAIRO_LINE_JOIN_BEVEL
                                                                : CAIRO_LINE_JOIN_MITER);
    cairo_set_miter_limit(cr, kStrokeMiterLimit);
    cairo_stroke(cr);
}

// The box, in device space, of the points under m, grown by outset (in the
// points' units); false when it is not finite.
bool deviceBounds(const std::vector<Vec2D>& points, double outset, const double m[6], double box[4]) {
    if (points.empty()) {
        return false;
    }
    float left = points[0].x, top = points[0].y, right = left, bottom = top;
    for (Vec2D p : points) {
        left = std::min(left, p.x);
        top = std::min(top, p.y);
        right = std::max(right, p.x);
        bottom = std::max(bottom, p.y);
    }
    bool first = true;
    for (const double x : {left - outset, right + outset}) {
        for (const double y : {top - outset, bottom + outset}) {
            const double dx = m[0] * x + m[2] * y + m[4];
            const double dy = m[1] * x + m[3] * y + m[5];
            box[0] = first ? dx : std::min(box[0], dx);
            box[1] = first ? dy : std::min(box[1], dy);
            box[2] = first ? dx : std::max(box[2], dx);
            box[3] = first ? dy : std::max(box[3], dy);
            first = false;
        }
    }
    return std::isfinite(box[0] + box[1] + box[2] + box[3]);
}

const std::vector<ClipRecord>& listed(const ClipList& clips) {
    static const std::vector<ClipRecord> none;
    return clips != nullptr ? *clips : none;
}

// The device pixels a draw can touch inside the frame (target's size): the
// path's box under m, grown by the stroke's reach, cut to the boxes of the
// clips it is drawn in, plus a pixel for anti-aliased edges.

PixelBox coverageBox(const RawPath& path, const RenderPaint& paint, const double m[6],
                     const ClipList& clips, int width, int height) {
    double outset = 0.0;
    if (paint.style() == RenderPaintStyle::stroke) {
        // Half the width, times the miter limit at miter joins or the half
        // diagonal of square caps.
        double factor = paint.join() == StrokeJoin::miter ? kStrokeMiterLimit : 1.0;
        if (paint.cap() == StrokeCap::square) {
            factor = std::max(factor, 1.5);
        }
        outset = 0.5 * std::fabs(paint.thickness()) * factor;
    }
    double box[4];
    if (!deviceBounds(path.points(), outset, m, box)) {
        return {};
    }
    for (const ClipRecord& clip : listed(clips)) {
        double clipBox[4];
        if (deviceBounds(clip.path->rawPath().points(), 0.0, clip.matrix, clipBox)) {
            box[0] = std::max(box[0], clipBox[0]);
            box[1] = std::max(box[1], clipBox[1]);
            box[2] = std::min(box[2], clipBox[2]);
            box[3] = std::min(box[3], clipBox[3]);
        }
    }
    if (!(box[2] >= box[0] && box[3] >= box[1])) {
        return {};
    }
    PixelBox pixels;
    pixels.left = static_cast<int>(std::clamp(std::floor(box[0]) - 1.0, 0.0, static_cast<double>(width)));
    pixels.top = static_cast<int>(std::clamp(std::floor(box[1]) - 1.0, 0.0, static_cast<double>(height)));
    pixels.width = static_cast<int>(std::clamp(std::ceil(box[2]) + 1.0, 0.0, static_cast<double>(width))) - pixels.left;
    pixels.height = static_cast<int>(std::clamp(std::ceil(box[3]) + 1.0, 0.0, static_cast<double>(height))) - pixels.top;
    return pixels;
}

bool finite(const RenderPath& path) {
    for (Vec2D p : path.rawPath().points()) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
            return false;
        }
    }
    return true;
}
} // namespace

void CairoRenderer::setPath(const RenderPath& path) { appendPath(m_cr, path.rawPath()); }

namespace {
// The most clips under which a draw's coverage is still kept.
constexpr size_t kMaxKeptClips = 16;
} // namespace

void CairoRenderer::clipPath(RenderPath* path) {
    if (path == nullptr || degenerate()) {
        return;
    }
    State& state = m_state.back();
    if (!finite(*path)) {
        // Unusable geometry clips everything away, like an empty path.
        cairo_new_path(m_cr);
        cairo_clip(m_cr);
        state.clipsKnown = false;
        return;
    }
    if (path->rawPath().points().size() > kLargePathPoints) {
        state.mask = m_masks.narrow(m_cr, path->rawPath(), path->fillRule(), state.mask);
        state.clipsKnown = false;
        return;
    }
    setPath(*path);
    cairo_set_fill_rule(m_cr, toFillRule(path->fillRule()));
    // An empty path leaves an empty clip.
    cairo_clip(m_cr);
    if (m_coverage != nullptr && state.clipsKnown && state.clips != nullptr && state.clips->size() >= kMaxKeptClips) {
        // Each push copies the list and each kept draw clips again with all
        // of it: past a few nested clips, coverage is no longer kept.
        state.clipsKnown = false;
        state.clips = nullptr;
    }
    if (m_coverage != nullptr && state.clipsKnown) {
        cairo_matrix_t ctm;
        cairo_get_matrix(m_cr, &ctm);
        // A new list: the saved states and kept keys share the old one. A
        // copy of the path: the caller's need not be one to hold a reference to.
        auto clips = state.clips != nullptr ? std::make_shared<std::vector<ClipRecord>>(*state.clips)
                                            : std::make_shared<std::vector<ClipRecord>>();
        clips->push_back({path->copy(), path->geometryId(), {ctm.xx, ctm.yx, ctm.xy, ctm.yy, ctm.x0, ctm.y0},
                          path->fillRule()});
        state.clips = std::move(clips);
    }
}

template <typename Paint> void CairoRenderer::throughClip(BlendMode mode, Paint&& paint) {
    const ClipMask* mask = m_state.back().mask.get();
    if (mask == nullptr) {
        paint(toOperator(mode));
        return;
    }
    // The group spans Cairo's clip, already the mask's box or less; Cairo's
    // clip, shaded at its edges, is applied once, when the group is painted.
    cairo_push_group(m_cr);
    cairo_reset_clip(m_cr);
    paint(CAIRO_OPERATOR_OVER);
    paintGroupThroughMask(m_cr, *mask, toOperator(mode));
}

void CairoRenderer::drawPath(RenderPath* path, RenderPaint* paint) {
    if (path == nullptr || paint == nullptr || path->rawPath().empty() || degenerate() || !finite(*path) ||
        !std::isfinite(paint->thickness())) {
        return;
    }
    throughClip(paint->blendMode(), [&](cairo_operator_t op) { paintPath(*path, *paint, op); });
}

void CairoRenderer::paintPath(const RenderPath& path, const RenderPaint& paint, cairo_operator_t op) {
    cairo_save(m_cr);
    cairo_set_operator(m_cr, op);
    CairoPattern gradient;
    if (paint.shader() != nullptr) {
        gradient = makeGradient(*paint.shader(), opacity());
        if (gradient == nullptr || cairo_pattern_status(gradient.get()) != CAIRO_STATUS_SUCCESS) {
            cairo_restore(m_cr);
            return;
        }
        cairo_set_source(m_cr, gradient.get());
    } else {
        ColorInt c = paint.color();
        cairo_set_source_rgba(m_cr, channel(c, 16), channel(c, 8), channel(c, 0), channel(c, 24) * opacity());
    }
    if (m_coverage != nullptr && paintCachedCoverage(path, paint)) {
        cairo_restore(m_cr);
        return;
    }
    if (path.rawPath().points().size() > kLargePathPoints) {
        drawLargePath(m_cr, path.rawPath(), paint, path.fillRule());
        cairo_restore(m_cr);
        return;
    }
    setPath(path);
    fillOrStroke(m_cr, paint, path.fillRule());
    cairo_restore(m_cr);
}

bool CairoRenderer::coverageKey(const RenderPath& path, const RenderPaint& paint, CoverageKey& key) const {
    const State& state = m_state.back();
    cairo_surface_t* target = cairo_get_target(m_cr);
    if (!state.clipsKnown || cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE) {
        return false;
    }
    cairo_matrix_t ctm;
    cairo_get_matrix(m_cr, &ctm);
    key.geometry = path.geometryId();
    const double matrix[6] = {ctm.xx, ctm.yx, ctm.xy, ctm.yy, ctm.x0, ctm.y0};
    std::copy(std::begin(matrix), std::end(matrix), std::begin(key.matrix));
    key.rule = path.fillRule();
    key.style = paint.style();
    if (paint.style() == RenderPaintStyle::stroke) {
        key.thickness = paint.thickness();
        key.join = paint.join();
        key.cap = paint.cap();
    }
    key.clips = state.clips;
    return true;
}

void CairoRenderer::keepCoverage(const RenderPath* path, const RenderPaint* paint) {
    // The draws drawPath and paintPath make without looking coverage up.
    if (m_coverage == nullptr || path == nullptr || paint == nullptr || path->rawPath().empty() || degenerate() ||
        !finite(*path) || !std::isfinite(paint->thickness())) {
        return;
    }
    if (const RenderShader* shader = paint->shader()) {
        CairoPattern gradient = makeGradient(*shader, opacity());
        if (gradient == nullptr || cairo_pattern_status(gradient.get()) != CAIRO_STATUS_SUCCESS) {
            return;
        }
    }
    CoverageKey key;
    if (coverageKey(*path, *paint, key)) {
        m_coverage->keep(key);
    }
}

bool CairoRenderer::paintCachedCoverage(const RenderPath& path, const RenderPaint& paint) {
    cairo_surface_t* target = cairo_get_target(m_cr);
    CoverageKey key;
    if (!coverageKey(path, paint, key)) {
        return false;
    }
    cairo_matrix_t ctm;
    cairo_get_matrix(m_cr, &ctm);
    const auto makeBox = [&] {
        return coverageBox(path.rawPath(), paint, key.matrix, key.clips, cairo_image_surface_get_width(target),
                           cairo_image_surface_get_height(target));
    };
    const auto mask = m_coverage->find(key, makeBox, [&](const PixelBox& box) -> CairoSurface {
        // The draw's own coverage, shifted by whole pixels into the box, so
        // every edge falls on the same sub-pixel positions.
        cairo_matrix_t shifted = ctm;
        shifted.x0 -= box.left;
        shifted.y0 -= box.top;
        if (path.rawPath().points().size() > kLargePathPoints && key.clips == nullptr) {
            return coverageMask(path.rawPath(), deviceMatrix(m_cr), paint, path.fillRule(), box);
        }
        CairoSurface surface(cairo_image_surface_create(CAIRO_FORMAT_A8, box.width, box.height));
        if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
            return nullptr;
        }
        CairoContext cr(cairo_create(surface.get()));
        cairo_set_antialias(cr.get(), CAIRO_ANTIALIAS_GOOD);
        // The clips as Cairo holds them, so that it intersects the path with
        // them as it does when drawing it.
        for (const ClipRecord& clip : listed(key.clips)) {
            const cairo_matrix_t clipMatrix{clip.matrix[0], clip.matrix[1], clip.matrix[2],
                                            clip.matrix[3], clip.matrix[4] - box.left, clip.matrix[5] - box.top};
            cairo_set_matrix(cr.get(), &clipMatrix);
            appendPath(cr.get(), clip.path->rawPath());
            cairo_set_fill_rule(cr.get(), toFillRule(clip.rule));
            cairo_clip(cr.get());
        }
        cairo_set_matrix(cr.get(), &shifted);
        if (path.rawPath().points().size() > kLargePathPoints) {
            cairo_new_path(cr.get());
            drawLargePath(cr.get(), path.rawPath(), paint, path.fillRule());
        } else {
            appendPath(cr.get(), path.rawPath());
            fillOrStroke(cr.get(), paint, path.fillRule());
        }
        cairo_surface_flush(surface.get());
        if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS) {
            return nullptr;
        }
        return surface;
    });
    if (mask == nullptr) {
        return false;
    }
    // A view of the mask's pixels for this thread: a surface's pixman image
    // is not safe to share between the bands drawn at once.
    cairo_surface_t* pixels = mask->surface.get();
    CairoSurface view(cairo_image_surface_create_for_data(
        cairo_image_surface_get_data(pixels), CAIRO_FORMAT_A8, cairo_image_surface_get_width(pixels),
        cairo_image_surface_get_height(pixels), cairo_image_surface_get_stride(pixels)));
    // The mask holds the clips already: only the renderer's first clip (its
    // band's rows) stays. The source keeps the user space it was set in.
    cairo_reset_clip(m_cr);
    cairo_identity_matrix(m_cr);
    cairo_rectangle(m_cr, m_baseClip[0], m_baseClip[1], m_baseClip[2] - m_baseClip[0], m_baseClip[3] - m_baseClip[1]);
    cairo_clip(m_cr);
    cairo_mask_surface(m_cr, view.get(), mask->box.left, mask->box.top);
    return true;
}

void CairoRenderer::drawImage(const RenderImage* image, ImageSampler sampler, BlendMode blendMode, float value) {
    if (image == nullptr || degenerate()) {
        return;
    }
    throughClip(blendMode, [&](cairo_operator_t op) { paintImage(*image, sampler, op, value); });
}

void CairoRenderer::paintImage(const RenderImage& image, ImageSampler sampler, cairo_operator_t op, float value) {
    cairo_save(m_cr);
    cairo_set_operator(m_cr, op);
    cairo_matrix_t identity;
    cairo_matrix_init_identity(&identity);
    setImageSource(m_cr, &image, sampler, identity);
    cairo_new_path(m_cr);
    cairo_rectangle(m_cr, 0.0, 0.0, image.width(), image.height());
    cairo_clip(m_cr);
    cairo_paint_with_alpha(m_cr, value * opacity());
    cairo_restore(m_cr);
}

void CairoRenderer::drawImageMesh(const RenderImage* image, ImageSampler sampler, const Vec2D* positions,
                                  const Vec2D* uvs, size_t vertexCount, const uint16_t* indices, size_t indexCount,
                                  BlendMode blendMode, float value) {
    if (image == nullptr || degenerate() || positions == nullptr || uvs == nullptr || indices == nullptr) {
        return;
    }
    throughClip(blendMode, [&](cairo_operator_t op) {
        paintImageMesh(*image, sampler, positions, uvs, vertexCount, indices, indexCount, op, value);
    });
}

void CairoRenderer::paintImageMesh(const RenderImage& image, ImageSampler sampler, const Vec2D* positions,
                                   const Vec2D* uvs, size_t vertexCount, const uint16_t* indices, size_t indexCount,
                                   cairo_operator_t op, float value) {
    cairo_matrix_t ctm;
    cairo_get_matrix(m_cr, &ctm);
    std::vector<Vec2D> points(vertexCount);
    for (size_t i = 0; i < vertexCount; ++i) {
        double x = positions[i].x, y = positions[i].y;
        cairo_matrix_transform_point(&ctm, &x, &y);
        points[i] = Vec2D(static_cast<float>(x), static_cast<float>(y));
    }
    MeshTriangles triangles = keepMeshTriangles(points.data(), vertexCount, uvs, indices, indexCount);
    std::vector<uint16_t>& kept = triangles.kept;
    const float minX = triangles.minX, minY = triangles.minY, maxX = triangles.maxX, maxY = triangles.maxY;
    const double deviceArea = triangles.deviceArea, uvArea = triangles.uvArea;
    cairo_surface_t* target = cairo_get_target(m_cr);
    if (kept.empty() || cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE) {
        return;
    }
    // Only the part inside the clip's bounds is rasterised.
    double clipX0 = 0.0, clipY0 = 0.0, clipX1 = 0.0, clipY1 = 0.0;
    cairo_save(m_cr);
    cairo_identity_matrix(m_cr);
    cairo_clip_extents(m_cr, &clipX0, &clipY0, &clipX1, &clipY1);
    cairo_restore(m_cr);
    const int x0 = std::max({0, static_cast<int>(std::floor(minX)), static_cast<int>(std::floor(clipX0))});
    const int y0 = std::max({0, static_cast<int>(std::floor(minY)), static_cast<int>(std::floor(clipY0))});
    const int x1 = std::min({cairo_image_surface_get_width(target), static_cast<int>(std::ceil(maxX)) + 1,
                             static_cast<int>(std::ceil(clipX1))});
    const int y1 = std::min({cairo_image_surface_get_height(target), static_cast<int>(std::ceil(maxY)) + 1,
                             static_cast<int>(std::ceil(clipY1))});
    if (x1 <= x0 || y1 <= y0) {
        return;
    }
    const auto* cairoImage = static_cast<const CairoImage*>(&image);
    cairo_surface_t* source = cairoImage->surface();
    if (sampler.filter != ImageFilter::nearest && uvArea > 0.0) {
        const double texelArea = uvArea * image.width() * image.height();
        source = cairoImage->surfaceForScale(static_cast<float>(std::sqrt(deviceArea / texelArea)));
    }
    const ArgbPixels imagePixels{reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(source)),
                                 cairo_image_surface_get_width(source), cairo_image_surface_get_height(source),
                                 cairo_image_surface_get_stride(source) / 4};
    std::vector<Vec2D> texels(vertexCount);
    for (size_t i = 0; i < vertexCount; ++i) {
        texels[i] = Vec2D(uvs[i].x * imagePixels.width, uvs[i].y * imagePixels.height);
    }
    // The whole mesh goes into one layer, which is then painted once through
    // the clip with the blend mode and opacity.
    CairoSurface layer(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, x1 - x0, y1 - y0));
    if (cairo_surface_status(layer.get()) != CAIRO_STATUS_SUCCESS) {
        return;
    }
    cairo_surface_flush(layer.get());
    const ArgbPixels layerPixels{reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(layer.get())), x1 - x0,
                                 y1 - y0, cairo_image_surface_get_stride(layer.get()) / 4};
    rasterizeMesh(layerPixels, Vec2D(static_cast<float>(x0), static_cast<float>(y0)), imagePixels, sampler,
                  points.data(), texels.data(), kept.data(), kept.size());
    cairo_surface_mark_dirty(layer.get());
    cairo_save(m_cr);
    cairo_identity_matrix(m_cr);
    cairo_set_operator(m_cr, op);
    cairo_set_source_surface(m_cr, layer.get(), x0, y0);
    cairo_new_path(m_cr);
    cairo_rectangle(m_cr, x0, y0, x1 - x0, y1 - y0);
    cairo_clip(m_cr);
    cairo_paint_with_alpha(m_cr, value * opacity());
    cairo_restore(m_cr);
}

} // namespace rive
