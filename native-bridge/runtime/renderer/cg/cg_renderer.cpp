/*
 * Draws the runtime's paths, images and meshes into a CoreGraphics context. The constructor saves
 * the context and flips it to y-down; save and restore then move the context's state and m_state
 * together, and transform updates both the context's matrix and a copy in double precision. Paths
 * and images go straight to CoreGraphics, while a mesh uses the matrix copy to find its frame
 * pixels, is rasterised in software and is drawn as an image. A transform that cannot be inverted
 * marks the state degenerate, and drawing is skipped until a restore leaves that state.
 */
#include "rive/cg_renderer.hpp"

#include "renderer/cairo/mesh_raster.hpp"
#include "renderer/cg/cf_ref.hpp"
#include "renderer/cg/cg_image.hpp"

#include <algorithm>
#include <cmath>

namespace rive {

namespace {
// As the Cairo renderer: joins sharper than this become bevels.
constexpr CGFloat kStrokeMiterLimit = 10.0;

CGBlendMode toBlendMode(BlendMode mode) {
    switch (mode) {
        case BlendMode::screen: return kCGBlendModeScreen;
        case BlendMode::overlay: return kCGBlendModeOverlay;
        case BlendMode::darken: return kCGBlendModeDarken;
        case BlendMode::lighten: return kCGBlendModeLighten;
        case BlendMode::colorDodge: return kCGBlendModeColorDodge;
        case BlendMode::colorBurn: return kCGBlendModeColorBurn;
        case BlendMode::hardLight: return kCGBlendModeHardLight;
        case BlendMode::softLight: return kCGBlendModeSoftLight;
        case BlendMode::difference: return kCGBlendModeDifference;
        case BlendMode::exclusion: return kCGBlendModeExclusion;
        case BlendMode::multiply: return kCGBlendModeMultiply;
        case BlendMode::hue: return kCGBlendModeHue;
        case BlendMode::saturation: return kCGBlendModeSaturation;
        case BlendMode::color: return kCGBlendModeColor;
        case BlendMode::luminosity: return kCGBlendModeLuminosity;
        case BlendMode::srcOver: break;
    }
    return kCGBlendModeNormal;
}

CGLineCap toLineCap(StrokeCap cap) {
    switch (cap) {
        case StrokeCap::round: return kCGLineCapRound;
        case StrokeCap::square: return kCGLineCapSquare;
        case StrokeCap::butt: break;
    }
    return kCGLineCapButt;
}

CGLineJoin toLineJoin(StrokeJoin join) {
    switch (join) {
        case StrokeJoin::round: return kCGLineJoinRound;
        case StrokeJoin::bevel: return kCGLineJoinBevel;
        case StrokeJoin::miter: break;
    }
    return kCGLineJoinMiter;
}

// The clockwise rule has no CoreGraphics counterpart; paths reach the
// renderer oriented so that non-zero gives the same picture except where a
// hole overlaps two ordinary paths (as in the Cairo renderer).
bool evenOdd(const RenderPath& path) { return path.fillRule() == FillRule::evenOdd; }

// ColorInt holds alpha at shift 24, red at 16, green at 8 and blue at 0; the result lies in 0 ...
// 1.
CGFloat channel(ColorInt color, int shift) { return ((color >> shift) & 0xFF) / 255.0; }

// Checked before a path is handed over, so no infinite or NaN coordinate reaches CoreGraphics.
bool finite(const RenderPath& path) {
    for (Vec2D p : path.rawPath().points()) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
            return false;
        }
    }
    return true;
}

// The path in user space. A segment without a current point starts there,
// as Cairo takes it, where CoreGraphics would drop it.
CFRef<CGMutablePathRef> makePath(const RawPath& raw) {
    CFRef<CGMutablePathRef> path(CGPathCreateMutable());
    if (!path) {
        return path;
    }
    CGMutablePathRef p = path.get();
    bool started = false;
    raw.forEach([p, &started](PathVerb verb, const Vec2D* pts) {
        switch (verb) {
            case PathVerb::move:
                CGPathMoveToPoint(p, nullptr, pts[0].x, pts[0].y);
                started = true;
                break;
            case PathVerb::line:
                // For a line, pts[0] is the point before it and pts[1] its end. A leading line
                // therefore starts and ends at the same point.
                if (!started) {
                    CGPathMoveToPoint(p, nullptr, pts[1].x, pts[1].y);
                    started = true;
                }
                CGPathAddLineToPoint(p, nullptr, pts[1].x, pts[1].y);
                break;
            case PathVerb::cubic:
                // A leading curve starts at its first control point, pts[1].
                if (!started) {
                    CGPathMoveToPoint(p, nullptr, pts[1].x, pts[1].y);
                    started = true;
                }
                CGPathAddCurveToPoint(p, nullptr, pts[1].x, pts[1].y, pts[2].x, pts[2].y, pts[3].x, pts[3].y);
                break;
            case PathVerb::close:
                // Closing is skipped while the path has no current point, since there is no
                // subpath to close.
                if (started) {
                    CGPathCloseSubpath(p);
                }
                break;
        }
    });
    return path;
}

// The shader's stops with the paint's opacity in their alpha; null when
// CoreGraphics cannot make the gradient.
CFRef<CGGradientRef> makeGradient(CGColorSpaceRef space, const RenderShader& shader, float opacity) {
    const std::vector<ColorInt>& colors = shader.colors();
    const std::vector<float>& stops = shader.stops();
    // The arrays are read in parallel below, so their lengths must agree.
    if (space == nullptr || colors.empty() || stops.size() != colors.size()) {
        return CFRef<CGGradientRef>();
    }
    std::vector<CGFloat> components;
    std::vector<CGFloat> locations;
    components.reserve(colors.size() * 4);
    locations.reserve(colors.size());
    CGFloat previous = 0.0;
    for (size_t i = 0; i < colors.size(); ++i) {
        const ColorInt c = colors[i];
        // Red, green, blue, then alpha, not premultiplied. Opacity goes into the stops here
        // because drawPath sets no other alpha for gradients.
        components.insert(components.end(),
                          {channel(c, 16), channel(c, 8), channel(c, 0), channel(c, 24) * opacity});
        // CoreGraphics wants locations in 0 ... 1, in order.
        const CGFloat location = std::isfinite(stops[i]) ? std::clamp<CGFloat>(stops[i], 0.0, 1.0) : previous;
        // Keeps the locations from falling: stops 0.2, 0.6, 0.5, 1.4 become 0.2, 0.6, 0.6, 1. A
        // non-finite stop takes the location before it, or 0 when it is the first.
        previous = std::max(previous, location);
        locations.push_back(previous);
    }
    return CFRef<CGGradientRef>(
        CGGradientCreateWithColorComponents(space, components.data(), locations.data(), colors.size()));
}

// CoreGraphics' order (a, b, c, d, tx, ty): x' = a x + c y + tx.
CGAffineTransform affine(const double m[6]) { return CGAffineTransform{m[0], m[1], m[2], m[3], m[4], m[5]}; }
} // namespace

CGRenderer::CGRenderer(CGContextRef context, int width, int height)
    : m_context(context), m_width(width), m_height(height), m_colorSpace(CGColorSpaceCreateDeviceRGB()) {
    // Paired with the last restore in the destructor, so the caller gets its context back without
    // the flip below.
    CGContextSaveGState(m_context);
    // From the context's y-up space to the runtime's y-down one.
    CGContextConcatCTM(m_context, CGAffineTransform{1.0, 0.0, 0.0, -1.0, 0.0, static_cast<CGFloat>(height)});
}

CGRenderer::~CGRenderer() {
    // Saves left open by the caller are undone first; only then is the constructor's own save on
    // top of the context's stack.
    while (m_state.size() > 1) {
        restore();
    }
    CGContextRestoreGState(m_context);
    CGColorSpaceRelease(m_colorSpace);
}

void CGRenderer::save() {
    CGContextSaveGState(m_context);
    // The copy carries transform, opacity and the degenerate flag, so changes made after a save
    // vanish with its restore.
    m_state.push_back(m_state.back());
}

void CGRenderer::restore() {
    // The bottom entry belongs to the constructor. A restore without a save is ignored, as it
    // would otherwise take away the y-down flip.
    if (m_state.size() > 1) {
        CGContextRestoreGState(m_context);
        m_state.pop_back();
    }
}

// Applies m before the transform already in force, as CoreGraphics does when concatenating. With a
// current scale of 2, a move by (3, 0) gives product[4] = 2 * 3 + 0 = 6 frame pixels.
void CGRenderer::transform(const Mat2D& m) {
    State& current = m_state.back();
    // Nothing applied later can make a degenerate state usable; only restore leaves it.
    if (current.degenerate) {
        return;
    }
    for (int i = 0; i < 6; ++i) {
        if (!std::isfinite(m[i])) {
            current.degenerate = true;
            return;
        }
    }
    const double* t = current.transform;
    const double product[6] = {t[0] * m[0] + t[2] * m[1],        t[1] * m[0] + t[3] * m[1],
                               t[0] * m[2] + t[2] * m[3],        t[1] * m[2] + t[3] * m[3],
                               t[0] * m[4] + t[2] * m[5] + t[4], t[1] * m[4] + t[3] * m[5] + t[5]};
    const double det = product[0] * product[3] - product[1] * product[2];
    // The context is not touched on this path, so it keeps its last usable matrix. Later code
    // relies on the determinant being non-zero when the flag is clear: drawImageMesh divides by
    // it.
    if (det == 0.0 || !std::isfinite(det) || !std::isfinite(product[4]) || !std::isfinite(product[5])) {
        current.degenerate = true;
        return;
    }
    const double matrix[6] = {m[0], m[1], m[2], m[3], m[4], m[5]};
    // The context takes only the new step m, while the copy takes the whole product. Both must
    // change together, or meshes would land away from paths.
    CGContextConcatCTM(m_context, affine(matrix));
    std::copy(std::begin(product), std::end(product), std::begin(current.transform));
}

// Nested factors multiply: 0.5 inside 0.5 leaves 0.25.
void CGRenderer::modulateOpacity(float value) { m_state.back().opacity *= value; }

// Narrows the clip until the matching restore; clips intersect and never widen. In a degenerate
// state the clip can be skipped because nothing is drawn there.
void CGRenderer::clipPath(RenderPath* path) {
    if (path == nullptr || state().degenerate) {
        return;
    }
    CFRef<CGMutablePathRef> cgPath;
    // cgPath stays null for a bad or empty path, which leads to the empty clip below rather than
    // to no clip at all.
    if (finite(*path) && !path->rawPath().empty()) {
        cgPath = makePath(path->rawPath());
    }
    if (!cgPath) {
        // Unusable or empty geometry clips everything away.
        CGContextClipToRect(m_context, CGRectMake(0.0, 0.0, 0.0, 0.0));
        return;
    }
    CGContextBeginPath(m_context);
    CGContextAddPath(m_context, cgPath.get());
    if (evenOdd(*path)) {
        CGContextEOClip(m_context);
    } else {
        CGContextClip(m_context);
    }
}

// Everything that can fail is checked or built before the context is saved, so the early returns
// leave no save open. Paint settings made after the save do not leak into the next drawing.
void CGRenderer::drawPath(RenderPath* path, RenderPaint* paint) {
    if (path == nullptr || paint == nullptr || path->rawPath().empty() || state().degenerate || !finite(*path) ||
        !std::isfinite(paint->thickness())) {
        return;
    }
    const bool stroke = paint->style() == RenderPaintStyle::stroke;
    // A stroke of no width draws nothing (CoreGraphics would draw its
    // thinnest line).
    if (stroke && !(paint->thickness() > 0.0f)) {
        return;
    }
    const RenderShader* shader = paint->shader();
    CFRef<CGGradientRef> gradient;
    if (shader != nullptr) {
        const Vec2D s = shader->start();
        const Vec2D e = shader->end();
        // Gradient ends are set apart from the path, so they need their own check.
        if (!std::isfinite(s.x) || !std::isfinite(s.y) || !std::isfinite(e.x) || !std::isfinite(e.y)) {
            return;
        }
        gradient = makeGradient(m_colorSpace, *shader, state().opacity);
        if (!gradient) {
            return;
        }
    }
    CFRef<CGMutablePathRef> cgPath = makePath(path->rawPath());
    if (!cgPath) {
        return;
    }

    CGContextSaveGState(m_context);
    CGContextSetBlendMode(m_context, toBlendMode(paint->blendMode()));
    if (stroke) {
        CGContextSetLineWidth(m_context, paint->thickness());
        CGContextSetLineCap(m_context, toLineCap(paint->cap()));
        CGContextSetLineJoin(m_context, toLineJoin(paint->join()));
        CGContextSetMiterLimit(m_context, kStrokeMiterLimit);
    }
    CGContextBeginPath(m_context);
    CGContextAddPath(m_context, cgPath.get());
    if (gradient) {
        // A gradient fills the clip: the path (or its stroke's outline)
        // becomes the clip, and the gradient extends past its ends.
        if (stroke) {
            // The outline is made from the current line width, cap, join and miter limit, so those
            // must be set first. It is clipped by the non-zero rule whatever the path's own fill
            // rule, which concerns only its interior.
            CGContextReplacePathWithStrokedPath(m_context);
            CGContextClip(m_context);
        } else if (evenOdd(*path)) {
            CGContextEOClip(m_context);
        } else {
            CGContextClip(m_context);
        }
        const Vec2D s = shader->start();
        const Vec2D e = shader->end();
        const CGGradientDrawingOptions pad = kCGGradientDrawsBeforeStartLocation | kCGGradientDrawsAfterEndLocation;
        if (shader->kind() == RenderShader::Kind::linear) {
            CGContextDrawLinearGradient(m_context, gradient.get(), CGPointMake(s.x, s.y), CGPointMake(e.x, e.y), pad);
        } else {
            // Both circles share the centre s: the gradient runs from radius 0 to the distance
            // between start and end, so e only sets the size.
            CGContextDrawRadialGradient(m_context, gradient.get(), CGPointMake(s.x, s.y), 0.0, CGPointMake(s.x, s.y),
                                        Vec2D::distance(s, e), pad);
        }
    } else {
        const ColorInt c = paint->color();
        // The paint's alpha and the state's opacity multiply: alpha 128 with opacity 0.5 gives
        // about 0.25.
        const CGFloat alpha = channel(c, 24) * state().opacity;
        if (stroke) {
            CGContextSetRGBStrokeColor(m_context, channel(c, 16), channel(c, 8), channel(c, 0), alpha);
            CGContextStrokePath(m_context);
        } else {
            CGContextSetRGBFillColor(m_context, channel(c, 16), channel(c, 8), channel(c, 0), alpha);
            if (evenOdd(*path)) {
                CGContextEOFillPath(m_context);
            } else {
                CGContextFillPath(m_context);
            }
        }
    }
    CGContextRestoreGState(m_context);
}

void CGRenderer::drawImage(const RenderImage* image, ImageSampler sampler, BlendMode blendMode, float value) {
    // A null image or one made for another renderer gives null here and is not drawn.
    const auto* cgImage = dynamic_cast<const CGRenderImage*>(image);
    if (cgImage == nullptr || state().degenerate) {
        return;
    }
    const CGFloat width = image->width();
    const CGFloat height = image->height();
    CGContextSaveGState(m_context);
    CGContextSetBlendMode(m_context, toBlendMode(blendMode));
    // Set inside the save, so this alpha ends with the restore below. The sampler's wrap modes
    // play no part, as the image is drawn once over its own box.
    CGContextSetAlpha(m_context, value * state().opacity);
    CGContextSetInterpolationQuality(m_context, sampler.filter == ImageFilter::nearest ? kCGInterpolationNone
                                                                                       : kCGInterpolationHigh);
    // The image covers (0, 0) to its size with its first row at the top;
    // CoreGraphics draws it upright in y-up space, hence the flip.
    CGContextConcatCTM(m_context, CGAffineTransform{1.0, 0.0, 0.0, -1.0, 0.0, height});
    CGContextDrawImage(m_context, CGRectMake(0.0, 0.0, width, height), cgImage->image());
    CGContextRestoreGState(m_context);
}

void CGRenderer::drawImageMesh(const RenderImage* image, ImageSampler sampler, const Vec2D* positions,
                               const Vec2D* uvs, size_t vertexCount, const uint16_t* indices, size_t indexCount,
                               BlendMode blendMode, float value) {
    const auto* cgImage = dynamic_cast<const CGRenderImage*>(image);
    if (cgImage == nullptr || state().degenerate || positions == nullptr || uvs == nullptr || indices == nullptr) {
        return;
    }
    // CoreGraphics has no textured triangles: the mesh is rasterised into a
    // layer of frame pixels, as the Cairo renderer does, and the layer drawn.
    const double* t = state().transform;
    // Corners are moved into y-down frame pixels with the matrix copy, which leaves out the
    // constructor's flip. The sums run in double and are narrowed only at the end.
    std::vector<Vec2D> points(vertexCount);
    for (size_t i = 0; i < vertexCount; ++i) {
        const double x = positions[i].x, y = positions[i].y;
        points[i] = Vec2D(static_cast<float>(t[0] * x + t[2] * y + t[4]), static_cast<float>(t[1] * x + t[3] * y + t[5]));
    }
    // Drops triangles with bad indices or points, so the later steps may index points and texels
    // freely.
    MeshTriangles triangles = keepMeshTriangles(points.data(), vertexCount, uvs, indices, indexCount);
    std::vector<uint16_t>& kept = triangles.kept;
    const float minX = triangles.minX, minY = triangles.minY, maxX = triangles.maxX, maxY = triangles.maxY;
    const double deviceArea = triangles.deviceArea, uvArea = triangles.uvArea;
    if (kept.empty()) {
        return;
    }
    const auto within = [](float v, int size) {
        // Clamping comes before the cast because converting a float outside int's range is
        // undefined.
        return static_cast<int>(std::clamp(v, 0.0f, static_cast<float>(size)));
    };
    const int x0 = within(std::floor(minX), m_width);
    const int y0 = within(std::floor(minY), m_height);
    // x1 is exclusive, with a pixel to spare: a mesh from 2.3 to 5.6 gives x0 = 2 and x1 = 7, a
    // layer 5 pixels wide.
    const int x1 = within(std::ceil(maxX) + 1.0f, m_width);
    const int y1 = within(std::ceil(maxY) + 1.0f, m_height);
    // The mesh lies wholly outside the frame.
    if (x1 <= x0 || y1 <= y0) {
        return;
    }
    float scale = 1.0f;
    if (sampler.filter != ImageFilter::nearest && uvArea > 0.0) {
        const double texelArea = uvArea * image->width() * image->height();
        // Square root of the area ratio, giving device pixels per image pixel along one side. A
        // 100 x 100 image drawn whole at 25 x 25 has areas 1250 and 20000 (both doubled), so scale
        // is 0.25 and the half-size copy is used. Nearest filtering keeps scale at 1 and so reads
        // the full image.
        scale = static_cast<float>(std::sqrt(deviceArea / texelArea));
    }
    const ArgbPixels imagePixels = cgImage->pixelsForScale(scale);
    std::vector<Vec2D> texels(vertexCount);
    for (size_t i = 0; i < vertexCount; ++i) {
        // uvs run from 0 to 1 across the image, so they are scaled by the size of the chosen copy,
        // not of the original.
        texels[i] = Vec2D(uvs[i].x * imagePixels.width, uvs[i].y * imagePixels.height);
    }
    PremultipliedImage layer;
    layer.width = x1 - x0;
    layer.height = y1 - y0;
    // New words are zero, which is transparent, so pixels outside the triangles leave the frame
    // unchanged.
    layer.words.resize(static_cast<size_t>(layer.width) * layer.height);
    const ArgbPixels layerPixels{layer.words.data(), layer.width, layer.height, layer.width};
    // The layer's first pixel is frame pixel (x0, y0); passing it as origin lets the points stay
    // in frame coordinates.
    rasterizeMesh(layerPixels, Vec2D(static_cast<float>(x0), static_cast<float>(y0)), imagePixels, sampler,
                  points.data(), texels.data(), kept.data(), kept.size());
    // The words move into the new image here, so layer must not be used afterwards.
    const rcp<RenderImage> layerImage = CGRenderImage::make(std::move(layer));
    if (layerImage == nullptr) {
        return;
    }

    // The whole mesh is painted once, through the clip, with the blend mode
    // and opacity, in frame pixels: the runtime's transform is undone, and
    // the layer flipped upright in its box.
    const double det = t[0] * t[3] - t[1] * t[2];
    const double inverse[6] = {t[3] / det,
                               -t[1] / det,
                               -t[2] / det,
                               t[0] / det,
                               (t[2] * t[5] - t[3] * t[4]) / det,
                               (t[1] * t[4] - t[0] * t[5]) / det};
    CGContextSaveGState(m_context);
    // Concatenating the inverse cancels the runtime's transform and leaves only the constructor's
    // flip, so coordinates below are frame pixels.
    CGContextConcatCTM(m_context, affine(inverse));
    // Maps y to y0 + y1 - y, which turns the box over in place: with rows 10 to 30, 10 becomes 30
    // and 30 becomes 10.
    CGContextConcatCTM(m_context, CGAffineTransform{1.0, 0.0, 0.0, -1.0, 0.0, static_cast<CGFloat>(y0 + y1)});
    CGContextSetBlendMode(m_context, toBlendMode(blendMode));
    CGContextSetAlpha(m_context, value * state().opacity);
    // The layer already has one pixel for each frame pixel, so smoothing could only blur it.
    CGContextSetInterpolationQuality(m_context, kCGInterpolationNone);
    CGContextDrawImage(m_context, CGRectMake(x0, y0, x1 - x0, y1 - y0),
                       static_cast<const CGRenderImage*>(layerImage.get())->image());
    CGContextRestoreGState(m_context);
}

} // namespace rive
