/*
 * Turns drawing calls into device-space triangles plus a description of the paint, and passes both
 * to the frame, which does the GL work. Each draw reads the transform, opacity and clip on top of
 * a state stack that save() and restore() push and pop. Paths and whole images go through
 * drawCovered() as shapes with coverage, while meshes go through drawTextured() with their own
 * texture coordinates. Geometry with non-finite points and transforms without an inverse are
 * stopped here.
 */
#include "renderer/gl/gl_renderer.hpp"

#include "renderer/gl/gl_image.hpp"

#include <algorithm>
#include <cmath>

namespace rive::gl {

namespace {
// Canvas-style miter limit, as the CPU renderer.
constexpr float kMiterLimit = 10.0f;

// One NaN or infinite control point condemns the whole path: drawPath() then draws nothing, and
// clipPath() adds a clip without triangles.
bool finite(const RawPath& path) {
    for (Vec2D p : path.points()) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
            return false;
        }
    }
    return true;
}

// Colours are packed as ARGB: shift 24 is alpha, 16 red, 8 green and 0 blue.
float channel(ColorInt color, int shift) { return ((color >> shift) & 0xFF) / 255.0f; }

// The colour ramp sampled at 256 points: stops interpolated unpremultiplied,
// then premultiplied.
void buildRamp(const RenderShader& shader, std::array<uint8_t, 256 * 4>& ramp) {
    const auto& colors = shader.colors();
    const auto& stops = shader.stops();
    for (int i = 0; i < 256; ++i) {
        const float t = static_cast<float>(i) / 255.0f;
        size_t hi = 0;
        // Finds the first stop at or after t. With stops 0, 0.5 and 1, entry 51 has t = 0.2, so hi
        // is 1 and f below is 0.2 / 0.5 = 0.4. Two stops at the same place are passed together,
        // which gives a hard edge.
        while (hi < stops.size() && stops[hi] < t) {
            ++hi;
        }
        // Ahead of the first stop its colour simply continues; past the last one the else branch
        // does the same with the last colour. The list of colours must not be empty, which
        // drawPath() checks.
        ColorInt a = colors[std::min(hi, colors.size() - 1)];
        ColorInt b = a;
        float f = 0.0f;
        if (hi > 0 && hi < stops.size()) {
            a = colors[hi - 1];
            b = colors[hi];
            const float span = stops[hi] - stops[hi - 1];
            f = span > 0.0f ? (t - stops[hi - 1]) / span : 1.0f;
        } else if (hi >= stops.size()) {
            a = b = colors.back();
        }
        float c[4];
        for (int k = 0; k < 4; ++k) {
            // Gives shifts 16, 8, 0 and 24, turning packed ARGB into the RGBA order of the ramp.
            const int shift = k == 3 ? 24 : 16 - 8 * k;
            c[k] = channel(a, shift) + (channel(b, shift) - channel(a, shift)) * f;
        }
        for (int k = 0; k < 3; ++k) {
            ramp[i * 4 + k] = static_cast<uint8_t>(std::lround(c[k] * c[3] * 255.0f));
        }
        ramp[i * 4 + 3] = static_cast<uint8_t>(std::lround(c[3] * 255.0f));
    }
}

// Device -> gradient space: x is the linear gradient's position, the length
// of (x, y) the radial one's.
bool gradientMatrix(const RenderShader& shader, const Mat2D& deviceToLocal, Mat2D& out) {
    const Vec2D s = shader.start();
    const Vec2D e = shader.end();
    if (!std::isfinite(s.x) || !std::isfinite(s.y) || !std::isfinite(e.x) || !std::isfinite(e.y)) {
        return false;
    }
    Mat2D toGradient;
    if (shader.kind() == RenderShader::Kind::linear) {
        const Vec2D d = e - s;
        const float lengthSquared = Vec2D::dot(d, d);
        if (!(lengthSquared > 0.0f)) {
            return false; // a zero-length gradient paints nothing
        }
        // Projects onto the gradient line: x = dot(p - s, d) / |d|². From (10, 0) to (30, 0) the
        // factor is 20 / 400 = 0.05 and the offset -200 / 400 = -0.5, so a point at x = 20 gets
        // 0.5.
        toGradient = Mat2D(d.x / lengthSquared, 0.0f, d.y / lengthSquared, 0.0f,
                           -Vec2D::dot(s, d) / lengthSquared, 0.0f);
    } else {
        const float radius = Vec2D::distance(s, e);
        if (!(radius > 0.0f)) {
            return false;
        }
        // Moves the centre to the origin and scales the radius to 1, so the outer edge has length
        // 1.
        toGradient = Mat2D(1.0f / radius, 0.0f, 0.0f, 1.0f / radius, -s.x / radius, -s.y / radius);
    }
    // The right-hand matrix applies first: device to local, then local to gradient.
    out = toGradient * deviceToLocal;
    return true;
}

// The paint of an image draw: the image sampled as asked, at the draw's opacity.
PaintSource imagePaint(const GLImage* image, ImageSampler sampler, BlendMode blendMode, float opacity) {
    PaintSource source;
    source.kind = PaintKind::image;
    source.image = image;
    source.sampler = sampler;
    source.blendMode = blendMode;
    source.opacity = opacity;
    return source;
}

} // namespace

void GLRenderer::save() { m_state.push_back(m_state.back()); }

void GLRenderer::restore() {
    // The bottom state is never popped, so surplus calls do nothing and state() has an element to
    // return.
    if (m_state.size() > 1) {
        m_state.pop_back();
    }
}

void GLRenderer::transform(const Mat2D& m) {
    State& s = state();
    // Once set, the flag lasts until a restore() brings back an earlier state; no later matrix can
    // undo it.
    if (s.degenerate) {
        return;
    }
    for (int i = 0; i < 6; ++i) {
        if (!std::isfinite(m[i])) {
            s.degenerate = true;
            return;
        }
    }
    // The new matrix applies to points before those already in place, so nested transforms work in
    // the local space of the outer ones.
    s.transform = s.transform * m;
    const float det = s.transform.determinant();
    if (det == 0.0f || !std::isfinite(det)) {
        s.degenerate = true;
    }
}

void GLRenderer::modulateOpacity(float value) { state().opacity *= value; }

void GLRenderer::clipPath(RenderPath* path) {
    // Under a degenerate transform the clip can be left out, because the draws it would affect are
    // skipped as well.
    if (path == nullptr || state().degenerate) {
        return;
    }
    auto element = std::make_shared<ClipElement>();
    // Unusable geometry clips everything away, like an empty path.
    if (finite(path->rawPath())) {
        // The triangles are stored in device space, so transforms set after the clip do not move
        // it.
        fillTriangles(path->rawPath(), state().transform, element->triangles);
    }
    state().clip.push_back(std::move(element));
}

void GLRenderer::drawPath(RenderPath* path, RenderPaint* paint) {
    if (path == nullptr || paint == nullptr || path->rawPath().empty() || state().degenerate ||
        !finite(path->rawPath()) || !std::isfinite(paint->thickness())) {
        return;
    }
    const State& s = state();
    PaintSource source;
    source.blendMode = paint->blendMode();
    source.opacity = s.opacity;
    float thickness = paint->thickness();
    if (paint->style() == RenderPaintStyle::stroke) {
        // Strokes thinner than a pixel fall between multisample positions:
        // they are drawn a pixel wide and faded by the width they lack.
        const float deviceWidth = thickness * std::sqrt(std::fabs(s.transform.determinant()));
        // A width of 0.5 at scale 0.5 is 0.25 pixels on the device: thickness becomes 2, which is
        // one pixel, and opacity is multiplied by 0.25. Under uneven scaling the root of the
        // determinant is the geometric mean of the two scales.
        if (deviceWidth > 0.0f && deviceWidth < 1.0f) {
            thickness /= deviceWidth;
            source.opacity *= deviceWidth;
        }
    }
    if (const RenderShader* shader = paint->shader()) {
        Mat2D deviceToLocal;
        // Gradients are evaluated per device pixel, so the inverse transform is needed. Opacity
        // stays in source.opacity for them, whereas a solid colour has it multiplied in below.
        if (shader->colors().empty() || !s.transform.invert(&deviceToLocal) ||
            !gradientMatrix(*shader, deviceToLocal, source.paintMatrix)) {
            return;
        }
        source.kind = shader->kind() == RenderShader::Kind::linear ? PaintKind::linearGradient
                                                                   : PaintKind::radialGradient;
        buildRamp(*shader, source.ramp);
    } else {
        const ColorInt c = paint->color();
        const float a = channel(c, 24) * source.opacity;
        source.color = {channel(c, 16) * a, channel(c, 8) * a, channel(c, 0) * a, a};
    }
    // A stroke is a pile of overlapping quads, joins and caps that may face either way. Counting
    // any triangle keeps opposite windings from cancelling and leaving holes.
    Coverage coverage = Coverage::anyTriangle;
    if (paint->style() == RenderPaintStyle::fill) {
        fillTriangles(path->rawPath(), s.transform, m_triangles);
        // The clockwise rule is drawn as non-zero, as on the CPU.
        coverage = path->fillRule() == FillRule::evenOdd ? Coverage::evenOdd : Coverage::nonZero;
    } else {
        StrokeStyle style;
        style.width = thickness;
        style.join = paint->join();
        style.cap = paint->cap();
        style.miterLimit = kMiterLimit;
        strokeTriangles(path->rawPath(), s.transform, style, m_triangles);
    }
    m_frame.drawCovered(m_triangles, coverage, source, s.clip);
}

void GLRenderer::drawImageTriangles(const RenderImage* image, ImageSampler sampler,
                                    const std::vector<Vec2D>& devicePoints, const Vec2D* uvs,
                                    std::vector<uint16_t> indices, BlendMode blendMode, float value) {
    // The cast also gives null for a null image or one of another RenderImage type, and neither is
    // drawn.
    const auto* glImage = dynamic_cast<const GLImage*>(image);
    if (glImage == nullptr || indices.empty()) {
        return;
    }
    PaintSource source = imagePaint(glImage, sampler, blendMode, value * state().opacity);
    std::vector<float> vertices;
    vertices.reserve(devicePoints.size() * 4);
    DeviceBounds bounds = DeviceBounds::none();
    for (size_t i = 0; i < devicePoints.size(); ++i) {
        // Interleaved as x, y, u, v, so uvs must have an entry for every device point.
        vertices.insert(vertices.end(), {devicePoints[i].x, devicePoints[i].y, uvs[i].x, uvs[i].y});
    }
    // Only points that are really used count: a vertex no triangle refers to, perhaps a non-finite
    // one, must not stretch the bounds.
    for (uint16_t index : indices) {
        bounds.add(devicePoints[index]);
    }
    m_frame.drawTextured(vertices, indices, bounds, source, state().clip);
}

void GLRenderer::drawImage(const RenderImage* image, ImageSampler sampler, BlendMode blendMode, float value) {
    const auto* glImage = dynamic_cast<const GLImage*>(image);
    if (glImage == nullptr || state().degenerate || image->width() <= 0 || image->height() <= 0) {
        return;
    }
    // The image's rectangle is drawn as a shape, so its edges are covered
    // as a path's are; the paint finds the image point under each pixel.
    const float w = static_cast<float>(image->width());
    const float h = static_cast<float>(image->height());
    const Mat2D& m = state().transform;
    Mat2D deviceToImage;
    if (!m.invert(&deviceToImage)) {
        return;
    }
    PaintSource source = imagePaint(glImage, sampler, blendMode, value * state().opacity);
    // Device pixel to image pixel, then to the 0..1 range: in an image 200 wide, image x = 50
    // becomes u = 0.25.
    source.uvMatrix = Mat2D::fromScale(1.0f / w, 1.0f / h) * deviceToImage;
    const Vec2D corners[] = {m * Vec2D(0.0f, 0.0f), m * Vec2D(w, 0.0f), m * Vec2D(w, h), m * Vec2D(0.0f, h)};
    // Two triangles sharing the diagonal from corner 0 to corner 2. A mirroring transform reverses
    // their facing, which the any-triangle rule ignores.
    m_triangles.points.assign({corners[0], corners[1], corners[2], corners[0], corners[2], corners[3]});
    m_triangles.bounds = DeviceBounds::none();
    for (Vec2D p : corners) {
        m_triangles.bounds.add(p);
    }
    m_frame.drawCovered(m_triangles, Coverage::anyTriangle, source, state().clip);
}

void GLRenderer::drawImageMesh(const RenderImage* image, ImageSampler sampler, const Vec2D* positions,
                               const Vec2D* uvs, size_t vertexCount, const uint16_t* indices, size_t indexCount,
                               BlendMode blendMode, float value) {
    if (image == nullptr || state().degenerate || positions == nullptr || uvs == nullptr || indices == nullptr) {
        return;
    }
    const Mat2D& m = state().transform;
    std::vector<Vec2D> points(vertexCount);
    for (size_t i = 0; i < vertexCount; ++i) {
        points[i] = m * positions[i];
    }
    std::vector<uint16_t> kept;
    kept.reserve(indexCount);
    // Leftover indices that do not make up a triangle are dropped: 7 indices give two triangles.
    for (size_t i = 0; i + 2 < indexCount; i += 3) {
        const uint16_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        // Must come before the points are read below, and lets drawImageTriangles() index without
        // checks of its own.
        if (a >= vertexCount || b >= vertexCount || c >= vertexCount) {
            continue;
        }
        const Vec2D pa = points[a], pb = points[b], pc = points[c];
        // A NaN or infinity in any coordinate makes the sum non-finite, so one test covers all
        // six. Only this triangle is lost, not the mesh.
        if (!std::isfinite(pa.x + pa.y + pb.x + pb.y + pc.x + pc.y)) {
            continue;
        }
        kept.insert(kept.end(), {a, b, c});
    }
    drawImageTriangles(image, sampler, points, uvs, std::move(kept), blendMode, value);
}

} // namespace rive::gl
