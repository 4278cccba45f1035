#include "renderer/cairo/cairo_renderer.hpp"

#include "renderer/cairo/cairo_image.hpp"

#include <algorithm>
#include <cmath>

namespace rive {

namespace {
// Canvas-style miter limit: joins sharper than this become bevels.
constexpr double kMiterLimit = 10.0;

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

void setImageSource(cairo_t* cr, const RenderImage* image, ImageSampler sampler) {
    cairo_set_source_surface(cr, static_cast<const CairoImage*>(image)->surface(), 0.0, 0.0);
    cairo_pattern_t* source = cairo_get_source(cr);
    cairo_pattern_set_filter(source, sampler.filter == ImageFilter::nearest ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD);
    // Cairo has one extend mode per pattern; the x wrap decides.
    cairo_pattern_set_extend(source, toExtend(sampler.wrapX));
}
} // namespace

CairoRenderer::CairoRenderer(cairo_t* cr) : m_cr(cr) { cairo_set_antialias(m_cr, CAIRO_ANTIALIAS_GOOD); }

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
bool finite(const RenderPath& path) {
    for (Vec2D p : path.rawPath().points()) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
            return false;
        }
    }
    return true;
}
} // namespace

void CairoRenderer::setPath(const RenderPath& path) {
    cairo_new_path(m_cr);
    path.rawPath().forEach([this](PathVerb verb, const Vec2D* pts) {
        switch (verb) {
            case PathVerb::move: cairo_move_to(m_cr, pts[0].x, pts[0].y); break;
            case PathVerb::line: cairo_line_to(m_cr, pts[1].x, pts[1].y); break;
            case PathVerb::cubic:
                cairo_curve_to(m_cr, pts[1].x, pts[1].y, pts[2].x, pts[2].y, pts[3].x, pts[3].y);
                break;
            case PathVerb::close: cairo_close_path(m_cr); break;
        }
    });
}

void CairoRenderer::clipPath(RenderPath* path) {
    if (path == nullptr || degenerate()) {
        return;
    }
    if (!finite(*path)) {
        // Unusable geometry clips everything away, like an empty path.
        cairo_new_path(m_cr);
        cairo_clip(m_cr);
        return;
    }
    setPath(*path);
    cairo_set_fill_rule(m_cr, toFillRule(path->fillRule()));
    // An empty path leaves an empty clip.
    cairo_clip(m_cr);
}

void CairoRenderer::drawPath(RenderPath* path, RenderPaint* paint) {
    if (path == nullptr || paint == nullptr || path->rawPath().empty() || degenerate() || !finite(*path) ||
        !std::isfinite(paint->thickness())) {
        return;
    }
    cairo_save(m_cr);
    cairo_set_operator(m_cr, toOperator(paint->blendMode()));
    CairoPattern gradient;
    if (paint->shader() != nullptr) {
        gradient = makeGradient(*paint->shader(), opacity());
        if (gradient == nullptr || cairo_pattern_status(gradient.get()) != CAIRO_STATUS_SUCCESS) {
            cairo_restore(m_cr);
            return;
        }
        cairo_set_source(m_cr, gradient.get());
    } else {
        ColorInt c = paint->color();
        cairo_set_source_rgba(m_cr, channel(c, 16), channel(c, 8), channel(c, 0), channel(c, 24) * opacity());
    }
    setPath(*path);
    if (paint->style() == RenderPaintStyle::fill) {
        cairo_set_fill_rule(m_cr, toFillRule(path->fillRule()));
        cairo_fill(m_cr);
    } else {
        cairo_set_line_width(m_cr, paint->thickness());
        cairo_set_line_cap(m_cr, paint->cap() == StrokeCap::round    ? CAIRO_LINE_CAP_ROUND
                                 : paint->cap() == StrokeCap::square ? CAIRO_LINE_CAP_SQUARE
                                                                     : CAIRO_LINE_CAP_BUTT);
        cairo_set_line_join(m_cr, paint->join() == StrokeJoin::round   ? CAIRO_LINE_JOIN_ROUND
                                  : paint->join() == StrokeJoin::bevel ? CAIRO_LINE_JOIN_BEVEL
                                                                       : CAIRO_LINE_JOIN_MITER);
        cairo_set_miter_limit(m_cr, kMiterLimit);
        cairo_stroke(m_cr);
    }
    cairo_restore(m_cr);
}

void CairoRenderer::drawImage(const RenderImage* image, ImageSampler sampler, BlendMode blendMode, float value) {
    if (image == nullptr || degenerate()) {
        return;
    }
    cairo_save(m_cr);
    cairo_set_operator(m_cr, toOperator(blendMode));
    setImageSource(m_cr, image, sampler);
    cairo_new_path(m_cr);
    cairo_rectangle(m_cr, 0.0, 0.0, image->width(), image->height());
    cairo_clip(m_cr);
    cairo_paint_with_alpha(m_cr, value * opacity());
    cairo_restore(m_cr);
}

void CairoRenderer::drawImageMesh(const RenderImage* image, ImageSampler sampler, const Vec2D* positions,
                                  const Vec2D* uvs, size_t vertexCount, const uint16_t* indices, size_t indexCount,
                                  BlendMode blendMode, float value) {
    if (image == nullptr || degenerate()) {
        return;
    }
    const float w = static_cast<float>(image->width());
    const float h = static_cast<float>(image->height());
    cairo_save(m_cr);
    cairo_set_operator(m_cr, toOperator(blendMode));
    // Triangles share edges: without anti-aliasing they meet without seams.
    cairo_set_antialias(m_cr, CAIRO_ANTIALIAS_NONE);
    for (size_t i = 0; i + 2 < indexCount; i += 3) {
        uint16_t ia = indices[i], ib = indices[i + 1], ic = indices[i + 2];
        if (ia >= vertexCount || ib >= vertexCount || ic >= vertexCount) {
            continue;
        }
        // Image pixel space -> triangle space.
        Vec2D t0(uvs[ia].x * w, uvs[ia].y * h), t1(uvs[ib].x * w, uvs[ib].y * h), t2(uvs[ic].x * w, uvs[ic].y * h);
        Vec2D p0 = positions[ia], p1 = positions[ib], p2 = positions[ic];
        if (!std::isfinite(p0.x + p0.y + p1.x + p1.y + p2.x + p2.y)) {
            continue;
        }
        Mat2D texToTri;
        Mat2D tex(t1.x - t0.x, t1.y - t0.y, t2.x - t0.x, t2.y - t0.y, t0.x, t0.y);
        Mat2D tri(p1.x - p0.x, p1.y - p0.y, p2.x - p0.x, p2.y - p0.y, p0.x, p0.y);
        Mat2D texInverse;
        if (!tex.invert(&texInverse)) {
            continue;
        }
        texToTri = tri * texInverse;
        Mat2D triToTex;
        if (!texToTri.invert(&triToTex)) {
            continue;
        }
        cairo_save(m_cr);
        setImageSource(m_cr, image, sampler);
        cairo_matrix_t pm;
        cairo_matrix_init(&pm, triToTex[0], triToTex[1], triToTex[2], triToTex[3], triToTex[4], triToTex[5]);
        cairo_pattern_set_matrix(cairo_get_source(m_cr), &pm);
        cairo_new_path(m_cr);
        cairo_move_to(m_cr, p0.x, p0.y);
        cairo_line_to(m_cr, p1.x, p1.y);
        cairo_line_to(m_cr, p2.x, p2.y);
        cairo_close_path(m_cr);
        cairo_clip(m_cr);
        cairo_paint_with_alpha(m_cr, value * opacity());
        cairo_restore(m_cr);
    }
    cairo_restore(m_cr);
}

} // namespace rive
