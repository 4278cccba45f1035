// CoreGraphics bitmap contexts over Cairo image surfaces: graphics state,
// the current path, fills, strokes, clips, gradients and images.
#include "core_graphics_stand_in_control.hpp"
#include "stand_in_objects.hpp"

#include <atomic>
#include <cmath>
#include <cstdlib>

namespace {

std::atomic<bool> bitmapFails{false};

// CoreGraphics keeps 8 bits per channel of a colour it is given, rounded.
CGFloat eightBit(CGFloat value) {
    const CGFloat clamped = value < 0.0 ? 0.0 : (value > 1.0 ? 1.0 : value);
    return static_cast<CGFloat>(std::lround(clamped * 255.0)) / 255.0;
}

CGFloat unit(CGFloat value) { return value < 0.0 ? 0.0 : (value > 1.0 ? 1.0 : value); }

// Gives the Cairo operator for a blend mode. A mode without a counterpart ends the process, so a
// wrong blend cannot pass unnoticed in the drawn pixels.
cairo_operator_t toOperator(CGBlendMode mode) {
    switch (mode) {
        case kCGBlendModeNormal: return CAIRO_OPERATOR_OVER;
        case kCGBlendModeMultiply: return CAIRO_OPERATOR_MULTIPLY;
        case kCGBlendModeScreen: return CAIRO_OPERATOR_SCREEN;
        case kCGBlendModeOverlay: return CAIRO_OPERATOR_OVERLAY;
        case kCGBlendModeDarken: return CAIRO_OPERATOR_DARKEN;
        case kCGBlendModeLighten: return CAIRO_OPERATOR_LIGHTEN;
        case kCGBlendModeColorDodge: return CAIRO_OPERATOR_COLOR_DODGE;
        case kCGBlendModeColorBurn: return CAIRO_OPERATOR_COLOR_BURN;
        case kCGBlendModeSoftLight: return CAIRO_OPERATOR_SOFT_LIGHT;
        case kCGBlendModeHardLight: return CAIRO_OPERATOR_HARD_LIGHT;
        case kCGBlendModeDifference: return CAIRO_OPERATOR_DIFFERENCE;
        case kCGBlendModeExclusion: return CAIRO_OPERATOR_EXCLUSION;
        case kCGBlendModeHue: return CAIRO_OPERATOR_HSL_HUE;
        case kCGBlendModeSaturation: return CAIRO_OPERATOR_HSL_SATURATION;
        case kCGBlendModeColor: return CAIRO_OPERATOR_HSL_COLOR;
        case kCGBlendModeLuminosity: return CAIRO_OPERATOR_HSL_LUMINOSITY;
        case kCGBlendModeClear: return CAIRO_OPERATOR_CLEAR;
        case kCGBlendModeCopy: return CAIRO_OPERATOR_SOURCE;
        case kCGBlendModeSourceIn: return CAIRO_OPERATOR_IN;
        case kCGBlendModeSourceOut: return CAIRO_OPERATOR_OUT;
        case kCGBlendModeSourceAtop: return CAIRO_OPERATOR_ATOP;
        case kCGBlendModeDestinationOver: return CAIRO_OPERATOR_DEST_OVER;
        case kCGBlendModeDestinationIn: return CAIRO_OPERATOR_DEST_IN;
        case kCGBlendModeDestinationOut: return CAIRO_OPERATOR_DEST_OUT;
        case kCGBlendModeDestinationAtop: return CAIRO_OPERATOR_DEST_ATOP;
        case kCGBlendModeXOR: return CAIRO_OPERATOR_XOR;
        case kCGBlendModePlusLighter: return CAIRO_OPERATOR_ADD;
        case kCGBlendModePlusDarker: break;
    }
    // Not offered: a caller using it would be drawing something else here.
    std::abort();
}

// The reference is to the top of the state stack, so fetch it again after a save or restore. The
// stack must hold at least one state, which CGContextRestoreGState preserves.
GraphicsState& stateOf(CGContextRef c) { return c->states.back(); }

// Runs draw (which sets a source and paints) with the blend mode; under a
// stroke-outline clip, into a group painted through that clip's coverage.
template <typename Draw> void paint(CGContextRef c, Draw&& draw) {
    // Under a matrix that cannot be inverted nothing is drawn, but the current path is still
    // dropped, as a fill or stroke would have used it up.
    const GraphicsState& state = stateOf(c);
    if (state.singular) {
        cairo_new_path(c->cr);
        return;
    }
    cairo_t* cr = c->cr;
    // The save keeps the source, operator and fill rule that draw sets from leaking into later
    // calls. The path lies outside Cairo's saved state, so its consumption by draw does last.
    cairo_save(cr);
    if (state.mask == nullptr) {
        cairo_set_operator(cr, toOperator(state.blendMode));
        draw();
        cairo_restore(cr);
        return;
    }
    // The path is copied in user coordinates and laid down afresh inside the group, so draw finds
    // it there just as it would without a mask.
    cairo_path_t* path = cairo_copy_path(cr);
    cairo_push_group(cr);
    cairo_new_path(cr);
    cairo_append_path(cr, path);
    cairo_path_destroy(path);
    draw();
    cairo_pop_group_to_source(cr);
    // The blend mode is applied once, to the finished group. Inside the group draw uses Cairo's
    // default operator, so the mask limits the final result and not the intermediate one.
    cairo_set_operator(cr, toOperator(state.blendMode));
    // The mask is in device pixels, so it must be placed without the user matrix. The group is
    // already set as the source and fixed in position by then, so this reset does not move it.
    cairo_identity_matrix(cr);
    cairo_mask_surface(cr, state.mask.get(), 0.0, 0.0);
    cairo_restore(cr);
}

// The colour's own alpha is multiplied by the state's: 0.5 under a state alpha of 0.5 paints at
// 0.25.
void setSource(cairo_t* cr, const CGFloat rgba[4], CGFloat alpha) {
    cairo_set_source_rgba(cr, rgba[0], rgba[1], rgba[2], rgba[3] * alpha);
}

// Width, caps, joins and miter limit come from Cairo's own state, which the line setters write
// directly. The stroke uses up the current path.
void strokeCurrentPath(CGContextRef c, const CGFloat rgba[4]) {
    paint(c, [&] {
        setSource(c->cr, rgba, stateOf(c).alpha);
        cairo_stroke(c->cr);
    });
}

void fillCurrentPath(CGContextRef c, cairo_fill_rule_t rule) {
    // The flag is cleared before drawing so that it applies to one fill only. The stroke takes the
    // fill colour, and the fill rule plays no part.
    if (c->strokedPath) {
        // The outline of a stroke, filled, is the stroke.
        c->strokedPath = false;
        strokeCurrentPath(c, stateOf(c).fill);
        return;
    }
    paint(c, [&] {
        setSource(c->cr, stateOf(c).fill, stateOf(c).alpha);
        cairo_set_fill_rule(c->cr, rule);
        cairo_fill(c->cr);
    });
}

// Narrows the clip to the stroke of the current path: its coverage, in
// device pixels, times that of any such clip before.
void clipToStroke(CGContextRef c) {
    cairo_t* cr = c->cr;
    GraphicsState& state = stateOf(c);
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, cairo_image_surface_get_width(c->surface),
                                                       cairo_image_surface_get_height(c->surface));
    cairo_t* m = cairo_create(mask);
    cairo_matrix_t ctm;
    cairo_get_matrix(cr, &ctm);
    cairo_path_t* path = cairo_copy_path(cr);
    cairo_new_path(cr);
    // The copied path is in user coordinates, so the matrix has to be in place before it is
    // appended. The stroke's width is scaled by the same matrix.
    cairo_set_matrix(m, &ctm);
    cairo_append_path(m, path);
    cairo_path_destroy(path);
    // A new Cairo context starts with its own line settings, so those of the drawing context are
    // carried over to give the mask the outline a direct stroke would have.
    cairo_set_antialias(m, cairo_get_antialias(cr));
    cairo_set_line_width(m, cairo_get_line_width(cr));
    cairo_set_line_cap(m, cairo_get_line_cap(cr));
    cairo_set_line_join(m, cairo_get_line_join(cr));
    cairo_set_miter_limit(m, cairo_get_miter_limit(cr));
    cairo_stroke(m);
    // Combining by DEST_IN multiplies the two coverages: a pixel at 0.5 in both masks ends at
    // 0.25. Both surfaces are in device pixels, so the matrix is reset first.
    if (state.mask != nullptr) {
        cairo_identity_matrix(m);
        cairo_set_operator(m, CAIRO_OPERATOR_DEST_IN);
        cairo_set_source_surface(m, state.mask.get(), 0.0, 0.0);
        cairo_paint(m);
    }
    cairo_destroy(m);
    cairo_surface_flush(mask);
    // A new mask replaces the pointer in the top state only. States saved earlier go on sharing
    // the old mask, so a restore widens the clip again.
    state.mask = std::shared_ptr<cairo_surface_t>(mask, cairo_surface_destroy);
}

void clipCurrentPath(CGContextRef c, cairo_fill_rule_t rule) {
    if (c->strokedPath) {
        c->strokedPath = false;
        clipToStroke(c);
        return;
    }
    // An ordinary clip goes to Cairo, which intersects it with the clip in force and undoes it on
    // restore. It also uses up the path.
    cairo_set_fill_rule(c->cr, rule);
    cairo_clip(c->cr);
}

cairo_extend_t extendOf(CGGradientDrawingOptions options) {
    // Cairo pads both ends or neither; CoreGraphics callers here ask for both.
    return (options & (kCGGradientDrawsBeforeStartLocation | kCGGradientDrawsAfterEndLocation)) != 0
               ? CAIRO_EXTEND_PAD
               : CAIRO_EXTEND_NONE;
}

// Takes ownership of the pattern and destroys it at the end. The painting covers the whole clip
// area and not the current path, so a caller bounds a gradient by clipping first.
void paintGradient(CGContextRef c, CGGradientRef gradient, cairo_pattern_t* pattern,
                   CGGradientDrawingOptions options) {
    // Each stop has four components in a row, so stop 2 starts at index 8. They are clamped to 0
    // to 1 but not rounded to 8 bits as fill and stroke colours are.
    for (size_t i = 0; i < gradient->locations.size(); ++i) {
        const CGFloat* rgba = &gradient->components[i * 4];
        cairo_pattern_add_color_stop_rgba(pattern, gradient->locations[i], unit(rgba[0]), unit(rgba[1]),
                                          unit(rgba[2]), unit(rgba[3]));
    }
    cairo_pattern_set_extend(pattern, extendOf(options));
    paint(c, [&] {
        cairo_set_source(c->cr, pattern);
        cairo_paint_with_alpha(c->cr, stateOf(c).alpha);
    });
    cairo_pattern_destroy(pattern);
}

} // namespace

// The pixel memory belongs to the caller and is not freed here; only the Cairo objects and the
// counted colour space are given up.
CGContext::~CGContext() {
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    CGColorSpaceRelease(space);
}

CGContextRef CGBitmapContextCreate(void* data, size_t width, size_t height, size_t bitsPerComponent,
                                   size_t bytesPerRow, CGColorSpaceRef space, uint32_t bitmapInfo) {
    const uint32_t layout = static_cast<uint32_t>(kCGImageAlphaPremultipliedFirst) |
                            static_cast<uint32_t>(kCGBitmapByteOrder32Little);
    // The layout must match exactly, so a bitmapInfo with further flags is refused as well. Every
    // check comes before anything is allocated, so a refusal leaves nothing to free.
    if (bitmapFails || data == nullptr || space == nullptr || width == 0 || height == 0 || bitsPerComponent != 8 ||
        bitmapInfo != layout || bytesPerRow < width * 4 || bytesPerRow % 4 != 0 || width > 32767 || height > 32767)
        return nullptr;
    cairo_surface_t* surface = cairo_image_surface_create_for_data(static_cast<unsigned char*>(data),
                                                                   CAIRO_FORMAT_ARGB32, static_cast<int>(width),
                                                                   static_cast<int>(height),
                                                                   static_cast<int>(bytesPerRow));
    // Even an error surface is an object to hand back to Cairo, so it is destroyed before
    // returning.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    auto* context = new CGContext();
    context->surface = surface;
    context->cr = cairo_create(surface);
    // This count is given back in the destructor.
    context->space = retained(space);
    // User space starts at the bottom left with y up; lines start as
    // CoreGraphics' do (width 1, butt caps, miter joins, limit 10).
    cairo_matrix_t flip;
    // User y equal to the height falls on the first row: with a height of 50, y 50 maps to 0 and y
    // 0 maps to 50.
    cairo_matrix_init(&flip, 1.0, 0.0, 0.0, -1.0, 0.0, static_cast<double>(height));
    cairo_set_matrix(context->cr, &flip);
    cairo_set_antialias(context->cr, CAIRO_ANTIALIAS_GOOD);
    // Cairo's own default width is 2, so it has to be set explicitly.
    cairo_set_line_width(context->cr, 1.0);
    cairo_set_miter_limit(context->cr, 10.0);
    return context;
}

void CGContextFlush(CGContextRef c) { cairo_surface_flush(c->surface); }

// Graphics state lives in two places: matrix, clip and line settings in Cairo, and colours, alpha,
// blend mode, mask and the singular flag in states. Both stacks must be pushed and popped
// together.
void CGContextSaveGState(CGContextRef c) {
    cairo_save(c->cr);
    c->states.push_back(c->states.back());
}

void CGContextRestoreGState(CGContextRef c) {
    // A restore without a matching save is ignored. The bottom state must remain for stateOf, and
    // an unmatched cairo_restore would put the Cairo context into a lasting error state.
    if (c->states.size() > 1) {
        cairo_restore(c->cr);
        c->states.pop_back();
    }
}

void CGContextConcatCTM(CGContextRef c, CGAffineTransform t) {
    GraphicsState& state = stateOf(c);
    // Once singular, the state stays so until a restore brings back an earlier one, since no later
    // factor can make the product invertible again.
    if (state.singular)
        return;
    cairo_matrix_t m;
    cairo_matrix_init(&m, t.a, t.b, t.c, t.d, t.tx, t.ty);
    cairo_matrix_t product;
    cairo_get_matrix(c->cr, &product);
    // The new transform is applied to points before the existing matrix. With a height of 100 and
    // a translation by (10, 20), the origin goes to (10, 20) and then through the flip to (10,
    // 80).
    cairo_matrix_multiply(&product, &m, &product);
    // The inversion overwrites its argument, so it is tried on a copy. Giving Cairo a singular
    // matrix, such as a scale by zero, would put its context into a lasting error state; the flag
    // stands in for it and the old matrix stays.
    cairo_matrix_t inverse = product;
    if (cairo_matrix_invert(&inverse) != CAIRO_STATUS_SUCCESS) {
        state.singular = true;
        return;
    }
    cairo_set_matrix(c->cr, &product);
}

void CGContextSetRGBFillColor(CGContextRef c, CGFloat red, CGFloat green, CGFloat blue, CGFloat alpha) {
    CGFloat* fill = stateOf(c).fill;
    fill[0] = eightBit(red);
    fill[1] = eightBit(green);
    fill[2] = eightBit(blue);
    fill[3] = eightBit(alpha);
}

void CGContextSetRGBStrokeColor(CGContextRef c, CGFloat red, CGFloat green, CGFloat blue, CGFloat alpha) {
    CGFloat* stroke = stateOf(c).stroke;
    stroke[0] = eightBit(red);
    stroke[1] = eightBit(green);
    stroke[2] = eightBit(blue);
    stroke[3] = eightBit(alpha);
}

void CGContextSetAlpha(CGContextRef c, CGFloat alpha) { stateOf(c).alpha = unit(alpha); }

void CGContextSetBlendMode(CGContextRef c, CGBlendMode mode) { stateOf(c).blendMode = mode; }

// The width goes straight to Cairo, so CGContextSaveGState covers it through cairo_save. Negative
// widths become zero.
void CGContextSetLineWidth(CGContextRef c, CGFloat width) { cairo_set_line_width(c->cr, width < 0.0 ? 0.0 : width); }

void CGContextSetLineCap(CGContextRef c, CGLineCap cap) {
    cairo_set_line_cap(c->cr, cap == kCGLineCapRound    ? CAIRO_LINE_CAP_ROUND
                              : cap == kCGLineCapSquare ? CAIRO_LINE_CAP_SQUARE
                                                        : CAIRO_LINE_CAP_BUTT);
}

void CGContextSetLineJoin(CGContextRef c, CGLineJoin join) {
    cairo_set_line_join(c->cr, join == kCGLineJoinRound   ? CAIRO_LINE_JOIN_ROUND
                               : join == kCGLineJoinBevel ? CAIRO_LINE_JOIN_BEVEL
                                                          : CAIRO_LINE_JOIN_MITER);
}

void CGContextSetMiterLimit(CGContextRef c, CGFloat limit) { cairo_set_miter_limit(c->cr, limit); }

// Takes effect in CGContextDrawImage, where kCGInterpolationNone selects nearest-pixel sampling
// and other values select smooth sampling.
void CGContextSetInterpolationQuality(CGContextRef c, CGInterpolationQuality quality) {
    stateOf(c).interpolation = quality;
}

// The current path is Cairo's path plus the strokedPath flag, so both are reset.
void CGContextBeginPath(CGContextRef c) {
    cairo_new_path(c->cr);
    c->strokedPath = false;
}

// Appends to the current path without starting a new one. Cairo transforms the points as they are
// added, so a later CGContextConcatCTM does not move them.
void CGContextAddPath(CGContextRef c, CGPathRef path) {
    cairo_t* cr = c->cr;
    for (const CGPath::Element& e : path->elements) {
        switch (e.kind) {
            case CGPath::Kind::move: cairo_move_to(cr, e.points[0].x, e.points[0].y); break;
            case CGPath::Kind::line: cairo_line_to(cr, e.points[0].x, e.points[0].y); break;
            case CGPath::Kind::curve:
                cairo_curve_to(cr, e.points[0].x, e.points[0].y, e.points[1].x, e.points[1].y, e.points[2].x,
                               e.points[2].y);
                break;
            case CGPath::Kind::close: cairo_close_path(cr); break;
        }
    }
}

// No outline is computed. The flag makes the next fill or clip treat the path as a stroke, using
// the line settings in force at that time.
void CGContextReplacePathWithStrokedPath(CGContextRef c) { c->strokedPath = true; }

void CGContextFillPath(CGContextRef c) { fillCurrentPath(c, CAIRO_FILL_RULE_WINDING); }

void CGContextEOFillPath(CGContextRef c) { fillCurrentPath(c, CAIRO_FILL_RULE_EVEN_ODD); }

void CGContextStrokePath(CGContextRef c) {
    // The flag is dropped, so a path marked as stroked is stroked once along its original line and
    // not around its outline.
    c->strokedPath = false;
    strokeCurrentPath(c, stateOf(c).stroke);
}

void CGContextClip(CGContextRef c) { clipCurrentPath(c, CAIRO_FILL_RULE_WINDING); }

void CGContextEOClip(CGContextRef c) { clipCurrentPath(c, CAIRO_FILL_RULE_EVEN_ODD); }

void CGContextClipToRect(CGContextRef c, CGRect rect) {
    // cairo_clip uses up the current path, so a copy is kept to put back. The strokedPath flag is
    // left alone because it belongs to that path.
    cairo_path_t* path = cairo_copy_path(c->cr);
    cairo_new_path(c->cr);
    cairo_rectangle(c->cr, rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
    cairo_clip(c->cr);
    // The current path is not touched.
    cairo_append_path(c->cr, path);
    cairo_path_destroy(path);
}

void CGContextFillRect(CGContextRef c, CGRect rect) {
    cairo_path_t* path = cairo_copy_path(c->cr);
    const bool stroked = c->strokedPath;
    // Were the flag left set, fillCurrentPath would stroke the rectangle instead of filling it.
    c->strokedPath = false;
    cairo_new_path(c->cr);
    cairo_rectangle(c->cr, rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
    fillCurrentPath(c, CAIRO_FILL_RULE_WINDING);
    // The path is empty here, whether the fill used it up or the singular case dropped it, so
    // appending restores exactly the earlier one.
    cairo_append_path(c->cr, path);
    cairo_path_destroy(path);
    c->strokedPath = stroked;
}

void CGContextDrawLinearGradient(CGContextRef c, CGGradientRef gradient, CGPoint startPoint, CGPoint endPoint,
                                 CGGradientDrawingOptions options) {
    // The new pattern is handed over to paintGradient, which destroys it.
    paintGradient(c, gradient, cairo_pattern_create_linear(startPoint.x, startPoint.y, endPoint.x, endPoint.y),
                  options);
}

void CGContextDrawRadialGradient(CGContextRef c, CGGradientRef gradient, CGPoint startCenter, CGFloat startRadius,
                                 CGPoint endCenter, CGFloat endRadius, CGGradientDrawingOptions options) {
    paintGradient(c, gradient,
                  cairo_pattern_create_radial(startCenter.x, startCenter.y, startRadius, endCenter.x, endCenter.y,
                                              endRadius),
                  options);
}

void CGContextDrawImage(CGContextRef c, CGRect rect, CGImageRef image) {
    // An empty rectangle has to leave early, as the scales below divide by its width and height.
    if (image == nullptr || rect.size.width == 0.0 || rect.size.height == 0.0)
        return;
    cairo_t* cr = c->cr;
    // The surface wraps the provider's memory without copying it. The cast is needed for Cairo's
    // signature; the surface serves only as a source here, so the pixels are not written.
    cairo_surface_t* pixels = cairo_image_surface_create_for_data(
        static_cast<unsigned char*>(const_cast<void*>(image->provider->data)), CAIRO_FORMAT_ARGB32,
        static_cast<int>(image->width), static_cast<int>(image->height), static_cast<int>(image->bytesPerRow));
    // The image's first row goes to the top of the rectangle (y up).
    const double sx = static_cast<double>(image->width) / rect.size.width;
    const double sy = static_cast<double>(image->height) / rect.size.height;
    cairo_matrix_t toImage;
    // A pattern matrix goes from user space to image pixels. For a 100 by 50 image in a 200 by 100
    // rectangle at (10, 20), both scales are 0.5: the top left corner (10, 120) maps to pixel (0,
    // 0), and the bottom left (10, 20) to (0, 50).
    cairo_matrix_init(&toImage, sx, 0.0, 0.0, -sy, -rect.origin.x * sx, (rect.origin.y + rect.size.height) * sy);
    cairo_path_t* path = cairo_copy_path(cr);
    const bool stroked = c->strokedPath;
    c->strokedPath = false;
    cairo_new_path(cr);
    cairo_rectangle(cr, rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
    const GraphicsState& state = stateOf(c);
    paint(c, [&] {
        // The clip to the rectangle is made inside paint, whose restore undoes it.
        cairo_clip(cr);
        cairo_set_source_surface(cr, pixels, 0.0, 0.0);
        cairo_pattern_t* source = cairo_get_source(cr);
        cairo_pattern_set_matrix(source, &toImage);
        // Smooth sampling at the border reads beyond the image; padding repeats the edge pixels
        // there, where transparent ones would make the edges fade.
        cairo_pattern_set_extend(source, CAIRO_EXTEND_PAD);
        cairo_pattern_set_filter(source, state.interpolation == kCGInterpolationNone ? CAIRO_FILTER_NEAREST
                                                                                     : CAIRO_FILTER_GOOD);
        cairo_paint_with_alpha(cr, state.alpha);
    });
    cairo_new_path(cr);
    cairo_append_path(cr, path);
    cairo_path_destroy(path);
    c->strokedPath = stroked;
    cairo_surface_destroy(pixels);
}

namespace core_graphics_stand_in {

void failBitmapCreation(bool fail) { bitmapFails = fail; }

} // namespace core_graphics_stand_in
